// The recovery file's timers, snapshots and removal, and the start-up question about it.
#include "RecoveryKeeper.h"

#include "Controls.h"
#include "FileError.h"
#include "LocalClock.h"
#include "Notices.h"
#include "Recovery.h"
#include "RecoveryWriter.h"
#include "Session.h"
#include "Win32CodePage.h"
#include "Win32FileSystem.h"

#include <new>
#include <string>

namespace {

// The kill test builds a copy of the program with a short pause, to kill it in many writes.
#ifndef QP_RECOVERY_PAUSE_MS
#define QP_RECOVERY_PAUSE_MS 2000
#endif
constexpr UINT kPauseMs = QP_RECOVERY_PAUSE_MS;
constexpr UINT kIntervalMs = 10000;
// The main window has no timers of its own; these ids are the recovery file's.
constexpr UINT_PTR kPauseTimer = 0x5201;
constexpr UINT_PTR kIntervalTimer = 0x5202;

// Only at start-up, before the main window exists.
void ShowFailure(qp::FileError error) {
    tk::showErrorNotice(nullptr, qp::Describe(error));
}

} // namespace

RecoveryKeeper::RecoveryKeeper() = default;
RecoveryKeeper::~RecoveryKeeper() = default;

RecoveryWriter* RecoveryKeeper::Writer() {
    if (m_leftAlone) return nullptr;
    // Made at the first need, so that a start-up with nothing typed starts no thread.
    if (!m_writer) {
        try {
            m_writer = std::make_unique<RecoveryWriter>(qp::ProgramFolder());
        } catch (...) {
            // No folder or no thread: the notes are still in the window and the save still works.
            return nullptr;
        }
    }
    return m_writer.get();
}

void RecoveryKeeper::NoteChange(HWND window) {
    if (m_leftAlone || !window) return;
    // Every change restarts the pause; the interval runs from the first change after a write.
    SetTimer(window, kPauseTimer, kPauseMs, nullptr);
    if (!m_armed) m_armed = SetTimer(window, kIntervalTimer, kIntervalMs, nullptr) != 0;
}

bool RecoveryKeeper::OnTimer(Session& s, UINT_PTR timerId) {
    if (timerId != kPauseTimer && timerId != kIntervalTimer) return false;
    KillTimer(s.window, kPauseTimer);
    KillTimer(s.window, kIntervalTimer);
    m_armed = false;
    if (!s.textArea) return true;
    try {
        const qp::Notebook& nb = s.notebook;
        // Until the first page has been put into the text area, the page itself is what it shows.
        std::string live = s.textAreaHoldsPage ? tk::getControlText(s.textArea) : nb.pageText(nb.currentPage);
        if (!nb.hasChanges(nb.currentPage, live)) {
            Discard();
            return true;
        }
        RecoveryWriter* writer = Writer();
        if (!writer) return true;
        auto pages = writer->Spare();
        for (int page = 1; page <= qp::PAGE_COUNT; ++page)
            pages->pageText(page) = page == nb.currentPage ? std::move(live) : nb.pageText(page);
        writer->Write(std::move(pages));
    } catch (const std::bad_alloc&) {
        // Nothing to report while the user types; the next change tries again.
    }
    return true;
}

void RecoveryKeeper::Discard() {
    if (RecoveryWriter* writer = Writer()) writer->Remove();
}

void offerRecovery(Session& s) {
    std::string folder;
    try {
        folder = qp::ProgramFolder();
    } catch (const qp::FileFailure&) {
        s.recovery.LeaveAlone(); // the load has reported it
        return;
    }
    qp::Win32FileSystem fs;
    qp::RecoveryFound found = qp::findRecovery(s.notebook, fs, qp::systemCodePage(), folder);
    switch (found.state) {
    case qp::RecoveryState::Absent: return;
    case qp::RecoveryState::SameAsLoaded: try { qp::removeRecovery(fs, folder);
        } catch (const qp::FileFailure&) {
            // It holds nothing unsaved; the next change replaces it or the next save removes it.
        }
        return;
    case qp::RecoveryState::Unreadable:
        ShowFailure(found.error);
        s.recovery.LeaveAlone();
        return;
    case qp::RecoveryState::Differs: break;
    }
    // Asked before the main window exists: the question has no window to belong to.
    const tk::Answer answer = tk::askQuestion(
        nullptr, "Notes typed after the last Save were found (the program did not close normally).  Restore them?");
    if (answer == tk::Answer::Yes) {
        qp::restoreRecovery(s.notebook, found);
        return;
    }
    if (answer == tk::Answer::None) {
        // A box that could not be shown decides nothing: the file stays for the next start.
        s.recovery.LeaveAlone();
        return;
    }
    try {
        qp::keepRecoveryAside(fs, folder, LocalNow());
    } catch (const qp::FileFailure& failure) {
        ShowFailure(failure.error());
        s.recovery.LeaveAlone();
    }
}
