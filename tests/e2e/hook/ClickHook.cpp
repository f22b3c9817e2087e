// A window hook that the driver installs in the program's user-interface thread: it records every
// click that a control reports to the main window (WM_COMMAND with BN_CLICKED, sent), in a shared
// memory block the driver reads. Commands posted by the driver itself are not sent, so not seen.
#include "ClickLogShared.h"

#include <windows.h>

#include <cstring>

namespace {

e2e::ClickLogBlock* block() {
    // Opened once per process that loads the hook; the driver created the block before hooking.
    static e2e::ClickLogBlock* block = [] {
        HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, e2e::kClickLogName);
        if (!mapping) return static_cast<e2e::ClickLogBlock*>(nullptr);
        return static_cast<e2e::ClickLogBlock*>(
            MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(e2e::ClickLogBlock)));
    }();
    return block;
}

bool isMainWindow(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, e2e::kClickLogWindowClass) == 0;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK e2eCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_COMMAND && HIWORD(call->wParam) == BN_CLICKED && call->lParam != 0 &&
            isMainWindow(call->hwnd)) {
            if (e2e::ClickLogBlock* log = block()) {
                const LONG n = InterlockedIncrement(&log->count) - 1;
                if (n >= 0 && n < e2e::kClickLogCapacity) log->ids[n] = LOWORD(call->wParam);
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
