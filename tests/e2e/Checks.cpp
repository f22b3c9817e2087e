// Checks that several suites make of the main window.
#include "Checks.h"

#include <doctest/doctest.h>

#include <cstdlib>

namespace e2e {
namespace {

// One control of the main window as created: id, class, caption, design-unit rectangle.
struct MainControl {
    int id;
    const char* className;
    const char* caption;
    // Position in the parent's client area and size, in pixels at 96 dpi; checkMainLayout scales
    // each of the four numbers on its own.
    int x, y, width, height;
};

// Sorted by id, not by place: page 1 is 1029 and page 14 is 1000. The ids run from 1000 to 1030
// without a gap, and checkMainLayout expects 1031 to be absent, so a new control needs both a row
// here and a new bound there.
constexpr MainControl kMainControls[] = {
    {1000, "RRBUTTON", "Page 14", 328, 56, 97, 41},
    {1001, "RRBUTTON", "Page 15", 432, 56, 97, 41},
    {1002, "RRBUTTON", "Page 13", 224, 56, 97, 41},
    {1003, "RRBUTTON", "Page 11", 16, 56, 97, 41},
    {1004, "RRBUTTON", "Page 12", 120, 56, 97, 41},
    {1005, "RRBUTTON", "Page 19", 848, 56, 97, 41},
    {1006, "RRBUTTON", "Page 20", 952, 56, 97, 41},
    {1007, "RRBUTTON", "Page 18", 744, 56, 97, 41},
    {1008, "RRBUTTON", "Page 16", 536, 56, 97, 41},
    {1009, "RRBUTTON", "Page 17", 640, 56, 97, 41},
    {1010, "RRBUTTON", "Go down page", 432, 104, 203, 41},
    {1011, "RRBUTTON", "Print", 744, 104, 97, 41},
    {1012, "RRBUTTON", "Search-find all occurrences per page :", 1056, 56, 275, 41},
    {1013, "RRBUTTON", "Instructions", 848, 104, 98, 41},
    {1014, "RRBUTTON", "Clear Search", 952, 104, 98, 41},
    {1015, "RRBUTTON", "Delete the text below", 224, 104, 199, 41},
    {1016, "Edit", "", 1056, 104, 275, 41},
    {1017, "RRBUTTON", "Change Page Button Labels", 1056, 8, 275, 41},
    {1018, "RRBUTTON", "Save", 640, 104, 101, 41},
    {1019, "Static", "Type/paste your text below:", 16, 120, 203, 22},
    {1020, "RRBUTTON", "Page 8", 744, 8, 97, 41},
    {1021, "RRBUTTON", "Page 7", 640, 8, 97, 41},
    {1022, "RRBUTTON", "Page 10", 952, 8, 97, 41},
    {1023, "RRBUTTON", "Page 9", 848, 8, 97, 41},
    {1024, "RRBUTTON", "Page 4", 328, 8, 97, 41},
    {1025, "RRBUTTON", "Page 5", 432, 8, 97, 41},
    {1026, "RRBUTTON", "Page 6", 536, 8, 97, 41},
    {1027, "RRBUTTON", "Page 3", 224, 8, 97, 41},
    {1028, "RRBUTTON", "Page 2", 120, 8, 97, 41},
    {1029, "RRBUTTON", "Page 1", 16, 8, 97, 41},
    {1030, "Edit", "", 8, 152, 1328, 549},
};

} // namespace

COLORREF face(const App& app, int page) {
    // Near the top-left corner, above the caption: a label longer than the button is drawn across its
    // whole width, and how far it reaches depends on the fonts the machine has.
    return pixelAt(app.control(id::pageButton(page)), {6, 6});
}

// Exactly one of the twenty buttons may have the selected colour. A page outside 1 to 20 therefore
// demands that none is marked.
void checkMarked(const App& app, int page) {
    auto marked = [&] {
        for (int k = 1; k <= 20; ++k) {
            if (face(app, k) != (k == page ? kFaceSelected : kFaceNormal)) return false;
        }
        return true;
    };
    // The result is dropped on purpose: on a timeout the loop below reads the buttons again and
    // reports each wrong one by its page number.
    waitUntil(marked);
    for (int k = 1; k <= 20; ++k) {
        CAPTURE(k);
        CHECK(face(app, k) == (k == page ? kFaceSelected : kFaceNormal));
    }
}

void checkShown(const App& app, const std::string& text) {
    HWND area = app.control(id::kTextArea);
    waitUntil([&] { return getText(area) == text; });
    CHECK(getText(area) == text);
}

RECT workArea() {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in first.
    info.cbSize = sizeof info;
    REQUIRE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
    return info.rcWork;
}

void checkCentred(HWND window) {
    const RECT work = workArea();
    RECT r{};
    REQUIRE(GetWindowRect(window, &r));
    INFO("window " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " in work area " << work.left
                   << "," << work.top << "-" << work.right << "," << work.bottom);
    // One pixel of difference is allowed because an odd remainder cannot be halved: a window 1351
    // wide in a work area of 1920 leaves 569, that is 284 and 285.
    CHECK(std::abs((r.left - work.left) - (work.right - r.right)) <= 1);
    CHECK(std::abs((r.top - work.top) - (work.bottom - r.bottom)) <= 1);
}

// Converts design units to pixels, rounding to the nearest and ties to the even number. At 120
// dpi, 2 gives 2.5 and becomes 2, while 6 gives 7.5 and becomes 8. It expects v not to be
// negative, since the remainder would then be negative too and never round.
int scaled(int v, int dpi) {
    const int num = v * dpi;
    const int q = num / 96;
    const int twiceRem = 2 * (num % 96);
    if (twiceRem > 96 || (twiceRem == 96 && (q & 1))) return q + 1;
    return q;
}

// Steps down one dpi at a time until both sides fit; an exact fit counts. For 1350 x 750 in a work
// area of 1280 x 720, starting at 96, the width is still 1294 at 92 and becomes 1280 at 91, so 91
// is returned. The search ends at 48 even if the window is still too large there.
int fittingDpi(int width, int height, const RECT& work, int dpi) {
    while (dpi > 48 && (scaled(width, dpi) > work.right - work.left || scaled(height, dpi) > work.bottom - work.top))
        --dpi;
    return dpi;
}

SIZE outerSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void checkMainLayout(HWND main, int dpi, bool captions) {
    CAPTURE(dpi);
    const SIZE size = outerSize(main);
    CHECK(size.cx == scaled(1350, dpi));
    CHECK(size.cy == scaled(750, dpi));
    for (const MainControl& c : kMainControls) {
        CAPTURE(c.id);
        HWND w = GetDlgItem(main, c.id);
        // Ends the case here, because the checks below all need the handle.
        REQUIRE(w != nullptr);
        CHECK(classOf(w) == c.className);
        if (captions) CHECK(getText(w) == c.caption);
        const RECT cr = rectInParent(w);
        CHECK(cr.left == scaled(c.x, dpi));
        CHECK(cr.top == scaled(c.y, dpi));
        // Width is compared apart from the left edge, since scaling the right edge instead can
        // round differently. At 91 dpi the text area (x 8, width 1328) gives 8 + 1259 = 1267, but
        // its right edge 1336 scales to 1266.
        CHECK(cr.right - cr.left == scaled(c.width, dpi));
        CHECK(cr.bottom - cr.top == scaled(c.height, dpi));
    }
    CHECK(GetDlgItem(main, 1031) == nullptr);
}

void checkInside(HWND window, const RECT& work, const std::string& windowName) {
    INFO(windowName);
    RECT r{};
    REQUIRE(GetWindowRect(window, &r));
    INFO("window " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " in work area " << work.left
                   << "," << work.top << "-" << work.right << "," << work.bottom);
    CHECK(r.left >= work.left);
    CHECK(r.top >= work.top);
    // A RECT's right and bottom lie one past the last pixel, so equality still means inside.
    CHECK(r.right <= work.right);
    CHECK(r.bottom <= work.bottom);
    // Taken in screen coordinates to match what GetWindowRect returns for the controls.
    const RECT client = clientRectOnScreen(window);
    int controls = 0;
    // Walks the direct children only; windows nested inside a control are not visited.
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        ++controls;
        RECT cr{};
        GetWindowRect(c, &cr);
        INFO("control " << GetDlgCtrlID(c) << " (" << classOf(c) << ") at " << cr.left << "," << cr.top << "-"
                        << cr.right << "," << cr.bottom << " in the client area " << client.left << "," << client.top
                        << "-" << client.right << "," << client.bottom);
        CHECK(cr.left >= client.left);
        CHECK(cr.top >= client.top);
        CHECK(cr.right <= client.right);
        CHECK(cr.bottom <= client.bottom);
    }
    // Without this, a window with no visible controls would pass, as the loop would have checked
    // nothing.
    CHECK(controls > 0);
}

} // namespace e2e
