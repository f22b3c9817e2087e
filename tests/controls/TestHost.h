// A visible form on the test display that hosts the controls under test and counts their clicks.
#pragma once

#include "Toolkit.h"

#include <map>

class TestHost final : public tk::Form {
public:
    explicit TestHost(const char* className = "FORM_TEST_HOST", DWORD style = WS_POPUP | WS_CAPTION | WS_THICKFRAME) {
        tk::FormParams p;
        p.className = className;
        p.title = "test host";
        p.x = 40;
        p.y = 40;
        p.width = 400;
        p.height = 300;
        p.style = style | WS_CLIPCHILDREN;
        p.exStyle = WS_EX_CONTROLPARENT;
        p.background = GetSysColorBrush(COLOR_BTNFACE);
        tk::createForm(*this, p);
    }

    // Shows the form and makes it the active window, so that focus and painting behave as for a user.
    void show() {
        ShowWindow(handle(), SW_SHOWNORMAL);
        SetForegroundWindow(handle());
        SetActiveWindow(handle());
        UpdateWindow(handle());
    }

    std::map<int, int> clicks;
    std::map<UINT, int> drawNotices;
    LRESULT (*onApp)(TestHost&, WPARAM) = nullptr;

protected:
    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) ++clicks[LOWORD(wParam)];
            return 0;
        case WM_APP: return onApp ? onApp(*this, wParam) : 0;
        default:
            if (msg >= 0x4E6 && msg <= 0x4E8) ++drawNotices[msg];
            return formDefault(msg, wParam, lParam);
        }
    }
};

// Handles whatever is queued without waiting.
inline void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
