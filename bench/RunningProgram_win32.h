// A program started by the benchmark: its process, its main window once shown, a clean end.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace bench {

class RunningProgram {
public:
    // Starts `exe` with `arguments` in `folder` (CreateProcess); Started() tells whether it did.
    RunningProgram(const std::string& exe, const std::string& arguments, const std::string& folder);
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // Ends the process if it still runs (TerminateProcess) and waits until it is gone.
    ~RunningProgram();

    bool Started() const { return m_process != nullptr; }
    bool Running() const;

    // Waits until the process is idle and its visible top-level window of `windowClass` has a
    // text control of `textLength` characters: the child with id `textId`, or with `textId` 0 the
    // first child of class "Edit". Returns the window, or nullptr at the timeout.
    HWND WaitReady(const char* windowClass, int textId, std::size_t textLength, DWORD timeoutMs);
    HWND Window() const { return m_window; }
    HWND Text() const { return m_text; }

    // Asks the window to close, as the close box does, and waits until the process has ended.
    bool Close(DWORD timeoutMs);

    // The most memory the process has had in use at once (its peak working set), in bytes.
    std::size_t PeakWorkingSet() const;

private:
    HANDLE m_process = nullptr;
    DWORD m_pid = 0;
    HWND m_window = nullptr;
    HWND m_text = nullptr;
};

// The answer of a message sent to another process's window, or -1 when it did not come in time.
LRESULT SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs = 5000);

} // namespace bench
