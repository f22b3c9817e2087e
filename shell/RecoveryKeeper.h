// Keeps the recovery file in step with the pages and the text area: written about 2 seconds after
// typing pauses and at least every 10 seconds while it goes on, removed once nothing is unsaved.
#pragma once

#include <windows.h>

#include <memory>

struct Session;
class RecoveryWriter;

class RecoveryKeeper {
public:
    RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;
    ~RecoveryKeeper(); // waits for the writer to finish what it was given

    // The text area was typed in or a command ran, so the pages may have changed: arms the timers
    // of the main window `window`.
    void NoteChange(HWND window);
    // The main window's WM_TIMER: true when the timer was one of these; then, unless the pages hold
    // nothing unsaved, a snapshot of them goes to the writer. The text area is only read.
    bool OnTimer(Session& s, UINT_PTR timerId);
    // Nothing unsaved is left (a save, a close answered No or with nothing changed): the recovery
    // file goes.
    void Discard();
    // The recovery file is neither written nor removed for the rest of the session: one that could
    // not be read at start-up, or that could not be kept aside, is left as it is.
    void LeaveAlone() { m_leftAlone = true; }

private:
    RecoveryWriter* Writer();

    std::unique_ptr<RecoveryWriter> m_writer;
    bool m_armed = false;
    bool m_leftAlone = false;
};

// At start-up, after the load and before the main window exists: a recovery file that holds pages
// other than the ones just loaded is offered for restoring. Yes makes them the notebook's pages
// (unsaved); No renames the file to an "Unsaved_" file; an unreadable one is reported once.
void offerRecovery(Session& s);
