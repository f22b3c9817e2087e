// The record and message handling of one RRBUTTON window.
#pragma once

#include "RoundButtonAccessible.h"
#include "UniqueHandle.h"

#include <windows.h>

#include <string>

namespace tk {

class RoundButtonControl {
public:
    static LRESULT CALLBACK windowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    enum Visual { Normal = 0, Hot = 1, Pressed = 2 };
    enum Source { None = 0, Mouse = 1, Keyboard = 2 };
    enum class Look { Raised, Sunken, Flat };
    // The fixed state: 0 is an ordinary push button; a fixed button shows one look for good, and
    // its visual state is the fixed state less one.
    enum FixedState { KNotFixed = 0, KFixedFlat = 1, KFixedRaised = 2, KFixedSunken = 3 };

    explicit RoundButtonControl(const CREATESTRUCTA& cs, HWND window);

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

    void onPaint();
    // The whole client area drawn into `target`, at its origin: a paint, or WM_PRINTCLIENT.
    void paintInto(HDC target);
    // A memory DC with a bitmap of at least the client area's size selected into it; nullptr if it
    // cannot be made.
    static HDC canvas(HDC target, int w, int h);
    void paintBody(HDC dc, int w, int h);
    void paintCaption(HDC dc, const wchar_t* caption, int w, int h);
    // The one text call of the caption, for drawing it and for measuring it (DT_CALCRECT in format).
    static void captionText(HDC dc, const wchar_t* caption, RECT& box, UINT format);
    // The font the caption is drawn in on a button `w` pixels wide: the button's own font, or, for a
    // caption wider than the room inside the button's edges, the largest size of that font in which
    // it fits. Worked out again only when the caption, the font, the width or the format change.
    HFONT captionFont(HDC dc, const wchar_t* caption, int w);
    int captionWidth(HDC dc, HFONT font, const wchar_t* caption) const;
    HFONT onGetCaptionFont();
    void onSize();
    LRESULT onButtonDown(LPARAM lParam);
    void onMouseMove(LPARAM lParam);
    void onTimer();
    LRESULT onButtonUp(LPARAM lParam);
    LRESULT onKeyDown(WPARAM wParam, LPARAM lParam);
    void onKeyUp();
    void onKillFocus();
    void onSetFocus();
    LRESULT onGetDlgCode(WPARAM wParam, LPARAM lParam);
    void onSetFont(WPARAM wParam, LPARAM lParam);
    void onSysColorChange();

    void setFaceColor(COLORREF colour, bool redraw);
    void setCorner(int corner, bool redraw);
    void colourRefresh();
    void makePens();
    void rebuildShape();
    void fillWithButtonFace();
    void redraw();
    bool inside(POINT clientPoint) const;
    bool pointerInside() const;
    Look chooseLook() const;
    DWORD accessibleState() const;
    bool isFixed() const { return m_fixed != KNotFixed; }
    // A fixed button that takes no focus is a picture: it takes no press and passes the focus on.
    bool inert() const { return isFixed() && !m_focusable; }
    // The visual state while the pointer is over the button without a press.
    int pointerOverVisual() const { return isFixed() ? Normal : Hot; }
    COLORREF use(COLORREF colour) const; // palette-relative on a palette display
    // Reports a click to the parent. The parent's handler may destroy this window, so callers return
    // right after it without touching the record.
    void click();

    HWND m_window = nullptr;
    int m_id = 0;
    HWND m_parent = nullptr;
    platform::Brush m_faceBrush;
    HFONT m_font = nullptr;
    // The font of the last caption too wide for m_font, and what it was worked out for.
    platform::Font m_fittedFont;
    HFONT m_captionFont = nullptr; // m_font or m_fittedFont
    std::wstring m_fittedCaption;
    HFONT m_fittedBase = nullptr;
    int m_fittedWidth = -1;
    UINT m_fittedFormat = 0;
    platform::Region m_shape;
    bool m_hoverTimer = false;
    int m_corner = 0;
    HCURSOR m_cursor = nullptr;
    COLORREF m_face = 0;
    int m_bkMode = TRANSPARENT;
    COLORREF m_bkColour = 0;
    COLORREF m_textNormal = 0;
    COLORREF m_textPressed = 0;
    COLORREF m_textHot = 0;
    bool m_emboss = false;
    bool m_raised = true;
    bool m_focusable = true;
    int m_visual = Normal;
    int m_source = None;
    int m_fixed = KNotFixed; // any n > 0 is fixed; 1 to 3 name its look
    UINT m_format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    int m_margin[4] = {};   // left, top, right, bottom
    bool m_checked = false; // BM_SETCHECK: told to accessibility clients only
    // Between WM_SETFOCUS and WM_KILLFOCUS: asking the system (GetFocus) is a trip to the window
    // server under Wine, and every paint needs to know.
    bool m_focused = false;
    AccessibleStateEvents m_accessEvents;

    // Colour table: the palette and the colours recorded at the last colour refresh.
    platform::Palette m_palette;
    COLORREF m_recordedFace = 0;
    COLORREF m_focusColour = 0;
    COLORREF m_infoBk = 0;
    COLORREF m_scrollbar = 0;
    COLORREF m_recordedSystemFace = static_cast<COLORREF>(-1); // matches no colour: the first paint refreshes

    // Pens of the body, made with the colours, not per paint.
    platform::Pen m_highlightPen;
    platform::Pen m_shadowPen;
    platform::Pen m_facePen;
    platform::Pen m_focusPen;
    platform::Pen m_infoBkPen;
};

} // namespace tk
