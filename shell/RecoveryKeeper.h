// Keeps the recovery file in step with the pages and the text area: written about 2 seconds after
// typing pauses and at least every 10 seconds while it goes on, removed once nothing is unsaved.
#pragma once

#include "Environment.h"
#include "Recovery.h"

#include <windows.h>

#include <memory>
#include <string>

struct Session;
namespace qp {
class RecoveryWriter;
}

class RecoveryKeeper {
public:
    // Posted to the main window by the writer's thread when a write or a removal failed.
    static constexpr UINT kFailedMessage = WM_APP + 0x52;

    explicit RecoveryKeeper(const qp::Environment& env);
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;
    ~RecoveryKeeper(); // waits for the writer to finish what it was given

    // The text area was typed in or a command ran, so the pages may have changed: arms the timers
    // of the main window `window`.
    void noteChange(HWND window);
    // The main window's WM_TIMER: true when the timer was one of these; then, unless the pages hold
    // nothing unsaved, a snapshot of them goes to the writer. The text area is only read.
    bool onTimer(Session& s, UINT_PTR timerId);
    // Nothing unsaved is left (a save, a close answered No or with nothing changed): the recovery
    // file goes.
    void discard(HWND window);
    // The window is about to close with nothing unsaved: the file goes, and a failure to remove it
    // that the user has not been told of yet is shown before the window does.
    void discardAtClose(HWND window);
    // The main window's kFailedMessage: the first failure of the session is shown, later ones not.
    void onFailed();
    // The recovery file is neither written nor removed for the rest of the session: one that could
    // not be read at start-up, or that could not be kept aside, is left as it is.
    void leaveAlone() { m_leftAlone = true; }
    // Start-up found no recovery file or took it away: nothing needs removing until one is written.
    void knownAbsent() { m_mayExist = false; }
    // This computer's recovery file (before any write): another computer's is never touched.
    void setFileName(std::string name) { m_fileName = std::move(name); }
    const std::string& fileName() const { return m_fileName; }
    // The pages restored at start came from the file of the name every computer used before, which
    // then goes with this computer's own once nothing is unsaved.
    void removeAlso(std::string name) { m_alsoRemove = std::move(name); }

private:
    qp::RecoveryWriter* writer(HWND window);

    const qp::Environment& m_env; // its file system is the writer's thread's too
    std::unique_ptr<qp::RecoveryWriter> m_writer;
    HWND m_window = nullptr;
    bool m_armed = false;
    bool m_leftAlone = false;
    bool m_mayExist = true;
    bool m_told = false; // a failure has been shown in this session
    std::string m_fileName = qp::kRecoveryFileName;
    std::string m_alsoRemove;
};
