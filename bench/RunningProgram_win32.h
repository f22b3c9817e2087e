// A program started by the benchmark: its process, its main window once shown, a clean end.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

class RunningProgram {
public:
    // Starts `exe` with `arguments` in `folder` (CreateProcess); started() tells whether it did.
    RunningProgram(const std::string& exe, const std::string& arguments, const std::string& folder);
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // Ends the process if it still runs (TerminateProcess) and waits until it is gone.
    ~RunningProgram();

    bool started() const { return m_process != nullptr; }
    bool running() const;

    // Waits until the process has a visible top-level window of `windowClass` and returns it, or
    // nullptr at the timeout. It looks every millisecond or so: often enough for figures of a tenth
    // of a second, and seldom enough that the asking does not slow the program down.
    HWND waitVisible(const char* windowClass, DWORD timeoutMs);
    // Waits until its visible top-level window of `windowClass` has a text control of `textLength`
    // characters (the child with id `textId`, or with `textId` 0 the first child of class "Edit")
    // and the program is idle (Idle). Returns the window, or nullptr at the timeout.
    HWND waitReady(const char* windowClass, int textId, std::size_t textLength, DWORD timeoutMs);
    // Whether the program, once its window has been found, has nothing left to paint and is waiting
    // for its next message: no window of it has a part waiting to be painted once a message sent to
    // it has been answered (it is answered only between two of its messages, so a paint under way,
    // whose part no longer shows as waiting, has ended by then).
    bool idle();
    // Polls idle() until it holds; false at the timeout.
    bool waitIdle(DWORD timeoutMs);
    HWND window() const { return m_window; }
    HWND text() const { return m_text; }

    // Asks the window to close, as the close box does, and waits until the process has ended.
    bool close(DWORD timeoutMs);

    // The most memory the process has had in use at once (its peak working set), in bytes.
    std::size_t peakWorkingSet() const;

private:
    HANDLE m_process = nullptr;
    DWORD m_pid = 0;
    HWND m_window = nullptr;
    HWND m_text = nullptr;
    std::vector<HWND> m_windows; // the window and all its descendants, once found
};

// The folder of the benchmark program, with a trailing backslash.
std::string folderOfThisProgram();
// The program file of this build, or the one QP_BENCH_PROGRAM names.
std::string programFile();

// The answer of a message sent to another process's window, or -1 when it did not come in time.
LRESULT sendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs = 5000);

} // namespace bench
