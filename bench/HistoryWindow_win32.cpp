// Opening and closing the real program's history window from the benchmark.
#include "HistoryWindow_win32.h"

#include "MainWindowLayout.h"

#include <vector>

namespace {

constexpr const char* kHistoryClass = "FORM_QUILLMOOR PAGEWICK_FORM4_CLASS";
constexpr DWORD kTimeoutMs = 20000;
constexpr int kListId = 1000;    // the history window's list of versions
constexpr int kPreviewId = 1001; // and its text box of the selected version

BOOL CALLBACK collectChild(HWND window, LPARAM context) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// Whether `windows` have nothing left to paint once a message sent to the first has been answered.
bool painted(const std::vector<HWND>& windows) {
    if (bench::sendWithin(windows.front(), WM_NULL, 0, 0) < 0) return false;
    for (HWND w : windows)
        if (GetUpdateRect(w, nullptr, FALSE)) return false;
    return true;
}

// Whether the window and its list, filled with its rows before the window shows, have been
// painted. Asked of the window server alone: once the window has been painted the program lays
// out the selected row's text, as the main window does with its first page, and answers no
// message until it is done. (A list's paint of its rows, once begun, takes well under a
// millisecond.)
bool filled(HWND form) {
    HWND list = GetDlgItem(form, kListId);
    return list && !GetUpdateRect(form, nullptr, FALSE) && !GetUpdateRect(list, nullptr, FALSE);
}

} // namespace

namespace bench {

HWND openHistory(RunningProgram& program, int page, LRESULT rows) {
    PostMessageA(program.window(), WM_COMMAND, MAKEWPARAM(kIdHistoryOfPage + page, 0), 0);
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    HWND form = program.waitVisible(kHistoryClass, kTimeoutMs);
    while (form && !filled(form)) {
        if (GetTickCount64() > deadline) return nullptr;
        Sleep(1);
    }
    // The rows are checked once the figure has been taken.
    if (form && bench::sendWithin(GetDlgItem(form, kListId), LB_GETCOUNT, 0, 0, kTimeoutMs) != rows) return nullptr;
    return form;
}

bool waitPreview(HWND form, std::size_t length, DWORD timeoutMs) {
    std::vector<HWND> windows{form};
    EnumChildWindows(form, collectChild, reinterpret_cast<LPARAM>(&windows));
    HWND preview = GetDlgItem(form, kPreviewId);
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (bench::sendWithin(preview, WM_GETTEXTLENGTH, 0, 0) != static_cast<LRESULT>(length) || !painted(windows)) {
        if (GetTickCount64() > deadline) return false;
        Sleep(1);
    }
    return true;
}

bool closeHistory(RunningProgram& program, HWND form) {
    PostMessageA(form, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    while (IsWindow(form) || !IsWindowEnabled(program.window())) {
        if (GetTickCount64() > deadline) return false;
        Sleep(1);
    }
    return program.waitIdle(kTimeoutMs);
}

} // namespace bench
