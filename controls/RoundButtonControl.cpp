// RRBUTTON's painting, pointer and keyboard handling, and settings messages.
#include "RoundButtonControl.h"

#include "Fonts.h"
#include "RoundButton.h"
#include "ScriptText.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

namespace tk {
namespace {

// The interval of the poll that notices the pointer leaving: 10 ms is USER_TIMER_MINIMUM, the
// shortest period SetTimer grants.
constexpr UINT kHoverMs = 10;
// The raised or sunken edge and the focus mark take two pixels on each side of the body.
constexpr int kBodyEdge = 2;
constexpr COLORREF kRgbMask = 0x00FFFFFF;

// Colour arithmetic on the packed value, kept to a plain RGB value so that it never sets the flag byte.
COLORREF offset(COLORREF c, COLORREF delta) {
    return (c + delta) & kRgbMask;
}
COLORREF less(COLORREF c, COLORREF delta) {
    // Unsigned subtraction wraps: black less 0x101010 is 0xFFEFEFF0, which the mask cuts to
    // 0xEFEFF0, a light grey.
    return (c - delta) & kRgbMask;
}

// The system face made slightly lighter, for example 0xF0F0F0 to 0xF8F8F8. Black and white stay as
// they are: white plus 0x080808 would carry out of the top and come back as 0x080807, almost
// black.
COLORREF defaultFace() {
    const COLORREF sys = GetSysColor(COLOR_BTNFACE);
    return (sys == 0 || sys == 0xFFFFFF) ? sys : offset(sys, 0x080808);
}

// Asked once: the screen's DC costs a round trip to the window server under Wine, and every face
// colour change asks (21 of them on each page switch).
bool isPaletteDisplay() {
    static const bool palette = [] {
        platform::WindowDc screen(nullptr);
        if (!screen.get()) return false;
        // NUMCOLORS is -1 on a display of more than 8 bits per pixel, which needs no palette.
        return GetDeviceCaps(screen.get(), NUMCOLORS) != -1 &&
               (GetDeviceCaps(screen.get(), RASTERCAPS) & RC_PALETTE) != 0;
    }();
    return palette;
}

// The memory bitmap every rounded button of a thread paints into, grown to the largest button painted
// (the bitmap before the DC: the DC goes first). One for all: under Wine making a compatible DC and
// bitmap costs about half a millisecond, 28 of them for a window of 28 buttons' first paint.
struct SharedCanvas {
    platform::Bitmap bitmap;
    platform::MemoryDc dc;
    int width = 0;
    int height = 0;
};
// One per thread, so painting takes no lock. It still holds the last button's pixels when the next
// paint begins, which is why paintInto fills the client area first.
thread_local SharedCanvas t_canvas;

// The casts to short keep the sign: with the mouse captured the pointer may be left of or above
// the button, and a low word of 0xFFF6 then means -10, not 65526.
POINT pointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

RECT moved(RECT r, int d) {
    OffsetRect(&r, d, d);
    return r;
}

} // namespace

RoundButtonControl::RoundButtonControl(const CREATESTRUCTA& cs, HWND window)
    : m_window(window), m_id(static_cast<int>(reinterpret_cast<INT_PTR>(cs.hMenu))), m_parent(cs.hwndParent),
      m_cursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))), m_face(defaultFace()),
      m_textNormal(GetSysColor(COLOR_BTNTEXT)), m_textPressed(GetSysColor(COLOR_BTNTEXT)),
      m_textHot(GetSysColor(COLOR_BTNTEXT)) {
    m_bkColour = m_face;
    // A plain rectangle, as the corner is still 0, so that hit tests and clipping have a shape
    // before the first WM_SIZE.
    m_shape.reset(CreateRoundRectRgn(0, 0, cs.cx + 1, cs.cy + 1, 0, 0));
}

