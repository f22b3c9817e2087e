// The real program's history window, opened and closed from the benchmark as its menu item and its
// Escape key do.
#pragma once

#include "RunningProgram_win32.h"

#include <windows.h>

#include <cstddef>

namespace bench {

// Opens the history of `page` in the running program (its main window found by WaitReady) and
// waits until it shows `rows` rows, painted; returns the window, or nullptr at the timeout.
HWND openHistory(RunningProgram& program, int page, LRESULT rows);

// Waits until the window's text box shows `length` characters and nothing of the window is left to
// paint; false at the timeout.
bool waitPreview(HWND form, std::size_t length, DWORD timeoutMs);

// Closes the history window with Escape's command and waits until the main window takes input
// again and the program is idle.
bool closeHistory(RunningProgram& program, HWND form);

} // namespace bench
