// Merging what another computer saved into the open notebook: the text area and the buttons show
// it, the recovery file follows, and one notice tells what was kept apart.
#include "Commands.h"

#include "Clock.h"
#include "Notices.h"
#include "PageSettingsWindow.h"

#include <algorithm>
#include <new>

OutsideLook mergeOutsideChanges(Session& s) {
    OutsideLook look;
    try {
        s.storeTextArea();
        qp::Notebook& nb = s.notebook;
        const qp::OutsideChanges::Outcome outcome =
            s.outside.check(nb, s.env.files, s.env.codePage, s.env.programFolder(), s.env.clock.now());
        look.again = outcome.again;
        look.keepFailed = outcome.keepFailure.has_value();
        const auto& taken = outcome.merge.takenPages;
        if (std::find(taken.begin(), taken.end(), nb.currentPage) != taken.end()) s.refreshCurrentPage();
        if (outcome.labelsChanged()) {
            qp::LabelList labels;
            for (int page = 1; page <= qp::kPageCount; ++page)
                labels[static_cast<std::size_t>(page - 1)] = nb.pageLabel(page);
            s.applyLabels(labels);
        }
        // The recovery file then holds the merged pages, or goes when nothing is left unsaved.
        s.recovery.noteChange(s.window);
        const std::string notice = outcome.notice();
        if (!notice.empty()) tk::showNotice(s.window, notice.c_str(), tk::kProgramCaption);
    } catch (const qp::FileFailure&) {
        // No program folder: there is nothing to merge from.
    } catch (const std::bad_alloc&) {
        look.again = true;
    }
    return look;
}

void changePageLabels(Session& s) {
    std::string notice;
    const auto labels = editPageLabels(s.window, s.env, [&](const std::string& folder, qp::LabelList& chosen) {
        // Labels another computer saved while the window was open are merged, never written over.
        notice = qp::mergeNotice(s.outside.writeLabels(chosen, s.env.files, s.env.codePage, folder), {});
    });
    if (labels) s.applyLabels(*labels);
    if (!notice.empty()) tk::showNotice(s.window, notice.c_str(), tk::kProgramCaption);
}
