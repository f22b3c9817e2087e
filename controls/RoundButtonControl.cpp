// RRBUTTON's painting, pointer and keyboard handling, and settings messages.
#include "RoundButtonControl.h"

#include "RoundButton.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

namespace tk {
namespace {

constexpr UINT kHoverMs = 10;
// The raised or sunken edge and the focus mark take two pixels on each side of the body.
constexpr int kBodyEdge = 2;
// A caption is not made smaller than this (pixels of character height) to fit its button.
constexpr int kSmallestFitted = 6;
constexpr COLORREF kRgbMask = 0x00FFFFFF;

// Colour arithmetic on the packed value, kept to a plain RGB value so that it never sets the flag byte.
COLORREF Offset(COLORREF c, COLORREF delta) {
    return (c + delta) & kRgbMask;
}
COLORREF Less(COLORREF c, COLORREF delta) {
    return (c - delta) & kRgbMask;
}

COLORREF DefaultFace() {
    const COLORREF sys = GetSysColor(COLOR_BTNFACE);
    return (sys == 0 || sys == 0xFFFFFF) ? sys : Offset(sys, 0x080808);
}

// Asked once: the screen's DC costs a round trip to the window server under Wine, and every face
// colour change asks (21 of them on each page switch).
bool IsPaletteDisplay() {
    static const bool palette = [] {
        WindowDc screen(nullptr);
        if (!screen.get()) return false;
        return GetDeviceCaps(screen.get(), NUMCOLORS) != -1 &&
               (GetDeviceCaps(screen.get(), RASTERCAPS) & RC_PALETTE) != 0;
    }();
    return palette;
}

// The memory bitmap every rounded button of a thread paints into, grown to the largest button painted
// (the bitmap before the DC: the DC goes first). One for all: under Wine making a compatible DC and
// bitmap costs about half a millisecond, 28 of them for a window of 28 buttons' first paint.
struct SharedCanvas {
    Bitmap bitmap;
    MemoryDc dc;
    int width = 0;
    int height = 0;
};
thread_local SharedCanvas t_canvas;

POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

RECT Moved(RECT r, int d) {
    OffsetRect(&r, d, d);
    return r;
}

} // namespace

RoundButtonControl::RoundButtonControl(const CREATESTRUCTA& cs, HWND window)
    : m_window(window), m_id(static_cast<int>(reinterpret_cast<INT_PTR>(cs.hMenu))), m_parent(cs.hwndParent),
      m_cursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW))), m_face(DefaultFace()),
      m_textNormal(GetSysColor(COLOR_BTNTEXT)), m_textPressed(GetSysColor(COLOR_BTNTEXT)),
      m_textHot(GetSysColor(COLOR_BTNTEXT)) {
    m_bkColour = m_face;
    m_shape.reset(CreateRoundRectRgn(0, 0, cs.cx + 1, cs.cy + 1, 0, 0));
}

