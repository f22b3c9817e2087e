// The rounded buttons of a form's first frame, drawn by the form.
#include "FirstFrame.h"

#include "UniqueHandle.h"

#include <algorithm>

namespace tk {
namespace {

constexpr DWORD kFrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL;
// The extended styles that leave the frame to the two edges drawSystemFrame draws.
constexpr DWORD kPlainExStyles =
    WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_NOPARENTNOTIFY | WS_EX_CONTROLPARENT;
constexpr UINT kShowFlags =
    SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;

// The modal dialog frame's band inside its raised edge.
SIZE dialogBand() {
    return SIZE{GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXEDGE),
                GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYEDGE)};
}

bool staticEdgeOnly(DWORD exStyle) {
    return (exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE;
}

// What drawSystemFrame leaves inside `window`, worked out without drawing.
RECT insideSystemFrame(RECT window, DWORD exStyle) {
    if (staticEdgeOnly(exStyle)) {
        InflateRect(&window, -1, -1);
    } else if (exStyle & WS_EX_DLGMODALFRAME) {
        const SIZE band = dialogBand();
        InflateRect(&window, -2 - band.cx, -2 - band.cy);
    }
    return window;
}

// The control's window rectangle in the client coordinates of `form`.
RECT placeIn(HWND form, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Whether `region` holds the whole of `r`.
bool holds(HRGN region, const RECT& r) {
    platform::Region outside(CreateRectRgnIndirect(&r));
    return outside && CombineRgn(outside.get(), outside.get(), region, RGN_DIFF) == NULLREGION;
}

int width(const RECT& r) {
    return r.right - r.left;
}
int height(const RECT& r) {
    return r.bottom - r.top;
}

// A memory canvas of at least the size given, compatible with `screen`.
struct Canvas {
    platform::MemoryDc dc;
    platform::Bitmap bitmap;
    bool make(HDC screen, int w, int h) {
        dc.reset(CreateCompatibleDC(screen));
        bitmap.reset(CreateCompatibleBitmap(screen, std::max(w, 1), std::max(h, 1)));
        return dc && bitmap && SelectObject(dc.get(), bitmap.get());
    }
};

} // namespace

bool drawsLikeSystemFrame(HWND control) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_EXSTYLE));
    if ((style & kFrameStyles) != 0 || (exStyle & ~kPlainExStyles) != 0) return false;
    RECT window{};
    RECT client{};
    POINT origin{0, 0};
    if (!GetWindowRect(control, &window) || !GetClientRect(control, &client) || !ClientToScreen(control, &origin))
        return false;
    const RECT inside = insideSystemFrame(window, exStyle);
    return inside.left == origin.x && inside.top == origin.y && width(inside) == client.right &&
           height(inside) == client.bottom;
}

RECT drawSystemFrame(HDC dc, RECT window, DWORD exStyle) {
    if (staticEdgeOnly(exStyle)) {
        DrawEdge(dc, &window, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else if (exStyle & WS_EX_DLGMODALFRAME) {
        DrawEdge(dc, &window, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const SIZE band = dialogBand();
        platform::SelectedObject face(dc, GetSysColorBrush(COLOR_BTNFACE));
        PatBlt(dc, window.left, window.top, width(window), band.cy, PATCOPY);
        PatBlt(dc, window.left, window.top, band.cx, height(window), PATCOPY);
        PatBlt(dc, window.left, window.bottom - 1, width(window), -band.cy, PATCOPY);
        PatBlt(dc, window.right - 1, window.top, -band.cx, height(window), PATCOPY);
        InflateRect(&window, -band.cx, -band.cy);
    }
    return window;
}

void paintFirstFrame(HWND form, std::vector<HWND>& controls) {
    std::vector<HWND> list;
    list.swap(controls);
    // Only where the form is about to paint: elsewhere the screen is not the form's to draw on now.
    platform::Region update(CreateRectRgn(0, 0, 0, 0));
    const bool known = update && GetUpdateRgn(form, update.get(), FALSE) != ERROR;
    platform::WindowDc screen(form);
    struct Place {
        HWND control;
        RECT window; // in the form's client coordinates
        RECT client;
    };
    std::vector<Place> places;
    places.reserve(list.size());
    SIZE largest{};
    SIZE largestClient{};
    for (HWND c : list) {
        if (!IsWindow(c)) continue;
        Place p{c, placeIn(form, c), {}};
        GetClientRect(c, &p.client);
        largest = {std::max(largest.cx, static_cast<LONG>(width(p.window))),
                   std::max(largest.cy, static_cast<LONG>(height(p.window)))};
        largestClient = {std::max(largestClient.cx, p.client.right), std::max(largestClient.cy, p.client.bottom)};
        places.push_back(p);
    }
    // One canvas for the frames and one for the client areas serve every control: under Wine each
    // new device context and bitmap costs about half a millisecond.
    Canvas frame;
    Canvas inside;
    platform::Region drawn(CreateRectRgn(0, 0, 0, 0));
    const bool ready = known && screen.get() && drawn && frame.make(screen.get(), largest.cx, largest.cy) &&
                       inside.make(screen.get(), largestClient.cx, largestClient.cy);
    for (const Place& p : places) {
        const RECT& r = p.window;
        bool drawnHere = false;
        if (ready && !IsWindowVisible(p.control) && holds(update.get(), r)) {
            const RECT whole{0, 0, width(r), height(r)};
            const RECT area =
                drawSystemFrame(frame.dc.get(), whole, static_cast<DWORD>(GetWindowLongPtrW(p.control, GWL_EXSTYLE)));
            PatBlt(inside.dc.get(), 0, 0, p.client.right, p.client.bottom, WHITENESS);
            SendMessageW(p.control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(inside.dc.get()), PRF_CLIENT);
            BitBlt(frame.dc.get(), area.left, area.top, p.client.right, p.client.bottom, inside.dc.get(), 0, 0,
                   SRCCOPY);
            drawnHere =
                BitBlt(screen.get(), r.left, r.top, width(r), height(r), frame.dc.get(), 0, 0, SRCCOPY) != FALSE;
        }
        if (drawnHere) {
            platform::Region place(CreateRectRgnIndirect(&r));
            if (place) CombineRgn(drawn.get(), drawn.get(), place.get(), RGN_OR);
            // Marked visible as the form's controls are before it shows: without a paint of its own.
            SetWindowLongPtrW(p.control, GWL_STYLE, GetWindowLongPtrW(p.control, GWL_STYLE) | WS_VISIBLE);
        } else {
            SetWindowPos(p.control, nullptr, 0, 0, 0, 0, kShowFlags);
        }
    }
    // The form's own paint leaves the controls' places alone, whatever its clipping.
    if (drawn) ValidateRgn(form, drawn.get());
}

void showFirstFrameControls(std::vector<HWND>& controls) {
    std::vector<HWND> list;
    list.swap(controls);
    for (HWND c : list)
        if (IsWindow(c) && !IsWindowVisible(c)) SetWindowPos(c, nullptr, 0, 0, 0, 0, kShowFlags);
}

} // namespace tk