// The record lives in the window's extra bytes at offset 0, so the window class must reserve room
// for a pointer there. It is made at WM_NCCREATE and deleted at WM_NCDESTROY; a message before or
// after that finds a null pointer and gets the default handling.
LRESULT CALLBACK RoundButtonControl::windowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RoundButtonControl*>(GetWindowLongPtrW(window, 0));
    if (msg == WM_NCCREATE) {
        self = new (std::nothrow) RoundButtonControl(*reinterpret_cast<CREATESTRUCTA*>(lParam), window);
        // FALSE from WM_NCCREATE makes the window's creation fail.
        if (!self) return FALSE;
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcW(window, msg, wParam, lParam);
    // The last message of every window, also of one whose creation fails after WM_NCCREATE (which
    // gets no WM_DESTROY).
    if (msg == WM_NCDESTROY) {
        if (self->m_hoverTimer) KillTimer(window, static_cast<UINT_PTR>(self->m_id));
        // Cleared before the delete, so that a message arriving later cannot reach the freed
        // record.
        SetWindowLongPtrW(window, 0, 0);
        delete self;
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    // A C++ exception, such as a failed allocation while the caption is copied, must not unwind
    // through the system code that called this procedure. The handler uses the parameters alone,
    // since the record may have gone during the call.
    try {
        return self->handle(msg, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, msg, wParam, lParam);
    }
}

LRESULT RoundButtonControl::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Meant for the settings messages, whose lParam says whether to repaint at once; elsewhere
    // lParam has its usual meaning and this flag goes unread.
    const bool repaint = lParam != 0;
    const int value = static_cast<int>(static_cast<INT_PTR>(wParam));
    // Stores one value and then repaints if asked. A caller changing several settings can pass 0
    // for all but the last and get a single repaint.
    auto setting = [&](auto apply) {
        apply();
        if (repaint) SendMessageW(m_window, RRBM_REDRAW, 0, 0);
        return LRESULT{0};
    };
    switch (msg) {
    case WM_PAINT: onPaint(); return 0;
    case WM_PRINTCLIENT: paintInto(reinterpret_cast<HDC>(wParam)); return 0;
    // Nothing is erased, because the paint covers the button from memory in one copy; erasing
    // first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: onSize(); return 0;
    case WM_LBUTTONDOWN:
    // In a class with CS_DBLCLKS the second press of a quick pair comes as a double click, and it
    // has to count as a press too.
    case WM_LBUTTONDBLCLK: return onButtonDown(lParam);
    case WM_MOUSEMOVE: onMouseMove(lParam); return 0;
    case WM_TIMER:
        if (wParam == static_cast<WPARAM>(m_id)) onTimer();
        return 0;
    case WM_LBUTTONUP: return onButtonUp(lParam);
    case WM_KEYDOWN: return onKeyDown(wParam, lParam);
    case WM_KEYUP: onKeyUp(); return 0;
    case WM_KILLFOCUS: onKillFocus(); return 0;
    case WM_SETFOCUS: onSetFocus(); return 0;
    case WM_GETDLGCODE: return onGetDlgCode(wParam, lParam);
    case WM_SETFONT: onSetFont(wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_ENABLE: redraw(); return 0;
    case WM_SYSCOLORCHANGE: onSysColorChange(); return 0;
    case WM_COMMAND:
    // Messages from windows inside the button go on to its parent unchanged, and the parent's
    // answer goes back.
    case WM_NOTIFY: return SendMessageW(m_parent, msg, wParam, lParam);
    case WM_SETTEXT: {
        // The default handling stores the text first, so that a client reacting to the name change
        // reads the new name.
        const LRESULT result = DefWindowProcW(m_window, msg, wParam, lParam);
        raiseNameChange(m_window);
        return result;
    }
    case WM_GETOBJECT: return answerGetObject(m_window, wParam, lParam);
    case BM_GETCHECK: return m_checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Only BST_CHECKED counts as checked; BST_INDETERMINATE is stored as unchecked.
        m_checked = wParam == BST_CHECKED;
        m_accessEvents.seen(m_window, accessibleState());
        return 0;
    case BM_CLICK:
        // A disabled window gets no mouse input but still receives sent messages, so the check has
        // to be made here.
        if (IsWindowEnabled(m_window)) click();
        return 0;
    case RRBM_GETACCSTATE: return static_cast<LRESULT>(accessibleState());
    case RRBM_GETCAPTIONFONT: return reinterpret_cast<LRESULT>(onGetCaptionFont());

    case RRBM_SETCORNER: setCorner(value, repaint); return 0;
    case RRBM_SETFACECOLOR: setFaceColor(static_cast<COLORREF>(wParam), repaint); return 0;
    case RRBM_GETFACECOLOR: return static_cast<LRESULT>(m_face);
    case RRBM_SETTEXTBKMODE: return setting([&] { m_bkMode = value; });
    case RRBM_SETTEXTBKCOLOR: return setting([&] { m_bkColour = static_cast<COLORREF>(wParam); });
    case RRBM_SETTEXTCOLOR: return setting([&] { m_textNormal = static_cast<COLORREF>(wParam); });
    case RRBM_SETPRESSEDTEXTCOLOR: return setting([&] { m_textPressed = static_cast<COLORREF>(wParam); });
    case RRBM_SETHOTTEXTCOLOR: return setting([&] { m_textHot = static_cast<COLORREF>(wParam); });
    case RRBM_SETEMBOSS: return setting([&] { m_emboss = value != 0; });
    case RRBM_SETRAISED: return setting([&] { m_raised = value != 0; });
    case RRBM_SETFIXEDSTATE:
        // The visual state follows from the fixed state: 2 (raised) gives 1, Hot, and 3 (sunken)
        // gives 2, Pressed, which also picks the caption's colour. Fixing a button takes away its
        // focus, so RRBM_SETFOCUSABLE must come after this message for a fixed button that is to
        // have it; going back to 0 leaves m_focusable as it is.
        return setting([&] {
            m_fixed = value;
            if (isFixed()) {
                m_focusable = false;
                m_visual = value - 1;
            } else {
                m_visual = Normal;
            }
        });
    case RRBM_SETCURSOR:
        // Here lParam is a cursor handle, not the repaint flag; when it is 0, wParam names a
        // system cursor.
        if (lParam != 0)
            m_cursor = reinterpret_cast<HCURSOR>(lParam);
        else
            m_cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(wParam));
        return 0;
    case RRBM_SETFOCUSABLE: return setting([&] { m_focusable = value != 0; });
    case RRBM_REDRAW:
        // A hidden button has nothing on screen to bring up to date, and showing it paints it whole.
        // Each setting of a new button asks for a repaint while its window is still hidden.
        if (!IsWindowVisible(m_window)) return 0;
        InvalidateRect(m_window, nullptr, FALSE);
        // Paints before the message returns instead of waiting for the queue to run empty.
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

// The 0x02 flag byte makes GDI take the nearest entry of the selected palette: 0x00C8D0D4 becomes
// 0x02C8D0D4.
COLORREF RoundButtonControl::use(COLORREF colour) const {
    return m_palette ? (colour | 0x02000000) : colour;
}

// Brings the face, the recorded colours, the palette, the brush and the pens in line with the
// system colours. The order matters: the face is compared with the old recorded system face before
// that is overwritten, and the palette is settled before use() is asked for the brush and pen
// colours. With a system face going from 0xC0C0C0 to 0xF0F0F0, a face of 0xC8C8C8 becomes
// 0xF8F8F8.
void RoundButtonControl::colourRefresh() {
    const COLORREF sys = GetSysColor(COLOR_BTNFACE);
    // A face colour that was the default keeps following the system colours; any other stays.
    if (m_face == offset(m_recordedSystemFace, 0x080808))
        m_face = offset(sys, 0x080808);
    else if (m_face == m_recordedSystemFace)
        m_face = sys;
    m_recordedFace = m_face;
    m_focusColour = less(sys, 0x101010);
    m_infoBk = GetSysColor(COLOR_INFOBK);
    m_scrollbar = GetSysColor(COLOR_SCROLLBAR);
    m_recordedSystemFace = sys;

    m_palette.reset();
    if (isPaletteDisplay()) {
        // LOGPALETTE declares room for one entry only; this has the same layout with room for
        // four.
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
    m_faceBrush.reset(CreateSolidBrush(use(m_face)));
    makePens();
}

// The two edge pens read the system colours afresh, while the other three use the colours already
// held. Called without colourRefresh, it therefore updates just the edges.
void RoundButtonControl::makePens() {
    m_highlightPen.reset(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
    m_shadowPen.reset(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    m_facePen.reset(CreatePen(PS_SOLID, 1, use(m_face)));
    m_focusPen.reset(CreatePen(PS_SOLID, 1, use(m_focusColour)));
    m_infoBkPen.reset(CreatePen(PS_SOLID, 1, use(m_infoBk)));
}

// A colour equal to the recorded system face, or to that plus 0x080808, counts as the default from
// here on and follows later system colour changes.
void RoundButtonControl::setFaceColor(COLORREF colour, bool redraw) {
    m_face = colour;
    colourRefresh();
    if (redraw) SendMessageW(m_window, RRBM_REDRAW, 0, 0);
}

void RoundButtonControl::setCorner(int corner, bool redraw) {
    m_corner = std::max(corner, 0);
    // Painting is clipped to the shape, so pixels that a rounder corner leaves outside it would
    // keep the old body; this covers them.
    fillWithButtonFace();
    rebuildShape();
    if (redraw) SendMessageW(m_window, RRBM_REDRAW, 0, 0);
}

void RoundButtonControl::rebuildShape() {
    RECT r{};
    GetClientRect(m_window, &r);
    // CreateRoundRectRgn leaves out its right and bottom edge: for a client area 100 wide, 101 is
    // needed to cover the pixels 0 to 99.
    m_shape.reset(CreateRoundRectRgn(0, 0, r.right + 1, r.bottom + 1, m_corner, m_corner));
}

void RoundButtonControl::fillWithButtonFace() {
    // A hidden button has nothing on screen to fill, and its first paint fills it whole; a window
    // device context costs trips to the display server under Wine, twice per button as it is made.
    if (!IsWindowVisible(m_window)) return;
    platform::WindowDc dc(m_window);
    if (!dc.get()) return;
    RECT r{};
    GetClientRect(m_window, &r);
    FillRect(dc.get(), &r, GetSysColorBrush(COLOR_BTNFACE));
}

// The caption's font needs no step here: captionFont compares the width at the next paint and fits
// again.
void RoundButtonControl::onSize() {
    fillWithButtonFace();
    rebuildShape();
}

void RoundButtonControl::redraw() {
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
    // Every change of the pressed look and of the enabled state ends in this repaint.
    m_accessEvents.seen(m_window, accessibleState());
}

// A fixed sunken button has the visual state Pressed, so it is reported as pressed as well.
DWORD RoundButtonControl::accessibleState() const {
    return accessibleButtonState(m_window, m_focusable, m_focused, m_visual == Pressed, m_checked);
}

// The pixels cut off by a rounded corner are not part of the button. Without a region no point is
// inside.
bool RoundButtonControl::inside(POINT p) const {
    RECT r{};
    GetClientRect(m_window, &r);
    return PtInRect(&r, p) && m_shape && PtInRegion(m_shape.get(), p.x, p.y);
}

bool RoundButtonControl::pointerInside() const {
    POINT p{};
    // With no position to be had the pointer counts as outside, which lets onTimer end the hover
    // look.
    if (!GetCursorPos(&p)) return false;
    ScreenToClient(m_window, &p);
    return inside(p);
}

// A fixed state decides alone; one other than 2 or 3 is flat. An ordinary button is raised under
// the pointer in any case, at rest only with m_raised, and sunken while pressed.
RoundButtonControl::Look RoundButtonControl::chooseLook() const {
    if (m_fixed == KFixedRaised || (!isFixed() && (m_visual == Hot || (m_raised && m_visual == Normal))))
        return Look::Raised;
    if (m_fixed == KFixedSunken || (!isFixed() && m_visual == Pressed)) return Look::Sunken;
    return Look::Flat;
}

HDC RoundButtonControl::canvas(HDC target, int w, int h) {
    SharedCanvas& canvas = t_canvas;
    if (!canvas.dc) canvas.dc.reset(CreateCompatibleDC(target));
    if (!canvas.dc) return nullptr;
    if (w > canvas.width || h > canvas.height) {
        // Each side only grows: after a button of 200 by 20, one of 50 by 60 makes the bitmap 200
        // by 60.
        const int width = std::max(w, canvas.width), height = std::max(h, canvas.height);
        // Made from the target, since a new memory DC holds a monochrome bitmap and one compatible
        // with it would be monochrome too. If this fails, the old bitmap stays selected and the
        // recorded size stays true.
        platform::Bitmap bitmap(CreateCompatibleBitmap(target, width, height));
        if (!bitmap) return nullptr;
        // The bitmap it replaces is no longer selected once the new one is, and may then be freed.
        SelectObject(canvas.dc.get(), bitmap.get());
        canvas.bitmap = std::move(bitmap);
        canvas.width = width;
        canvas.height = height;
    }
    return canvas.dc.get();
}

void RoundButtonControl::onPaint() {
    platform::PaintDc paint(m_window);
    paintInto(paint.get());
}

void RoundButtonControl::paintInto(HDC target) {
    // Makes the brush and pens at the first paint, and catches a changed system face even when no
    // message told of it. It has to run before anything is selected into the canvas.
    if (m_recordedSystemFace != GetSysColor(COLOR_BTNFACE)) colourRefresh();
    wchar_t caption[1024] = {};
    GetWindowTextW(m_window, caption, static_cast<int>(std::size(caption)));

    RECT client{};
    GetClientRect(m_window, &client);
    if (!target || client.right <= 0 || client.bottom <= 0) return;
    // Under Wine every call on the window's own device context costs a trip to the display server:
    // the button is drawn in memory and copied to the window in one call.
    HDC dc = canvas(target, client.right, client.bottom);
    if (!dc) return;
    {
        // The pens, brush and font go back out of the canvas after each paint, so that a colour
        // refresh may free them.
        platform::SavedDcState canvasState(dc);
        if (m_palette) {
            SelectPalette(dc, m_palette.get(), FALSE);
            RealizePalette(dc);
        }
        // GDI copies the region, so m_shape stays owned here and may be replaced later.
        SelectClipRgn(dc, m_shape.get());
        if (HFONT font = captionFont(dc, caption, client.right)) SelectObject(dc, font);
        SetBkMode(dc, m_bkMode);
        SetBkColor(dc, m_bkColour);
        // Covers what another button left in the shared bitmap.
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        // RoundRect fills with the selected brush, so every outline drawn in paintBody also fills
        // the body.
        SelectObject(dc, m_faceBrush.get());
        paintBody(dc, client.right, client.bottom);
        paintCaption(dc, caption, client.right, client.bottom);
    }
    // For WM_PRINTCLIENT the target is the caller's DC, so the clip set on it has to be undone.
    platform::SavedDcState targetState(target);
    SelectClipRgn(target, m_shape.get());
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

// The parent is told which look is coming before the body is drawn, by a sent message, so its
// handler runs in the middle of the paint.
void RoundButtonControl::paintBody(HDC dc, int w, int h) {
    const bool focused = m_focused;
    const auto roundRect = [&](HPEN pen, int l, int t, int r, int b) {
        SelectObject(dc, pen);
        RoundRect(dc, l, t, r, b, m_corner, m_corner);
    };
    const auto notify = [&](UINT code) {
        SendMessageW(m_parent, code, reinterpret_cast<WPARAM>(m_window), static_cast<LPARAM>(m_id));
    };
    switch (chooseLook()) {
    case Look::Raised:
        notify(RRBN_DRAWRAISED);
        // The edge is what three overlapping shapes leave visible. RoundRect stops one pixel short
        // of its right and bottom: at a width of 100 the highlight covers columns 0 to 98, the
        // shadow 1 to 99 and the face 1 to 98, leaving highlight in column 0 and shadow in column
        // 99.
        roundRect(m_highlightPen.get(), 0, 0, w - 1, h - 1);
        roundRect(m_shadowPen.get(), 1, 1, w, h);
        roundRect(m_facePen.get(), 1, 1, w - 1, h - 1);
        if (m_focusable && focused && (m_raised || isFixed())) roundRect(m_focusPen.get(), 2, 2, w - 2, h - 2);
        break;
    case Look::Sunken:
        notify(RRBN_DRAWSUNKEN);
        // The same overlap with the pens changed over: the shadow remains at the top left and the
        // highlight at the bottom right.
        roundRect(m_highlightPen.get(), 1, 1, w, h);
        roundRect(m_shadowPen.get(), 0, 0, w - 1, h - 1);
        roundRect(m_facePen.get(), 1, 1, w - 1, h - 1);
        if (m_focusable && focused && isFixed()) roundRect(m_infoBkPen.get(), 2, 2, w - 2, h - 2);
        break;
    case Look::Flat:
        // With m_raised set, only a fixed button gets to this case, and it sends no notification.
        if (!m_raised) notify(RRBN_DRAWFLAT);
        // The fixed body reaches the last column and row; the ordinary one leaves them in the
        // button face colour.
        if (isFixed())
            roundRect(m_facePen.get(), 0, 0, w, h);
        else
            roundRect(m_facePen.get(), 0, 0, w - 1, h - 1);
        if (m_focusable && !m_raised && focused)
            roundRect(isFixed() ? m_focusPen.get() : m_infoBkPen.get(), 0, 0, w - 1, h - 1);
        break;
    }
}

void RoundButtonControl::paintCaption(HDC dc, const wchar_t* caption, int w, int h) {
    const RECT r{m_margin[0], m_margin[1], w - m_margin[2], h - m_margin[3]};
    // A pressed ordinary button shows its caption one pixel right and down; a fixed one keeps it.
    const RECT p = isFixed() ? r : moved(r, 1);
    const auto text = [&](COLORREF colour, RECT box) {
        SetTextColor(dc, colour);
        captionText(dc, caption, box, m_format);
    };
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Pressed and Hot are tested before the enabled state, so the grey caption belongs to the
    // Normal state alone.
    if (m_visual == Pressed) {
        if (m_emboss) text(highlight, moved(p, 1));
        text(m_textPressed, p);
    } else if (m_visual == Hot) {
        if (m_emboss) text(highlight, moved(r, 1));
        text(m_textHot, r);
    } else if (!IsWindowEnabled(m_window)) {
        // A disabled caption is etched whatever m_emboss says: a highlight copy one pixel right
        // and down, with the grey text over it.
        text(highlight, moved(r, 1));
        text(GetSysColor(COLOR_GRAYTEXT), r);
    } else {
        if (m_emboss) text(highlight, moved(r, 1));
        text(m_textNormal, r);
    }
}

void RoundButtonControl::captionText(HDC dc, const wchar_t* caption, RECT& box, UINT format) {
    // A label may be in any script: one that the face lacks comes from the faces the system falls back on.
    if (isScriptLine(caption, format))
        drawTextLine(dc, caption, box, format);
    else
        DrawTextW(dc, caption, -1, &box, format);
}

// Goes through the same cache as painting, so it answers with the font a paint would use. The
// handle stays the property of the control or of whoever set the font, and a fitted one is freed
// at the next fit.
HFONT RoundButtonControl::onGetCaptionFont() {
    wchar_t caption[1024] = {};
    GetWindowTextW(m_window, caption, static_cast<int>(std::size(caption)));
    RECT client{};
    GetClientRect(m_window, &client);
    platform::WindowDc dc(m_window);
    return dc.get() ? captionFont(dc.get(), caption, client.right) : m_font;
}

int RoundButtonControl::captionWidth(HDC dc, HFONT font, const wchar_t* caption) const {
    platform::SelectedObject selected(dc, font);
    RECT box{0, 0, 0, 0};
    captionText(dc, caption, box, m_format | DT_CALCRECT);
    return box.right - box.left;
}

HFONT RoundButtonControl::captionFont(HDC dc, const wchar_t* caption, int w) {
    if (m_fittedBase == m_font && m_fittedWidth == w && m_fittedFormat == m_format && m_fittedCaption == caption)
        return m_captionFont;
    // The key is stored before the fitting, so a caption that fits, or one for which no smaller
    // font can be made, is not measured again at every paint.
    m_fittedCaption = caption;
    m_fittedBase = m_font;
    m_fittedWidth = w;
    m_fittedFormat = m_format;
    // m_captionFont may still name the font freed here, so it is set back to m_font straight
    // after.
    m_fittedFont.reset();
    m_captionFont = m_font;

    // A width of 100 with side margins of 5 leaves 100 - 5 - 5 - 4 = 86 pixels.
    const int room = w - m_margin[0] - m_margin[2] - 2 * kBodyEdge;
    LOGFONTW logical{};
    if (!m_font || !*caption || captionWidth(dc, m_font, caption) <= room ||
        GetObjectW(m_font, sizeof logical, &logical) != sizeof logical)
        return m_captionFont;
    m_fittedFont = shrinkToFit(logical, [&](HFONT font) { return captionWidth(dc, font, caption) <= room; });
    if (m_fittedFont) m_captionFont = m_fittedFont.get();
    return m_captionFont;
}

LRESULT RoundButtonControl::onButtonDown(LPARAM lParam) {
    if (!inside(pointOf(lParam))) return 0;
    // Captured before the inert test, so even a picture takes the mouse; onButtonUp accordingly
    // releases it before its own test.
    SetCapture(m_window);
    if (inert()) return 0;
    if (m_source == Keyboard) return 0;
    m_source = Mouse;
    if (GetFocus() != m_window) SetFocus(m_window);
    // Must come after SetFocus, which runs onSetFocus before it returns, and that sets the visual
    // state to Normal.
    m_visual = Pressed;
    redraw();
    return 0;
}

void RoundButtonControl::onMouseMove(LPARAM lParam) {
    const bool over = inside(pointOf(lParam));
    if (inert()) {
        if (over) SetCursor(m_cursor);
        return;
    }
    if (m_source == Keyboard) return;
    const int before = m_visual;
    if (over) {
        if (GetCursor() != m_cursor) SetCursor(m_cursor);
        // One timer per stay over the button. If SetTimer fails, the flag stays false and the next
        // move tries again.
        if (!m_hoverTimer && !isFixed())
            m_hoverTimer = SetTimer(m_window, static_cast<UINT_PTR>(m_id), kHoverMs, nullptr) != 0;
        // Dragging a held press off the button shows it released, and dragging it back shows it
        // pressed again.
        m_visual = m_source == Mouse ? Pressed : pointerOverVisual();
    } else {
        if (GetCursor() == m_cursor) SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
        m_visual = Normal;
    }
    if (m_visual != before) redraw();
}

// Without capture no mouse message tells that the pointer has left, so its position is polled
// until it is outside; then the timer stops.
void RoundButtonControl::onTimer() {
    if (pointerInside()) return;
    KillTimer(m_window, static_cast<UINT_PTR>(m_id));
    m_hoverTimer = false;
    m_visual = Normal;
    redraw();
}

LRESULT RoundButtonControl::onButtonUp(LPARAM lParam) {
    if (GetCapture() == m_window) ReleaseCapture();
    if (inert() || m_source == None) return 0;
    // The look at the moment of release decides: a press dragged off the button has already become
    // Normal and gives no click.
    const int before = m_visual;
    m_visual = inside(pointOf(lParam)) ? pointerOverVisual() : Normal;
    // The press is closed before click(), whose handler may send this button further messages or
    // destroy it.
    m_source = None;
    redraw();
    if (before != Normal && IsWindowEnabled(m_window)) click();
    return 0;
}

LRESULT RoundButtonControl::onKeyDown(WPARAM wParam, LPARAM lParam) {
    // Also swallows the auto-repeat of a held space bar, so that holding it is one press.
    if (m_source != None) return 0;
    if (wParam == VK_RETURN) {
        // Each key-down, auto-repeated ones included, is one click, without a pressed look.
        click();
        return 0;
    }
    if (wParam == VK_SPACE) {
        m_visual = Pressed;
        m_source = Keyboard;
        redraw();
        return 0;
    }
    return DefWindowProcW(m_window, WM_KEYDOWN, wParam, lParam);
}

void RoundButtonControl::onKeyUp() {
    if (m_source != Keyboard) return;
    m_source = None;
    // A press whose look has already been taken back ends without a click.
    if (m_visual == Normal) return;
    m_visual = Normal;
    redraw();
    if (IsWindowEnabled(m_window)) click();
}

// Losing the focus cancels a press: with m_source at None the later key or button release clicks
// nothing.
void RoundButtonControl::onKillFocus() {
    m_focused = false;
    m_visual = Normal;
    m_source = None;
    redraw();
}

void RoundButtonControl::onSetFocus() {
    m_focused = true;
    m_visual = Normal;
    if (inert()) {
        // With Shift held the focus is moving backwards, as with Shift+Tab, so it is passed on in
        // that direction.
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        HWND next = GetNextDlgTabItem(m_parent, m_window, back ? TRUE : FALSE);
        // The search may come back to this very window, which must not hand the focus to itself.
        // SetFocus runs onKillFocus before it returns, so m_focused is false again by the repaint
        // below.
        if (next && next != m_window) SetFocus(next);
    }
    redraw();
}

LRESULT RoundButtonControl::onGetDlgCode(WPARAM wParam, LPARAM lParam) {
    if (inert()) return DefWindowProcW(m_window, WM_GETDLGCODE, wParam, lParam);
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // Claims Enter from the dialog manager, which would otherwise press the dialog's default
    // button; the key then reaches onKeyDown.
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS;
    if (!msg && !isFixed()) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DefWindowProcW(m_window, WM_GETDLGCODE, wParam, lParam);
}

void RoundButtonControl::onSetFont(WPARAM wParam, LPARAM lParam) {
    // A null handle keeps the present font. The font is not owned here, so its sender must keep it
    // alive while the button uses it.
    if (wParam) m_font = reinterpret_cast<HFONT>(wParam);
    if (lParam && IsWindowVisible(m_window)) redraw();
}

void RoundButtonControl::onSysColorChange() {
    // The pens follow the system colours of the edges in any case.
    makePens();
    const COLORREF sys = GetSysColor(COLOR_BTNFACE);
    // Only a black or white system face, as in high-contrast schemes, overrides the colours set on
    // the button. For others the next paint refreshes the face.
    if (sys != 0 && sys != 0xFFFFFF) return;
    SendMessageW(m_window, RRBM_SETFACECOLOR, sys, 0);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    SendMessageW(m_window, RRBM_SETTEXTCOLOR, text, 0);
    SendMessageW(m_window, RRBM_SETHOTTEXTCOLOR, text, 0);
    // Only the last of the four messages asks for a repaint, so the new colours appear together.
    SendMessageW(m_window, RRBM_SETPRESSEDTEXTCOLOR, text, 1);
}

void RoundButtonControl::click() {
    SendMessageW(m_parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(m_window));
}

} // namespace tk
