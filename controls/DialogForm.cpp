// The shared message handling and modal run of the program's fixed windows.
#include "DialogForm.h"

#include "ProgramInfo.h"

namespace tk {

namespace {
// Posted while the window is made; the modal run shows and paints the window before its loop
// takes the message.
constexpr UINT kShown = WM_APP + 1;
} // namespace

void DialogForm::run(const DialogSpec& spec, HWND owner) {
    FormParams params;
    params.className = spec.className;
    params.owner = owner;
    params.title = formTitle(spec.titleSuffix);
    params.width = spec.width;
    params.height = spec.height;
    params.style = WS_POPUP | WS_CAPTION;
    params.exStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
    params.background = GetSysColorBrush(spec.background);
    params.centred = true;
    params.centredOnOwner = spec.centredOnOwner;
    if (createForm(*this, params)) runFormModal(*this, owner, SW_SHOWNORMAL);
}

LRESULT DialogForm::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // A control that cannot be made fails the whole window.
        if (!createControls(handle(), m_controls) || !onCreated()) return -1;
        PostMessageW(handle(), kShown, 0, 0);
        return 0;
    case kShown: onShown(); return 0;
    case WM_TIMER: onTimer(wParam); return 0;
    case WM_SETFOCUS:
        if (m_focusPlaced) break;
        m_focusPlaced = true;
        onFirstFocus();
        return 0;
    case WM_COMMAND:
        // Enter's IDOK and Escape's IDCANCEL come as clicks: a window without a use for them has
        // no button of those ids and ignores them.
        if (HIWORD(wParam) == BN_CLICKED && onClick(LOWORD(wParam))) return 0;
        if (HIWORD(wParam) != BN_CLICKED && lParam) onNotice(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_CLOSE: close(); return 0;
    default: break;
    }
    return formDefault(msg, wParam, lParam);
}

} // namespace tk
