// A visible edit control of the program's text area's size, styles and font in a window of the
// benchmark, kept below the program's windows so that it hides none of them: the floor of the rows
// that set a page into the text area.
#pragma once

#include "Constants.h"

#include <windows.h>

#include <string>

namespace bench {

class BareEdit {
public:
    BareEdit() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "QP_BENCH_HOST";
        RegisterClassExA(&wc);
        m_host = CreateWindowExA(WS_EX_NOACTIVATE, wc.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1350, 750,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowPos(m_host, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                                     ES_WANTRETURN,
                                 8, 152, 1328, 549, m_host, nullptr, wc.hInstance, nullptr);
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        m_font = CreateFontA(-MulDiv(12, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Segoe UI");
        SendMessageA(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        SendMessageA(m_edit, EM_LIMITTEXT, qp::kPageTextLimit, 0);
        SendMessageA(m_edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        pump();
    }
    BareEdit(const BareEdit&) = delete;
    BareEdit& operator=(const BareEdit&) = delete;
    ~BareEdit() {
        DestroyWindow(m_host);
        DeleteObject(m_font);
    }

    // The text set and painted, as a page switch in the program ends.
    void set(const std::string& text) {
        SetWindowTextA(m_edit, text.c_str());
        UpdateWindow(m_edit);
    }
    HWND edit() const { return m_edit; }
    // Lets this process's own window messages through between measurements.
    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

private:
    HWND m_host = nullptr;
    HWND m_edit = nullptr;
    HFONT m_font = nullptr;
};

} // namespace bench
