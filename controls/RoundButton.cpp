// CREATERRBUTTON, the class registration of RRBUTTON, and the program's push-button look.
#include "RoundButton.h"

#include "RoundButtonControl.h"
#include "Wide.h"

namespace {

bool registerRoundButtonClass(HINSTANCE instance) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kRoundButtonClassW, &existing)) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &tk::RoundButtonControl::windowProc;
    // Room for the record's pointer (a 64-bit pointer on this build).
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.lpszClassName = kRoundButtonClassW;
    return RegisterClassExW(&wc) != 0;
}

} // namespace

extern "C" __declspec(dllexport) HWND CREATERRBUTTON(HWND parent, int id, const char* caption, int x, int y, int width,
                                                     int height, DWORD style, DWORD exStyle, int creationPath) {
    // The other creation path (a button built over an existing dialog item) is not part of this program.
    if (creationPath != 0) return nullptr;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerRoundButtonClass(instance)) return nullptr;
    // The caption is UTF-8; the button is a Unicode window and draws any character.
    return CreateWindowExW(exStyle, kRoundButtonClassW, platform::widen(caption ? caption : "").c_str(), style, x, y,
                           width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

namespace tk {

void setPushButtonLook(HWND button, COLORREF face) {
    struct Step {
        UINT msg;
        WPARAM value;
    };
    static constexpr Step kSteps[] = {
        {RRBM_SETTEXTBKMODE, TRANSPARENT},
        {RRBM_SETCORNER, 0},
        {RRBM_SETFOCUSABLE, 1},
        {RRBM_SETFIXEDSTATE, 0},
        {RRBM_SETRAISED, 1},
        {RRBM_SETEMBOSS, 0},
        {RRBM_SETTEXTBKCOLOR, 0xF0F0F0},
        {RRBM_SETTEXTCOLOR, 0},
        {RRBM_SETPRESSEDTEXTCOLOR, 0},
        {RRBM_SETHOTTEXTCOLOR, 0},
        {RRBM_SETMARGINLEFT, 0},
        {RRBM_SETMARGINTOP, 0},
        {RRBM_SETMARGINRIGHT, 0},
        {RRBM_SETMARGINBOTTOM, 0},
        {RRBM_SETTEXTFORMAT, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
    };
    SendMessageW(button, RRBM_SETFACECOLOR, face, 1);
    for (const Step& s : kSteps)
        SendMessageW(button, s.msg, s.value, 1);
}

} // namespace tk