LRESULT CALLBACK RoundButtonControl::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RoundButtonControl*>(GetWindowLongPtrA(window, 0));
    if (msg == WM_NCCREATE) {
        self = new (std::nothrow) RoundButtonControl(*reinterpret_cast<CREATESTRUCTA*>(lParam), window);
        if (!self) return FALSE;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcW(window, msg, wParam, lParam);
    // The last message of every window, also of one whose creation fails after WM_NCCREATE (which
    // gets no WM_DESTROY).
    if (msg == WM_NCDESTROY) {
        if (self->m_hoverTimer) KillTimer(window, static_cast<UINT_PTR>(self->m_id));
        SetWindowLongPtrA(window, 0, 0);
        delete self;
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    try {
        return self->Handle(msg, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, msg, wParam, lParam);
    }
}

LRESULT RoundButtonControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    const bool redraw = lParam != 0;
    const int value = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto setting = [&](auto apply) {
        apply();
        if (redraw) SendMessageA(m_window, RRBM_REDRAW, 0, 0);
        return LRESULT{0};
    };
    switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: OnSize(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(lParam);
    case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
    case WM_TIMER:
        if (wParam == static_cast<WPARAM>(m_id)) OnTimer();
        return 0;
    case WM_LBUTTONUP: return OnButtonUp(lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP: OnKeyUp(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_GETDLGCODE: return OnGetDlgCode(wParam, lParam);
    case WM_SETFONT: OnSetFont(wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_ENABLE: Redraw(); return 0;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return 0;
    case WM_COMMAND:
    case WM_NOTIFY: return SendMessageA(m_parent, msg, wParam, lParam);
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(m_window, msg, wParam, lParam);
        raiseNameChange(m_window);
        return result;
    }
    case WM_GETOBJECT: return answerGetObject(m_window, wParam, lParam);
    case BM_GETCHECK: return m_checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        m_checked = wParam == BST_CHECKED;
        m_accessEvents.Seen(m_window, AccessibleState());
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(m_window)) Click();
        return 0;
    case RRBM_GETACCSTATE: return static_cast<LRESULT>(AccessibleState());
    case RRBM_GETCAPTIONFONT: return reinterpret_cast<LRESULT>(OnGetCaptionFont());

    case RRBM_SETCORNER: SetCorner(value, redraw); return 0;
    case RRBM_SETFACECOLOR: SetFaceColor(static_cast<COLORREF>(wParam), redraw); return 0;
    case RRBM_GETFACECOLOR: return static_cast<LRESULT>(m_face);
    case RRBM_SETTEXTBKMODE: return setting([&] { m_bkMode = value; });
    case RRBM_SETTEXTBKCOLOR: return setting([&] { m_bkColour = static_cast<COLORREF>(wParam); });
    case RRBM_SETTEXTCOLOR: return setting([&] { m_textNormal = static_cast<COLORREF>(wParam); });
    case RRBM_SETPRESSEDTEXTCOLOR: return setting([&] { m_textPressed = static_cast<COLORREF>(wParam); });
    case RRBM_SETHOTTEXTCOLOR: return setting([&] { m_textHot = static_cast<COLORREF>(wParam); });
    case RRBM_SETEMBOSS: return setting([&] { m_emboss = value != 0; });
    case RRBM_SETRAISED: return setting([&] { m_raised = value != 0; });
    case RRBM_SETFIXEDSTATE:
        return setting([&] {
            m_fixed = value;
            if (IsFixed()) {
                m_focusable = false;
                m_visual = value - 1;
            } else {
                m_visual = Normal;
            }
        });
    case RRBM_SETCURSOR:
        if (lParam != 0)
            m_cursor = reinterpret_cast<HCURSOR>(lParam);
        else
            m_cursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(wParam));
        return 0;
    case RRBM_SETFOCUSABLE: return setting([&] { m_focusable = value != 0; });
    case RRBM_REDRAW:
        // A hidden button has nothing on screen to bring up to date, and showing it paints it whole.
        // Each setting of a new button asks for a repaint while its window is still hidden.
        if (!IsWindowVisible(m_window)) return 0;
        InvalidateRect(m_window, nullptr, FALSE);
        UpdateWindow(m_window);
        return 0;
    case RRBM_GETVISUALSTATE: return m_visual;
    case RRBM_SETTEXTFORMAT: return setting([&] { m_format = static_cast<UINT>(wParam); });
    case RRBM_SETMARGINLEFT: return setting([&] { m_margin[0] = value; });
    case RRBM_SETMARGINTOP: return setting([&] { m_margin[1] = value; });
    case RRBM_SETMARGINRIGHT: return setting([&] { m_margin[2] = value; });
    case RRBM_SETMARGINBOTTOM: return setting([&] { m_margin[3] = value; });
    default: return DefWindowProcW(m_window, msg, wParam, lParam);
    }
}

COLORREF RoundButtonControl::Use(COLORREF colour) const {
    return m_palette ? (colour | 0x02000000) : colour;
}

