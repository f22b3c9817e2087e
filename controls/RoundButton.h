// RRBUTTON: the program's own push button with a rounded (here square) body, driven by messages.
#pragma once

#include <windows.h>

// Setters: wParam is the value; a nonzero lParam repaints at once (RRBM_REDRAW). Result 0.
inline constexpr UINT RRBM_SETCORNER = WM_USER + 0x01;           // 0x401
inline constexpr UINT RRBM_SETFACECOLOR = WM_USER + 0x02;        // 0x402
inline constexpr UINT RRBM_GETFACECOLOR = WM_USER + 0x03;        // 0x403: result is the face colour in use
inline constexpr UINT RRBM_SETTEXTBKMODE = WM_USER + 0x04;       // 0x404: 1 transparent, 2 opaque
inline constexpr UINT RRBM_SETTEXTBKCOLOR = WM_USER + 0x05;      // 0x405
inline constexpr UINT RRBM_SETTEXTCOLOR = WM_USER + 0x06;        // 0x406
inline constexpr UINT RRBM_SETPRESSEDTEXTCOLOR = WM_USER + 0x07; // 0x407
inline constexpr UINT RRBM_SETHOTTEXTCOLOR = WM_USER + 0x08;     // 0x408
inline constexpr UINT RRBM_SETEMBOSS = WM_USER + 0x09;           // 0x409
inline constexpr UINT RRBM_SETRAISED = WM_USER + 0x0A;           // 0x40A
inline constexpr UINT RRBM_SETFIXEDSTATE = WM_USER + 0x0B;       // 0x40B: 0 push button, 1 flat, 2 raised, 3 sunken
inline constexpr UINT RRBM_SETCURSOR = WM_USER + 0x0C;           // 0x40C: lParam cursor handle, else wParam IDC_*
inline constexpr UINT RRBM_SETFOCUSABLE = WM_USER + 0x0D;        // 0x40D
inline constexpr UINT RRBM_REDRAW = WM_USER + 0x0E;              // 0x40E
inline constexpr UINT RRBM_GETVISUALSTATE = WM_USER + 0x0F;      // 0x40F: result 0 normal, 1 hot, 2 pressed
inline constexpr UINT RRBM_GETACCSTATE = WM_USER + 0x10;         // 0x410: result the accessible states (STATE_SYSTEM_*)
inline constexpr UINT RRBM_GETCAPTIONFONT = WM_USER + 0x11;      // 0x411: result the font the caption is drawn in
inline constexpr UINT RRBM_SETTEXTFORMAT = WM_USER + 0x14;       // 0x414: DrawText flags
inline constexpr UINT RRBM_SETMARGINLEFT = WM_USER + 0x17;       // 0x417
inline constexpr UINT RRBM_SETMARGINTOP = WM_USER + 0x18;        // 0x418
inline constexpr UINT RRBM_SETMARGINRIGHT = WM_USER + 0x19;      // 0x419
inline constexpr UINT RRBM_SETMARGINBOTTOM = WM_USER + 0x1A;     // 0x41A

// Besides these, the button answers BM_SETCHECK / BM_GETCHECK (the marking an accessibility client
// reads as "checked"; it does not change the look) and BM_CLICK (a click, when enabled).

// Sent to the parent before the body is drawn; wParam the button's handle, lParam its id.
inline constexpr UINT RRBN_DRAWRAISED = WM_USER + 0xE6; // 0x4E6
inline constexpr UINT RRBN_DRAWSUNKEN = WM_USER + 0xE7; // 0x4E7
inline constexpr UINT RRBN_DRAWFLAT = WM_USER + 0xE8;   // 0x4E8

inline constexpr const char* kRoundButtonClass = "RRBUTTON";
inline constexpr const wchar_t* kRoundButtonClassW = L"RRBUTTON";

// Registers "RRBUTTON" on first use and creates the button as a child of `parent`; position and size
// in pixels. `creationPath` selects another way of creating the button that the program does not use:
// pass 0. The caption is UTF-8; the button is a Unicode window and draws every character of it.
// Returns the button, or null. Exported by the program.
extern "C" __declspec(dllexport) HWND CREATERRBUTTON(HWND parent, int id, const char* caption, int x, int y, int width,
                                                     int height, DWORD style, DWORD exStyle, int creationPath);

namespace tk {

// The look every push button of the program gets: the face colour, transparent caption background,
// square corners, focusable, ordinary push button, raised, no emboss, caption background 0xF0F0F0,
// black captions in every state, no margins, DT_CENTER | DT_VCENTER | DT_SINGLELINE; each step
// repainting at once.
void setPushButtonLook(HWND button, COLORREF face);

} // namespace tk
