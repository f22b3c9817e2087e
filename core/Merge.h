// Merging another computer's notebook into this one, page by page and label by label, against the
// texts both started from (the base: what this program last read from or wrote to the disk).
#pragma once

#include "Constants.h"
#include "Labels.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

class Notebook;

// What a merge does with one text.
enum class MergeStep {
    Same,     // the disk holds the base or the same text as here: nothing to do
    Ours,     // changed only here: ours stays
    Theirs,   // changed only on disk: the disk's text is taken
    Conflict, // changed on both sides to different texts: ours stays, theirs is kept apart
};

MergeStep mergeStep(std::string_view base, std::string_view ours, std::string_view theirs);

struct MergeResult {
    std::vector<int> takenPages;    // changed only on disk; their texts are now the notebook's
    std::vector<int> conflictPages; // changed on both sides; ours kept
    std::vector<int> takenLabels;
    std::vector<int> conflictLabels;
    LabelList theirLabels; // the disk's labels, for the notice of a conflict
};

using PageSteps = std::array<MergeStep, kPageCount>; // index 0 is page 1

// What the merge does with each page of `theirs` (the pages read whole and exactly from
// "notedata.dat"), held against the notebook's page texts (ours: the text area stored first) and
// its saved texts (the base): each page compared once.
PageSteps mergeSteps(const Notebook& nb, const Notebook& theirs);

// Merges the pages of `theirs` into the notebook by the steps mergeSteps gave for them. Afterwards
// the disk's texts are the base: what differs from them is what the next Save writes. The pages
// of `theirs` are left holding the base texts they replaced (their room kept for the next read).
void mergePages(Notebook& nb, Notebook& theirs, const PageSteps& steps, MergeResult& result);

// The same for the labels: `ours` are the notebook's labels, `base` the labels last read from or
// written to "notepages.dat"; `base` becomes `theirs`.
void mergeLabels(LabelList& ours, LabelList& base, const LabelList& theirs, MergeResult& result);

// "Page 3", "Pages 3 and 6", "Pages 1, 2 and 3"; `capital` false gives "page 3", "pages 3 and 6".
std::string pageListText(const std::vector<int>& pages, bool capital = true);

// The one notice after a merge that kept both versions of something; empty when nothing
// conflicted. `keptName` is the file that holds the other computer's pages.
std::string mergeNotice(const MergeResult& result, const std::string& keptName);

} // namespace qp
