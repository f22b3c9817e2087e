// The save of the Save button and of the close prompt: takes the text area into the current page,
// runs the file steps under the wait cursor and tells the user how it went.
#include "Commands.h"

#include "Clock.h"
#include "DataFile.h"
#include "FileError.h"
#include "Notices.h"
#include "Paste.h"
#include "Save.h"
#include "Utf16.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// The save's file steps, never over another computer's Save: one that arrived since the program
// last looked is merged first (and told of), then the save tries again. A notebook still being
// written is waited for a little; it is kept aside if it stays unreadable.
void savePagesBesideOthers(Session& s) {
    constexpr int kTries = 6;
    for (int attempt = 1;; ++attempt) {
        const qp::SaveGuard guard{&s.outside.data(), s.outside.computer()};
        try {
            qp::savePages(s.notebook, s.env.files, s.env.codePage, s.env.programFolder(), s.env.clock.now(),
                          s.saveBuffer, guard);
            s.outside.dataWritten(s.saveBuffer);
            return;
        } catch (const qp::DataFileChangedOutside&) {
            if (attempt == kTries) throw qp::FileFailure(qp::FileError::PathFileAccessError);
        }
        const OutsideLook look = mergeOutsideChanges(s);
        if (look.keepFailed) throw qp::FileFailure(qp::FileError::PathFileAccessError);
        if (look.again) Sleep(400);
    }
}

} // namespace

bool saveNotebook(Session& s, SaveVariant mode) {
    qp::Notebook& nb = s.notebook;
    qp::FileError error = qp::FileError::PathFileAccessError;
    bool saved = false;
    try {
        s.storeTextArea();
        // What the file cannot keep as it is changes before the eyes of the user, not behind them.
        const std::vector<int> mended = qp::makeSavable(nb, s.env.codePage);
        if (!mended.empty()) {
            if (s.textAreaHoldsPage && std::find(mended.begin(), mended.end(), nb.currentPage) != mended.end()) {
                const std::size_t shownFrom = s.shownFrom();
                s.textAreaHoldsPage = s.showPageText(nb.currentPage, shownFrom);
            }
            tk::showNotice(s.window, qp::mendedPagesNotice(mended).c_str(), tk::kProgramCaption);
        }
        {
            tk::WaitCursor wait;
            savePagesBesideOthers(s);
            saved = true;
            s.recovery.discard(s.window);
        }
        const std::string message = qp::saveMessage(mode, qp::utf16Length(nb.pageText(nb.currentPage)));
        tk::showNotice(s.window, message.c_str(), tk::kProgramCaption);
        return true;
    } catch (const qp::FileFailure& failure) {
        error = failure.error();
    } catch (const std::bad_alloc&) {
        error = qp::FileError::OutOfMemory;
    } catch (...) {
        // Nothing else is expected; the window procedure above must not see it either way.
    }
    // Once the pages are on disk, only the notice could have failed: the save still counts.
    if (saved) return true;
    tk::showErrorNotice(s.window, qp::describe(error));
    return false;
}
