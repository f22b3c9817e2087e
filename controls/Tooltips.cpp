// The tooltip control over a form's controls, with comctl32 loaded from the system folder on first use.
#include "Tooltips.h"

#include "SystemLibrary.h"
#include "Wide.h"

#include <commctrl.h>

namespace tk {
namespace {

// Registers the tooltip class once; false when the library or its registration is missing.
bool registerTooltipClass() {
    static const bool registered = [] {
        HMODULE comctl = loadSystemLibrary("comctl32.dll");
        if (!comctl) return false;
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
        return init && init(&classes) != FALSE;
    }();
    return registered;
}

} // namespace

bool Tooltips::create(HWND form) {
    if (m_tried) return m_window != nullptr;
    m_tried = true;
    if (!form || !registerTooltipClass()) return false;
    // Always shown, also while another program is active, as the system's own tooltips are.
    m_window =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleW(nullptr), nullptr);
    m_form = form;
    return m_window != nullptr;
}

void Tooltips::add(HWND control, const char* text) const {
    if (!m_window || !control) return;
    TOOLINFOW tool{};
    // The size of the oldest structure that both library versions take.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The form relays the control's mouse messages (Relay): the controls are subclassed by the toolkit
    // already, and a second subclass would be cut off when the toolkit restores their procedures.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_form;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The control keeps its own copy of the text.
    std::wstring wide = platform::widen(text ? text : "");
    tool.lpszText = wide.data();
    SendMessageW(m_window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Tooltips::relay(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) const {
    if (!m_window || msg < WM_MOUSEFIRST || msg > WM_MOUSELAST) return;
    MSG relayed{control, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD pos = GetMessagePos();
    relayed.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    SendMessageW(m_window, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

} // namespace tk
