// The page-by-page merge and its notice.
#include "Merge.h"

#include "Notebook.h"

namespace qp {

// The test against both base and ours comes first, so a text the other side left alone, or one
// changed alike on both sides, counts neither as taken nor as a conflict: base "a", ours "b",
// theirs "a" gives Same and ours stays. Ours is never returned from here.
MergeStep mergeStep(std::string_view base, std::string_view ours, std::string_view theirs) {
    if (theirs == base || theirs == ours) return MergeStep::Same;
    if (ours == base) return MergeStep::Theirs;
    return MergeStep::Conflict;
}

// Both notebooks are only read, so the steps can be known before mergePages changes anything.
PageSteps mergeSteps(const Notebook& nb, const Notebook& theirs) {
    PageSteps steps{};
    for (int page = 1; page <= kPageCount; ++page)
        steps[static_cast<std::size_t>(page - 1)] =
            mergeStep(nb.savedText(page), nb.pageText(page), theirs.pageText(page));
    return steps;
}

void mergePages(Notebook& nb, Notebook& theirs, const PageSteps& steps, MergeResult& result) {
    for (int page = 1; page <= kPageCount; ++page) {
        std::string& disk = theirs.pageText(page);
        switch (steps[static_cast<std::size_t>(page - 1)]) {
        case MergeStep::Same:
        case MergeStep::Ours: break;
        case MergeStep::Theirs:
            nb.pageText(page) = disk;
            result.takenPages.push_back(page);
            break;
        case MergeStep::Conflict: result.conflictPages.push_back(page); break;
        }
        // Done for every page, conflicts included, and after the copy above, because the call
        // receives the other side's text by non-const reference.
        nb.exchangeSaved(page, disk);
    }
}

// Works in place and appends page numbers in ascending order; the lists in `result` are not
// cleared first.
void mergeLabels(LabelList& ours, LabelList& base, const LabelList& theirs, MergeResult& result) {
    result.theirLabels = theirs;
    for (int page = 1; page <= kPageCount; ++page) {
        const auto i = static_cast<std::size_t>(page - 1);
        switch (mergeStep(base[i], ours[i], theirs[i])) {
        case MergeStep::Same:
        case MergeStep::Ours: break;
        case MergeStep::Theirs:
            ours[i] = theirs[i];
            result.takenLabels.push_back(page);
            break;
        case MergeStep::Conflict: result.conflictLabels.push_back(page); break;
        }
        // The base moves on even after a conflict, so the same labels do not conflict twice: base
        // "A", ours "B", theirs "C" keeps "B" and makes the base "C", and a second merge with "C"
        // gives Same.
        base[i] = theirs[i];
    }
}

// {3} gives "Page 3" and {3, 7, 9} gives "Pages 3, 7 and 9". An empty list would leave a bare
// "Pages ", so mergeNotice checks for that first.
std::string pageListText(const std::vector<int>& pages, bool capital) {
    std::string list = pages.size() == 1 ? "Page " : "Pages ";
    if (!capital) list[0] = 'p';
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) list += i + 1 == pages.size() ? " and " : ", ";
        list += std::to_string(pages[i]);
    }
    return list;
}

// Empty when nothing conflicted; pages and labels merely taken over are not mentioned.
std::string mergeNotice(const MergeResult& result, const std::string& keptName) {
    std::string text;
    if (!result.conflictPages.empty()) {
        const bool one = result.conflictPages.size() == 1;
        text = pageListText(result.conflictPages) + (one ? " was" : " were") +
               " changed here and on another computer.  Both versions are kept: yours " + (one ? "stays" : "stay") +
               " in the program, and the other computer's " + (one ? "is" : "are") + " in \"" + keptName +
               "\" beside the program, listed in " + (one ? "the page's" : "each page's") + " history (Ctrl+H).";
    }
    if (!result.conflictLabels.empty()) {
        if (!text.empty()) text += "\r\n\r\n";
        const bool one = result.conflictLabels.size() == 1;
        text += std::string(one ? "The label of " : "The labels of ") + pageListText(result.conflictLabels, false) +
                (one ? " was" : " were") + " changed here and on another computer: yours " + (one ? "is" : "are") +
                " kept (the other computer's: ";
        for (std::size_t i = 0; i < result.conflictLabels.size(); ++i) {
            const int page = result.conflictLabels[i];
            if (i > 0) text += ", ";
            // Relies on theirLabels, which mergeLabels fills in the same pass as conflictLabels.
            text +=
                "page " + std::to_string(page) + " \"" + result.theirLabels[static_cast<std::size_t>(page - 1)] + "\"";
        }
        text += ").";
    }
    return text;
}

} // namespace qp
