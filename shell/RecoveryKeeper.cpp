// The recovery file's timers, snapshots and removal, and the notice when it cannot be kept.
#include "RecoveryKeeper.h"

#include "FileError.h"
#include "Notices.h"
#include "Recovery.h"
#include "RecoveryWriter.h"
#include "Session.h"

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

} // namespace

RecoveryKeeper::RecoveryKeeper(const qp::Environment& env) : m_env(env) {}
RecoveryKeeper::~RecoveryKeeper() = default;

qp::RecoveryWriter* RecoveryKeeper::writer(HWND window) {
    if (m_leftAlone) return nullptr;
    // Made at the first need, so that a start-up with nothing typed starts no thread.
    if (!m_writer) {
        m_window = window; // the main window, which owns the notice of a failure
        try {
            m_writer = std::make_unique<qp::RecoveryWriter>(m_env.files, m_env.codePage, m_env.programFolder(),
                                                            m_fileName, m_mayExist, [window] {
                                                                // From the writer's thread: the window shows the notice
                                                                // on its own thread.
                                                                PostMessageW(window, kFailedMessage, 0, 0);
                                                            });
        } catch (...) {
            // No folder or no thread: the notes are still in the window and the save still works.
            return nullptr;
        }
    }
    return m_writer.get();
}

void RecoveryKeeper::noteChange(HWND window) {
    if (m_leftAlone || !window) return;
    // Every change restarts the pause; the interval runs from the first change after a write.
    SetTimer(window, kPauseTimer, kPauseMs, nullptr);
    if (!m_armed) m_armed = SetTimer(window, kIntervalTimer, kIntervalMs, nullptr) != 0;
}

bool RecoveryKeeper::onTimer(Session& s, UINT_PTR timerId) {
    if (timerId != kPauseTimer && timerId != kIntervalTimer) return false;
    KillTimer(s.window, kPauseTimer);
    KillTimer(s.window, kIntervalTimer);
    m_armed = false;
    if (!s.textArea) return true;
    try {
        const qp::Notebook& nb = s.notebook;
        std::string live = s.pageOnScreen();
        if (!nb.hasChanges(nb.currentPage, live)) {
            discard(s.window);
            return true;
        }
        qp::RecoveryWriter* recovery = writer(s.window);
        if (!recovery) return true;
        auto pages = recovery->spare();
        for (int page = 1; page <= qp::kPageCount; ++page)
            if (page != nb.currentPage) pages->pageText(page) = nb.pageText(page);
        pages->pageText(nb.currentPage) = std::move(live);
        recovery->write(std::move(pages));
    } catch (const std::bad_alloc&) {
        // Nothing to report while the user types; the next change tries again.
    }
    return true;
}

void RecoveryKeeper::discard(HWND window) {
    if (!m_alsoRemove.empty() && !m_leftAlone) {
        try {
            qp::removeRecovery(m_env.files, m_env.programFolder(), m_alsoRemove);
            m_alsoRemove.clear();
        } catch (const qp::FileFailure&) {
            // Left for the next start, which renames it to an Unsaved_ file as older than the notebook.
        }
    }
    // A click with nothing typed finds no file to remove: no thread is started for it.
    if (!m_writer && !m_mayExist) return;
    if (qp::RecoveryWriter* recovery = writer(window)) recovery->remove();
}

void RecoveryKeeper::discardAtClose(HWND window) {
    discard(window);
    if (!m_writer) return;
    m_writer->waitIdle();
    onFailed();
}

void RecoveryKeeper::onFailed() {
    if (!m_writer) return;
    const auto failure = m_writer->takeFailure();
    // Once in a session: the notes are in the window and a Save still works, and every later
    // failure would have the same cause.
    if (!failure || m_told) return;
    m_told = true;
    try {
        tk::showErrorNotice(m_window, qp::recoveryFailureText(failure->step, failure->error, m_fileName).c_str());
    } catch (const std::bad_alloc&) {
        tk::showErrorNotice(m_window, qp::describe(qp::FileError::OutOfMemory));
    }
}