void RoundButtonControl::ColourRefresh() {
    const COLORREF sys = GetSysColor(COLOR_BTNFACE);
    // A face colour that was the default keeps following the system colours; any other stays.
    if (m_face == Offset(m_recordedSystemFace, 0x080808))
        m_face = Offset(sys, 0x080808);
    else if (m_face == m_recordedSystemFace)
        m_face = sys;
    m_recordedFace = m_face;
    m_focusColour = Less(sys, 0x101010);
    m_infoBk = GetSysColor(COLOR_INFOBK);
    m_scrollbar = GetSysColor(COLOR_SCROLLBAR);
    m_recordedSystemFace = sys;

    m_palette.reset();
    if (IsPaletteDisplay()) {
        struct {
            WORD version;
            WORD count;
            PALETTEENTRY entries[4];
        } logical{0x300, 4, {}};
        const COLORREF colours[4] = {m_recordedFace, m_focusColour, m_infoBk, m_scrollbar};
        for (int i = 0; i < 4; ++i)
            logical.entries[i] = PALETTEENTRY{GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]), 0};
        m_palette.reset(CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical)));
    }
    m_faceBrush.reset(CreateSolidBrush(Use(m_face)));
    MakePens();
}

void RoundButtonControl::MakePens() {
    m_highlightPen.reset(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
    m_shadowPen.reset(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    m_facePen.reset(CreatePen(PS_SOLID, 1, Use(m_face)));
    m_focusPen.reset(CreatePen(PS_SOLID, 1, Use(m_focusColour)));
    m_infoBkPen.reset(CreatePen(PS_SOLID, 1, Use(m_infoBk)));
}

void RoundButtonControl::SetFaceColor(COLORREF colour, bool redraw) {
    m_face = colour;
    ColourRefresh();
    if (redraw) SendMessageA(m_window, RRBM_REDRAW, 0, 0);
}

void RoundButtonControl::SetCorner(int corner, bool redraw) {
    m_corner = std::max(corner, 0);
    FillWithButtonFace();
    RebuildShape();
    if (redraw) SendMessageA(m_window, RRBM_REDRAW, 0, 0);
}

void RoundButtonControl::RebuildShape() {
    RECT r{};
    GetClientRect(m_window, &r);
    m_shape.reset(CreateRoundRectRgn(0, 0, r.right + 1, r.bottom + 1, m_corner, m_corner));
}

void RoundButtonControl::FillWithButtonFace() {
    // A hidden button has nothing on screen to fill, and its first paint fills it whole; a window
    // device context costs trips to the display server under Wine, twice per button as it is made.
    if (!IsWindowVisible(m_window)) return;
    WindowDc dc(m_window);
    if (!dc.get()) return;
    RECT r{};
    GetClientRect(m_window, &r);
    FillRect(dc.get(), &r, GetSysColorBrush(COLOR_BTNFACE));
}

void RoundButtonControl::OnSize() {
    FillWithButtonFace();
    RebuildShape();
}

void RoundButtonControl::Redraw() {
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
    // Every change of the pressed look and of the enabled state ends in this repaint.
    m_accessEvents.Seen(m_window, AccessibleState());
}

DWORD RoundButtonControl::AccessibleState() const {
    return accessibleButtonState(m_window, m_focusable, m_focused, m_visual == Pressed, m_checked);
}

bool RoundButtonControl::Inside(POINT p) const {
    RECT r{};
    GetClientRect(m_window, &r);
    return PtInRect(&r, p) && m_shape && PtInRegion(m_shape.get(), p.x, p.y);
}

bool RoundButtonControl::PointerInside() const {
    POINT p{};
    if (!GetCursorPos(&p)) return false;
    ScreenToClient(m_window, &p);
    return Inside(p);
}

RoundButtonControl::Look RoundButtonControl::ChooseLook() const {
    if (m_fixed == kFixedRaised || (!IsFixed() && (m_visual == Hot || (m_raised && m_visual == Normal))))
        return Look::Raised;
    if (m_fixed == kFixedSunken || (!IsFixed() && m_visual == Pressed)) return Look::Sunken;
    return Look::Flat;
}

HDC RoundButtonControl::Canvas(HDC target, int w, int h) {
    SharedCanvas& canvas = t_canvas;
    if (!canvas.dc) canvas.dc.reset(CreateCompatibleDC(target));
    if (!canvas.dc) return nullptr;
    if (w > canvas.width || h > canvas.height) {
        const int width = std::max(w, canvas.width), height = std::max(h, canvas.height);
        Bitmap bitmap(CreateCompatibleBitmap(target, width, height));
        if (!bitmap) return nullptr;
        // The bitmap it replaces is no longer selected once the new one is, and may then be freed.
        SelectObject(canvas.dc.get(), bitmap.get());
        canvas.bitmap = std::move(bitmap);
        canvas.width = width;
        canvas.height = height;
    }
    return canvas.dc.get();
}

void RoundButtonControl::OnPaint() {
    if (m_recordedSystemFace != GetSysColor(COLOR_BTNFACE)) ColourRefresh();
    wchar_t caption[1024] = {};
    GetWindowTextW(m_window, caption, static_cast<int>(std::size(caption)));

    PaintDc paint(m_window);
    HDC target = paint.get();
    RECT client{};
    GetClientRect(m_window, &client);
    if (!target || client.right <= 0 || client.bottom <= 0) return;
    // Under Wine every call on the window's own device context costs a trip to the display server:
    // the button is drawn in memory and copied to the window in one call.
    HDC dc = Canvas(target, client.right, client.bottom);
    if (!dc) return;
    {
        // The pens, brush and font go back out of the canvas after each paint, so that a colour
        // refresh may free them.
        SavedDcState canvasState(dc);
        if (m_palette) {
            SelectPalette(dc, m_palette.get(), FALSE);
            RealizePalette(dc);
        }
        SelectClipRgn(dc, m_shape.get());
        if (HFONT font = CaptionFont(dc, caption, client.right)) SelectObject(dc, font);
        SetBkMode(dc, m_bkMode);
        SetBkColor(dc, m_bkColour);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        SelectObject(dc, m_faceBrush.get());
        PaintBody(dc, client.right, client.bottom);
        PaintCaption(dc, caption, client.right, client.bottom);
    }
    SavedDcState targetState(target);
    SelectClipRgn(target, m_shape.get());
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void RoundButtonControl::PaintBody(HDC dc, int w, int h) {
    const bool focused = m_focused;
    const auto roundRect = [&](HPEN pen, int l, int t, int r, int b) {
        SelectObject(dc, pen);
        RoundRect(dc, l, t, r, b, m_corner, m_corner);
    };
    const auto notify = [&](UINT code) {
        SendMessageA(m_parent, code, reinterpret_cast<WPARAM>(m_window), static_cast<LPARAM>(m_id));
    };
    switch (ChooseLook()) {
    case Look::Raised:
        notify(RRBN_DRAWRAISED);
        roundRect(m_highlightPen.get(), 0, 0, w - 1, h - 1);
        roundRect(m_shadowPen.get(), 1, 1, w, h);
        roundRect(m_facePen.get(), 1, 1, w - 1, h - 1);
        if (m_focusable && focused && (m_raised || IsFixed())) roundRect(m_focusPen.get(), 2, 2, w - 2, h - 2);
        break;
    case Look::Sunken:
        notify(RRBN_DRAWSUNKEN);
        roundRect(m_highlightPen.get(), 1, 1, w, h);
        roundRect(m_shadowPen.get(), 0, 0, w - 1, h - 1);
        roundRect(m_facePen.get(), 1, 1, w - 1, h - 1);
        if (m_focusable && focused && IsFixed()) roundRect(m_infoBkPen.get(), 2, 2, w - 2, h - 2);
        break;
    case Look::Flat:
        if (!m_raised) notify(RRBN_DRAWFLAT);
        if (IsFixed())
            roundRect(m_facePen.get(), 0, 0, w, h);
        else
            roundRect(m_facePen.get(), 0, 0, w - 1, h - 1);
        if (m_focusable && !m_raised && focused)
            roundRect(IsFixed() ? m_focusPen.get() : m_infoBkPen.get(), 0, 0, w - 1, h - 1);
        break;
    }
}

void RoundButtonControl::PaintCaption(HDC dc, const wchar_t* caption, int w, int h) {
    const RECT r{m_margin[0], m_margin[1], w - m_margin[2], h - m_margin[3]};
    // A pressed ordinary button shows its caption one pixel right and down; a fixed one keeps it.
    const RECT p = IsFixed() ? r : Moved(r, 1);
    const auto text = [&](COLORREF colour, RECT box) {
        SetTextColor(dc, colour);
        CaptionText(dc, caption, box, m_format);
    };
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_visual == Pressed) {
        if (m_emboss) text(highlight, Moved(p, 1));
        text(m_textPressed, p);
    } else if (m_visual == Hot) {
        if (m_emboss) text(highlight, Moved(r, 1));
        text(m_textHot, r);
    } else if (!IsWindowEnabled(m_window)) {
        text(highlight, Moved(r, 1));
        text(GetSysColor(COLOR_GRAYTEXT), r);
    } else {
        if (m_emboss) text(highlight, Moved(r, 1));
        text(m_textNormal, r);
    }
}

void RoundButtonControl::CaptionText(HDC dc, const wchar_t* caption, RECT& box, UINT format) {
    DrawTextW(dc, caption, -1, &box, format);
}

HFONT RoundButtonControl::OnGetCaptionFont() {
    wchar_t caption[1024] = {};
    GetWindowTextW(m_window, caption, static_cast<int>(std::size(caption)));
    RECT client{};
    GetClientRect(m_window, &client);
    WindowDc dc(m_window);
    return dc.get() ? CaptionFont(dc.get(), caption, client.right) : m_font;
}

int RoundButtonControl::CaptionWidth(HDC dc, HFONT font, const wchar_t* caption) const {
    SelectedObject selected(dc, font);
    RECT box{0, 0, 0, 0};
    CaptionText(dc, caption, box, m_format | DT_CALCRECT);
    return box.right - box.left;
}

HFONT RoundButtonControl::CaptionFont(HDC dc, const wchar_t* caption, int w) {
    if (m_fittedBase == m_font && m_fittedWidth == w && m_fittedFormat == m_format && m_fittedCaption == caption)
        return m_captionFont;
    m_fittedCaption = caption;
    m_fittedBase = m_font;
    m_fittedWidth = w;
    m_fittedFormat = m_format;
    m_fittedFont.reset();
    m_captionFont = m_font;

    const int room = w - m_margin[0] - m_margin[2] - 2 * kBodyEdge;
    LOGFONTW logical{};
    if (!m_font || !*caption || CaptionWidth(dc, m_font, caption) <= room ||
        GetObjectW(m_font, sizeof logical, &logical) != sizeof logical)
        return m_captionFont;
    // The same face, weight and style, one pixel smaller at a time, down to the smallest size that is
    // still readable; the height keeps its sign (character or cell height).
    const int sign = logical.lfHeight < 0 ? -1 : 1;
    for (int height = std::abs(logical.lfHeight) - 1; height >= kSmallestFitted; --height) {
        logical.lfHeight = sign * height;
        logical.lfWidth = 0;
        Font smaller(CreateFontIndirectW(&logical));
        if (!smaller) break;
        const bool fits = CaptionWidth(dc, smaller.get(), caption) <= room;
        m_fittedFont = std::move(smaller);
        if (fits) break;
    }
    if (m_fittedFont) m_captionFont = m_fittedFont.get();
    return m_captionFont;
}

LRESULT RoundButtonControl::OnButtonDown(LPARAM lParam) {
    if (!Inside(PointOf(lParam))) return 0;
    SetCapture(m_window);
    if (Inert()) return 0;
    if (m_source == Keyboard) return 0;
    m_source = Mouse;
    if (GetFocus() != m_window) SetFocus(m_window);
    m_visual = Pressed;
    Redraw();
    return 0;
}

void RoundButtonControl::OnMouseMove(LPARAM lParam) {
    const bool inside = Inside(PointOf(lParam));
    if (Inert()) {
        if (inside) SetCursor(m_cursor);
        return;
    }
    if (m_source == Keyboard) return;
    const int before = m_visual;
    if (inside) {
        if (GetCursor() != m_cursor) SetCursor(m_cursor);
        if (!m_hoverTimer && !IsFixed())
            m_hoverTimer = SetTimer(m_window, static_cast<UINT_PTR>(m_id), kHoverMs, nullptr) != 0;
        m_visual = m_source == Mouse ? Pressed : PointerOverVisual();
    } else {
        if (GetCursor() == m_cursor) SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
        m_visual = Normal;
    }
    if (m_visual != before) Redraw();
}

void RoundButtonControl::OnTimer() {
    if (PointerInside()) return;
    KillTimer(m_window, static_cast<UINT_PTR>(m_id));
    m_hoverTimer = false;
    m_visual = Normal;
    Redraw();
}

LRESULT RoundButtonControl::OnButtonUp(LPARAM lParam) {
    if (GetCapture() == m_window) ReleaseCapture();
    if (Inert() || m_source == None) return 0;
    const int before = m_visual;
    m_visual = Inside(PointOf(lParam)) ? PointerOverVisual() : Normal;
    m_source = None;
    Redraw();
    if (before != Normal && IsWindowEnabled(m_window)) Click();
    return 0;
}

LRESULT RoundButtonControl::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    if (m_source != None) return 0;
    if (wParam == VK_RETURN) {
        // Each key-down, auto-repeated ones included, is one click, without a pressed look.
        Click();
        return 0;
    }
    if (wParam == VK_SPACE) {
        m_visual = Pressed;
        m_source = Keyboard;
        Redraw();
        return 0;
    }
    return DefWindowProcW(m_window, WM_KEYDOWN, wParam, lParam);
}

void RoundButtonControl::OnKeyUp() {
    if (m_source != Keyboard) return;
    m_source = None;
    if (m_visual == Normal) return;
    m_visual = Normal;
    Redraw();
    if (IsWindowEnabled(m_window)) Click();
}

void RoundButtonControl::OnKillFocus() {
    m_focused = false;
    m_visual = Normal;
    m_source = None;
    Redraw();
}

void RoundButtonControl::OnSetFocus() {
    m_focused = true;
    m_visual = Normal;
    if (Inert()) {
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        HWND next = GetNextDlgTabItem(m_parent, m_window, back ? TRUE : FALSE);
        if (next && next != m_window) SetFocus(next);
    }
    Redraw();
}

LRESULT RoundButtonControl::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
    if (Inert()) return DefWindowProcW(m_window, WM_GETDLGCODE, wParam, lParam);
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS;
    if (!msg && !IsFixed()) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DefWindowProcW(m_window, WM_GETDLGCODE, wParam, lParam);
}

void RoundButtonControl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    if (wParam) m_font = reinterpret_cast<HFONT>(wParam);
    if (lParam && IsWindowVisible(m_window)) Redraw();
}

void RoundButtonControl::OnSysColorChange() {
    // The pens follow the system colours of the edges in any case.
    MakePens();
    const COLORREF sys = GetSysColor(COLOR_BTNFACE);
    if (sys != 0 && sys != 0xFFFFFF) return;
    SendMessageA(m_window, RRBM_SETFACECOLOR, sys, 0);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    SendMessageA(m_window, RRBM_SETTEXTCOLOR, text, 0);
    SendMessageA(m_window, RRBM_SETHOTTEXTCOLOR, text, 0);
    SendMessageA(m_window, RRBM_SETPRESSEDTEXTCOLOR, text, 1);
}

void RoundButtonControl::Click() {
    SendMessageA(m_parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(m_window));
}

} // namespace tk
