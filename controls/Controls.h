// Controls of a form: creation in design units, set-up (font, colours, anchoring), text, clipboard.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tk {

// A colour given either as a system colour index (COLOR_*, looked up when used) or as an RGB value.
struct Colour {
    bool system = true;
    unsigned value = 0; // COLOR_* index or COLORREF
    COLORREF resolve() const { return system ? GetSysColor(static_cast<int>(value)) : static_cast<COLORREF>(value); }
};
constexpr Colour systemColour(int index) {
    return Colour{true, static_cast<unsigned>(index)};
}
constexpr Colour rgbColour(COLORREF rgb) {
    return Colour{false, static_cast<unsigned>(rgb)};
}

// How setupControl dresses a control.
struct ControlLook {
    const char* font = nullptr; // font spec for makeFont, null or "" for none
    bool coloursOn = false;     // answer WM_CTLCOLOR* with the two colours and the background brush
    Colour text = systemColour(COLOR_WINDOWTEXT);
    Colour background = systemColour(COLOR_WINDOW);
    // Four comma-separated edge codes (left, top, right, bottom): "FL","FR" fix the edge's distance to
    // the form's left or right edge, "FT","FB" to its top or bottom; "" for none. The program uses only
    // "FL,FT,FL,FT" (the control neither moves nor resizes).
    const char* anchor = "";
    // A single-line text box taller than its font's line: the line stands in the middle of the box,
    // so that the marks above capitals (É, Å, Ё) have room under the box's top edge. The band above
    // the line is painted in the background colour and is not part of the client area.
    bool middleLine = false;
};

// Creates a child control of the form, a rounded button (kRoundButtonClass) too; geometry in design
// units, at the form's layout DPI (createForm). Returns null on failure.
HWND addControl(const char* className, HWND form, int id, const char* text, int x, int y, int width, int height,
                DWORD style, DWORD exStyle);

// Subclasses the control with the toolkit's control procedure, gives it the font (shared per form and
// spec) and makes its background brush (a system colour's brush, or a solid brush of the RGB value).
// The control procedure, on WM_SETFOCUS, sends EM_SETSEL(-1, 0) (a text box does not select its text
// on getting the focus) and records the control as the form's last focused one; in a multi-line edit
// it swallows Escape and moves the focus to the next tab stop on Tab (Shift+Tab back), whichever
// message loop runs; on WM_DESTROY it releases the toolkit's data for the control and restores the
// control's own procedure. The form's Form::ControlMessage sees every message first. Returns false
// when the control is not on a form.
bool setupControl(HWND control, const ControlLook& look);

// Gives the control the keyboard focus and records it as its form's last focused control, so that the
// form hands the focus to it when it is activated again.
void focusControl(HWND control);

// Records the control that takes the focus when its form, still hidden, is first activated (by
// showing it). The focus itself is not set: setting it would activate the hidden form, a round of
// messages and trips to the display server that would delay the form's showing.
void setFirstFocus(HWND control);

// The whole text of a control, and replacing it, in UTF-8 (the control holds UTF-16; see Wide.h).
void setControlText(HWND control, std::string_view text);
std::string getControlText(HWND control);
// The same text as the control holds it, and its length in UTF-16 units (the characters a text
// box counts, as its text limit does).
std::wstring getControlTextW(HWND control);
int controlTextLength(HWND control);

// EM_SETSEL with 0-based offsets, end exclusive.
void selectText(HWND control, int start, int end);

// If the clipboard opens: empty it, store the UTF-8 text as CF_UNICODETEXT, close it. Returns whether
// it was stored.
bool putClipboardText(std::string_view text);

// The clipboard's text as CF_UNICODETEXT holds it, up to its first NUL; nothing when it holds no text
// or does not open.
std::optional<std::wstring> getClipboardText(HWND owner);

} // namespace tk
