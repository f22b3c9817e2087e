// The toolkit layer: design units, font specs, control set-up, resizing rules, the modal loop.
#include "TestHost.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

// Exercises the tk layer against real windows: pure arithmetic first (design units, layout DPI,
// font specs), then controls and forms on a live desktop, and last the modal loop and the
// clipboard. Window tests make a host form, add controls, set them up and show the form, then
// compare what Windows itself reports (rectangles, brushes, styles, fonts) with the expected
// values. Modal tests cannot act while runFormModal blocks, so they post WM_APP steps beforehand
// and the form's onApp handler carries them out from inside the loop. Those handlers capture
// nothing and share state with the test through statics or g_trial. The order of posting is
// therefore the order of the scenario.
TEST_CASE("design units round to nearest with ties to even") {
    struct Case {
        int v, dpi, px;
    };
    // Units are pixels at 96 DPI, so px is v * dpi / 96. The ties tell the rounding rules apart:
    // 1350 at 120 gives 1687.5 and goes up to 1688, while 3 at 144 gives 4.5 and goes down to 4,
    // the even neighbour. Minus 3 mirrors that with -4.
    const Case cases[] = {
        {1350, 96, 1350}, {1350, 120, 1688}, {750, 120, 938}, {41, 120, 51}, {97, 120, 121},
        {1, 144, 2},      {3, 144, 4},       {5, 144, 8},     {-3, 144, -4}, {0, 120, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.v);
        CAPTURE(c.dpi);
        CHECK(tk::scaleDesign(c.v, c.dpi) == c.px);
    }
}

TEST_CASE("the layout DPI: the screen's where the window fits, else the largest at which it fits") {
    struct Case {
        int width, height, roomWidth, roomHeight, dpi, fitting;
    };
    // In the 1280 by 720 row, 91 DPI makes 1350 units 1279.7, rounded to 1280, which just fits; 92
    // would give 1294. In the 1280 by 680 row the height decides instead: 750 units are 680 pixels
    // at 87 DPI but 688 at 88. The screen's DPI is an upper limit, so a window with room to spare
    // is not enlarged.
    const Case cases[] = {
        {1350, 750, 1920, 1200, 96, 96}, {1350, 750, 1920, 1080, 120, 120}, {1350, 750, 1350, 750, 96, 96},
        {1350, 750, 1280, 720, 96, 91},  {1350, 750, 1280, 680, 96, 87},    {1350, 750, 1366, 728, 96, 93},
        {1350, 750, 1366, 728, 120, 93}, {1350, 750, 1240, 1024, 96, 88},   {945, 517, 1280, 680, 120, 120},
        {764, 552, 1280, 680, 120, 118}, {1350, 750, 100, 100, 96, 48},     {1350, 750, 1349, 2000, 96, 95},
    };
    for (const Case& c : cases) {
        CAPTURE(c.roomWidth);
        CAPTURE(c.roomHeight);
        CAPTURE(c.dpi);
        const int d = tk::fittingDpi(c.width, c.height, c.roomWidth, c.roomHeight, c.dpi);
        CHECK(d == c.fitting);
        // At the lower limit the window may still be too large: with room for 100 by 100 the
        // answer is 48, where 1350 units still take 675 pixels. The fit can be demanded only above
        // that limit.
        if (d > tk::kSmallestLayoutDpi) {
            CHECK(tk::scaleDesign(c.width, d) <= c.roomWidth);
            CHECK(tk::scaleDesign(c.height, d) <= c.roomHeight);
        }
    }
}

TEST_CASE("font specs: the short and the 14-field form, and what is not a spec") {
    SUBCASE("short form: points at the vertical DPI and style bits") {
        auto lf = tk::parseFontSpec("Tahoma,11,0", 96);
        REQUIRE(lf);
        CHECK(std::wstring(lf->lfFaceName) == L"Tahoma");
        // 11 points at 96 DPI are 11 * 96 / 72 = 14.67, rounded to 15. The negative sign asks GDI
        // for a character height rather than a cell height.
        CHECK(lf->lfHeight == -15);
        CHECK(lf->lfWeight == FW_NORMAL);
        // Style 15 has the four low bits set, and the checks below expect bold, italic, underline
        // and strikeout together. The height is 12 * 120 / 72 = 20 exactly.
        lf = tk::parseFontSpec("Segoe UI,12,15", 120);
        REQUIRE(lf);
        CHECK(std::wstring(lf->lfFaceName) == L"Segoe UI");
        CHECK(lf->lfHeight == -20);
        CHECK(lf->lfWeight == FW_BOLD);
        CHECK((lf->lfItalic && lf->lfUnderline && lf->lfStrikeOut));
    }
    SUBCASE("long form: face, height, weight, italic, underline and strikeout count") {
        // The sixth field comes back as the weight and the seventh to ninth as italic, underline
        // and strikeout. Their values 1, 0, 1 differ between neighbours, so a parser that is off
        // by one field fails here.
        const auto lf = tk::parseFontSpec("Tahoma,-13,0,0,0,700,1,0,1,0,3,2,1,34", 120);
        REQUIRE(lf);
        CHECK(lf->lfHeight == -13); // pixels, not scaled
        CHECK(lf->lfWeight == 700);
        CHECK((lf->lfItalic == 1 && lf->lfUnderline == 0 && lf->lfStrikeOut == 1));
    }
    SUBCASE("a window laid out below the screen's DPI scales both forms by the same factor") {
        // The factor applies to the unrounded size: 11 * 96 / 72 * 91 / 96 = 13.9, hence 14. Equal
        // numbers in the scale, as in the next call, leave the plain 18.33, hence 18.
        auto lf = tk::parseFontSpec("Tahoma,11,0", 96, tk::FontScale{91, 96});
        REQUIRE(lf);
        CHECK(lf->lfHeight == -14);
        lf = tk::parseFontSpec("Tahoma,11,0", 120, tk::FontScale{120, 120});
        REQUIRE(lf);
        CHECK(lf->lfHeight == -18);
        // The long form's pixel height is left alone by the DPI but not by the window's factor: 13
        // * 91 / 96 = 12.3, hence 12.
        lf = tk::parseFontSpec("Tahoma,-13,0,0,0,400,0,0,0,0,3,2,1,34", 96, tk::FontScale{91, 96});
        REQUIRE(lf);
        CHECK(lf->lfHeight == -12);
    }
    SUBCASE("malformed") {
        // The rows cover an empty spec, too few fields, a size that is no number, an empty face
        // name, and field counts of 4 and 13, which lie between or just short of the two accepted
        // forms of 3 and 14.
        for (const char* spec : {"", "Tahoma", "Tahoma,11", "Tahoma,x,0", ",11,0", "Tahoma,11,0,0",
                                 "Tahoma,-13,0,0,0,400,0,0,0,0,3,2,1"}) {
            CAPTURE(spec);
            CHECK_FALSE(tk::parseFontSpec(spec, 96));
        }
    }
}

TEST_CASE("a text box set up by the toolkit: its colours, and no selection on getting the focus") {
    TestHost host;
    HWND box = tk::addControl("Edit", host.handle(), 1, "some text", 10, 10, 200, 24,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    HWND other = tk::addControl("Edit", host.handle(), 2, "", 10, 40, 200, 24, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0);
    REQUIRE(box);
    tk::ControlLook look;
    look.font = "Tahoma,11,0";
    look.coloursOn = true;
    look.text = tk::systemColour(COLOR_WINDOWTEXT);
    look.background = tk::rgbColour(0x00FFFF);
    REQUIRE(tk::setupControl(box, look));
    CHECK_FALSE(tk::setupControl(box, look)); // once per control
    host.show();

    // The focus has to start elsewhere: SetFocus on a window that already has it sends no
    // WM_SETFOCUS, and the handling under test would not run. The whole text is then selected, so
    // that an empty selection afterwards can only come from gaining the focus.
    SetFocus(other);
    SendMessageA(box, EM_SETSEL, 0, -1);
    SetFocus(box);
    DWORD start = 0, end = 0;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CHECK(start == end);

    platform::WindowDc dc(box);
    // The parent answers WM_CTLCOLOREDIT in two ways: it returns the brush for the background and
    // sets the text and background colours in the DC it was handed. Sending the message by hand,
    // with a DC the test keeps, lets both be inspected.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        host.handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(box)));
    LOGBRUSH lb{};
    REQUIRE(GetObjectA(brush, sizeof lb, &lb) == sizeof lb);
    CHECK(lb.lbColor == 0x00FFFF);
    CHECK(GetBkColor(dc.get()) == 0x00FFFF);
    CHECK(GetTextColor(dc.get()) == GetSysColor(COLOR_WINDOWTEXT));

    EnableWindow(box, FALSE);
    brush = reinterpret_cast<HBRUSH>(SendMessageA(host.handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()),
                                                  reinterpret_cast<LPARAM>(box)));
    // Handles can be compared directly because GetSysColorBrush returns the system's own cached
    // brush. A disabled box must show the button face even though its look names a background
    // colour.
    CHECK(brush == GetSysColorBrush(COLOR_BTNFACE));
    // A control without colours gets the default processing.
    CHECK(SendMessageA(host.handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()),
                       reinterpret_cast<LPARAM>(other)) != reinterpret_cast<LRESULT>(brush));
}

TEST_CASE("resizing: anchored controls stay, edge rules keep the gaps to the right and bottom edges") {
    TestHost host;
    HWND fixedControl = tk::addControl("Static", host.handle(), 1, "fixed", 10, 10, 50, 20, WS_CHILD | WS_VISIBLE, 0);
    HWND growing = tk::addControl("Edit", host.handle(), 2, "", 10, 40, 200, 100, WS_CHILD | WS_VISIBLE, 0);
    tk::ControlLook anchored;
    // The anchor string ties the first control's sides to the form's left and top, so it must not
    // move. The second control gets a default look, and its behaviour comes from the two edge
    // rules, which address it by its id, 2.
    anchored.anchor = "FL,FT,FL,FT";
    tk::setupControl(fixedControl, anchored);
    tk::setupControl(growing, tk::ControlLook{});
    tk::addEdgeRule(host.handle(), 2, tk::Edge::Right, tk::Edge::Right);
    tk::addEdgeRule(host.handle(), 2, tk::Edge::Bottom, tk::Edge::Bottom);
    tk::setMinTrackSize(host.handle(), 300, 200);
    host.show();

    auto rectOf = [&](HWND c) {
        RECT r{};
        GetWindowRect(c, &r);
        // A RECT is passed as two points, which is why the count is 2. Without the mapping the
        // rectangles would be in screen coordinates and could not be compared with the client
        // area.
        MapWindowPoints(nullptr, host.handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT client{};
    GetClientRect(host.handle(), &client);
    const RECT fixedBefore = rectOf(fixedControl);
    const RECT growBefore = rectOf(growing);
    // The gaps are measured after the form is shown rather than computed from the numbers above,
    // so the test holds at whatever DPI the controls were laid out.
    const LONG gapRight = client.right - growBefore.right, gapBottom = client.bottom - growBefore.bottom;

    RECT outer{};
    GetWindowRect(host.handle(), &outer);
    SetWindowPos(host.handle(), nullptr, 0, 0, outer.right - outer.left + 120, outer.bottom - outer.top + 80,
                 SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(host.handle(), &client);
    const RECT growAfter = rectOf(growing);
    CHECK(client.right - growAfter.right == gapRight);
    CHECK(client.bottom - growAfter.bottom == gapBottom);
    CHECK(growAfter.left == growBefore.left);
    CHECK(growAfter.top == growBefore.top);
    const RECT fixedAfter = rectOf(fixedControl);
    CHECK(EqualRect(&fixedAfter, &fixedBefore));

    // Minimising shrinks the client area to nothing. If the rules were applied to that size, or
    // the changes added up, the control would come back with a different rectangle.
    ShowWindow(host.handle(), SW_MINIMIZE);
    ShowWindow(host.handle(), SW_RESTORE);
    const RECT restored = rectOf(growing);
    CHECK(EqualRect(&restored, &growAfter));

    MINMAXINFO info{};
    SendMessageA(host.handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The minimum is expected back exactly as given, in pixels, with no scaling by the DPI.
    CHECK(info.ptMinTrackSize.x == 300);
    CHECK(info.ptMinTrackSize.y == 200);
}

TEST_CASE("a form too large for the work area is made at the DPI at which it fits, controls and fonts alike") {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    REQUIRE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    const LONG workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    // Half as wide again as the work area, in pixels at 96 DPI, and half as high.
    const SIZE design{workWidth * 3 / 2, workHeight / 2};
    const int dpi = tk::fittingDpi(design.cx, design.cy, workWidth, workHeight, tk::screenDpiX());
    // The rest proves nothing unless the form really has to shrink. At 96 DPI the width is 1.5
    // times the work area, so the fitting DPI comes out near 96 / 1.5 = 64; the height is small
    // enough to play no part.
    REQUIRE(dpi < tk::screenDpiX());
    tk::Form host;
    tk::FormParams params;
    params.className = "FORM_TEST_LARGE";
    params.width = design.cx;
    params.height = design.cy;
    params.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
    params.centred = true;
    REQUIRE(tk::createForm(host, params));
    // From here on the controls are placed in design units, and the checks below expect them to
    // follow the form's own DPI, not the screen's. The form must therefore exist, with its DPI
    // settled, before a control is added.
    HWND box = tk::addControl("Edit", host.handle(), 1, "text", 100, 60, 300, 40, WS_CHILD | WS_VISIBLE, 0);
    REQUIRE(box);
    tk::ControlLook look;
    look.font = "Tahoma,11,0";
    REQUIRE(tk::setupControl(box, look));
    tk::setMinTrackSize(host.handle(), 1000, 700);

    RECT outer{};
    GetWindowRect(host.handle(), &outer);
    CHECK(outer.right - outer.left == tk::scaleDesign(design.cx, dpi));
    CHECK(outer.bottom - outer.top == tk::scaleDesign(design.cy, dpi));
    CHECK(outer.left >= work.left);
    CHECK(outer.top >= work.top);
    CHECK(outer.right <= work.right);
    CHECK(outer.bottom <= work.bottom);

    RECT r{};
    GetWindowRect(box, &r);
    MapWindowPoints(nullptr, host.handle(), reinterpret_cast<POINT*>(&r), 2);
    CHECK(r.left == tk::scaleDesign(100, dpi));
    CHECK(r.top == tk::scaleDesign(60, dpi));
    CHECK(r.right - r.left == tk::scaleDesign(300, dpi));
    CHECK(r.bottom - r.top == tk::scaleDesign(40, dpi));

    LOGFONTW font{};
    REQUIRE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)), sizeof font, &font));
    // 11 points at the vertical DPI, reduced by the form's DPI over the screen's horizontal DPI.
    // MulDiv multiplies before it divides, so there is a single rounding: with 64 on a 96 DPI
    // screen, 11 * 64 * 96 / (72 * 96) = 9.8, hence -10.
    CHECK(font.lfHeight == -MulDiv(11 * dpi, tk::screenDpiY(), 72 * tk::screenDpiX()));

    // The minimum size gives way to the size the form was made at.
    MINMAXINFO info{};
    SendMessageA(host.handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // On a work area of 1920 by 1040 the form is made 1920 by 347, so the minimum becomes 1000 by
    // 347: the width keeps the value asked for and the height is cut to the form's own.
    CHECK(info.ptMinTrackSize.x == std::min<LONG>(1000, outer.right - outer.left));
    CHECK(info.ptMinTrackSize.y == std::min<LONG>(700, outer.bottom - outer.top));

    // A display change that leaves the work area as it was moves nothing.
    SendMessageA(host.handle(), WM_DISPLAYCHANGE, 24,
                 MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    RECT after{};
    GetWindowRect(host.handle(), &after);
    CHECK(EqualRect(&after, &outer));
    CHECK(reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)) != nullptr);
}

TEST_CASE("a form's window takes the 32 by 32 and 16 by 16 icons of its class") {
    TestHost host("FORM_TEST_ICONS");
    auto sizeOf = [](HICON icon) {
        ICONINFO info{};
        // A missing icon yields 0 by 0, so the size checks fail with a readable value.
        if (!icon || !GetIconInfo(icon, &info)) return SIZE{0, 0};
        BITMAP colour{};
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
        // GetIconInfo hands out copies of the bitmaps, and the caller owns them. They are deleted
        // after their size has been read.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        return SIZE{colour.bmWidth, colour.bmHeight};
    };
    const SIZE large = sizeOf(reinterpret_cast<HICON>(GetClassLongPtrA(host.handle(), GCLP_HICON)));
    const SIZE small = sizeOf(reinterpret_cast<HICON>(GetClassLongPtrA(host.handle(), GCLP_HICONSM)));
    CHECK(large.cx == 32);
    CHECK(large.cy == 32);
    CHECK(small.cx == 16);
    CHECK(small.cy == 16);
}

TEST_CASE("a control table made on a hidden form and on a shown one: the rows' visibility and set-up") {
    // The last number in the Edit row is its text limit, read back below as 500. The third row
    // lacks WS_VISIBLE and must stay hidden in both passes, so a set-up that shows all rows at the
    // end would be caught.
    static constexpr tk::ControlSpec kTable[] = {
        {11, tk::ControlKind::RoundButton, "round", 10, 10, 80, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, {}},
        {12, tk::ControlKind::Edit, "", 10, 50, 200, 60, WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, {}, 0, 0, 500},
        {13, tk::ControlKind::Static, "kept hidden", 10, 120, 100, 20, WS_CHILD, 0, {}},
    };
    for (const bool shownFirst : {false, true}) {
        CAPTURE(shownFirst);
        // Each pass has its own window class name, so the two forms do not depend on one class
        // registration.
        TestHost host(shownFirst ? "FORM_TEST_TABLE_SHOWN" : "FORM_TEST_TABLE_HIDDEN");
        if (shownFirst) host.show();
        REQUIRE(tk::createControls(host.handle(), kTable));
        if (!shownFirst) host.show();
        for (const tk::ControlSpec& row : kTable) {
            CAPTURE(row.id);
            HWND control = GetDlgItem(host.handle(), row.id);
            REQUIRE(control);
            const bool wanted = (row.style & WS_VISIBLE) != 0;
            // The style bit belongs to the control alone, while IsWindowVisible also needs its
            // parents to be visible. Both can be compared with the row only because the form is
            // shown by now in either pass.
            CHECK(((GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) != 0) == wanted);
            CHECK((IsWindowVisible(control) != FALSE) == wanted);
        }
        HWND edit = GetDlgItem(host.handle(), 12);
        CHECK(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0) == 500);
        // The form finds the controls made hidden where they are shown.
        CHECK(ChildWindowFromPointEx(host.handle(), POINT{tk::scaleX(20), tk::scaleY(20)}, CWP_SKIPINVISIBLE) ==
              GetDlgItem(host.handle(), 11));
    }
}

namespace {

// Puts a closing step behind messages already queued: the modal loop handles them in order.
void postAppStep(HWND form, WPARAM step) {
    PostMessageA(form, WM_APP, step, 0);
}

} // namespace

TEST_CASE("runFormModal: the owner is disabled while the form runs; closeForm's result comes back") {
    TestHost owner("FORM_TEST_OWNER");
    owner.show();
    TestHost modal("FORM_TEST_MODAL");
    // Starts as TRUE so that the check below fails if the handler never runs.
    static BOOL ownerEnabledDuring = TRUE;
    static HWND ownerWindow = nullptr;
    ownerWindow = owner.handle();
    modal.onApp = [](TestHost& self, WPARAM) -> LRESULT {
        ownerEnabledDuring = IsWindowEnabled(ownerWindow);
        tk::closeForm(self.handle(), 42);
        return 0;
    };
    // Posted before the loop starts, since runFormModal does not return until the form closes. The
    // message waits in the queue and is handled once the owner has been disabled.
    postAppStep(modal.handle(), 0);
    CHECK(tk::runFormModal(modal, owner.handle(), SW_SHOWNORMAL) == 42);
    CHECK_FALSE(ownerEnabledDuring);
    CHECK(IsWindowEnabled(owner.handle()));
    // The form object outlives its window: after the loop the handle has been reset to null.
    CHECK(modal.handle() == nullptr);
}

TEST_CASE("a quit message that ends a nested modal loop ends the enclosing loop too") {
    TestHost outer("FORM_TEST_OUTER");
    static TestHost* inner = nullptr;
    static bool innerReturned = false;
    TestHost innerForm("FORM_TEST_INNER");
    inner = &innerForm;
    outer.onApp = [](TestHost& self, WPARAM) -> LRESULT {
        // The quit is posted before the inner loop starts, so that loop is the one to take it from
        // the queue. Retrieving WM_QUIT removes it, and the outer loop can end only if the inner
        // one passes it on.
        PostQuitMessage(7);
        tk::runFormModal(*inner, self.handle(), SW_SHOWNORMAL);
        innerReturned = true;
        return 0;
    };
    postAppStep(outer.handle(), 0);
    // Without the quit posted again, the outer loop would wait for a message that never comes.
    SetTimer(outer.handle(), 1, 5000, [](HWND w, UINT, UINT_PTR, DWORD) { DestroyWindow(w); });
    tk::runFormModal(outer, nullptr, SW_SHOWNORMAL);
    CHECK(innerReturned);
    CHECK(outer.handle() != nullptr); // ended by the quit, not by the safety timer
    KillTimer(outer.handle(), 1);
}

namespace {

// The multi-line box under test between two single-line boxes, and what the key steps saw.
struct KeyTrial {
    HWND before = nullptr;
    HWND text = nullptr;
    HWND after = nullptr;
    std::vector<int> focusSeen; // ids of the focused control
    std::string textAtClose;
};
// Lets keyStepHandler reach the trial of the current pass. It points to a local of the test and is
// valid only while that pass runs.
KeyTrial* g_trial = nullptr;

// The steps travel in the wParam of WM_APP, which is why the enumeration has that type.
enum KeyStep : WPARAM { KRefocus, KShiftDown, KShiftUp, KNoteFocus, KAsk, KAnswer, KClose };

// Posted key messages carry no key state: Shift is set in the thread's state around the Tab.
void setShift(bool down) {
    BYTE keys[256] = {};
    // The present state is read first so that only the Shift entries change. The high bit, 0x80,
    // marks a key as down.
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Escape, Tab and Shift+Tab pressed in the multi-line box, each handled by whatever loop runs then.
void queueEditKeys(HWND host) {
    HWND text = g_trial->text;
    // Each half starts from the multi-line box, so the two results are independent: Tab should
    // lead to control 3 and, after the focus is put back, Shift+Tab to control 1. The focus is
    // noted by a posted step because the key messages are handled only later, in queue order.
    postAppStep(host, KRefocus);
    PostMessageA(text, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(text, WM_KEYDOWN, VK_TAB, 1);
    postAppStep(host, KNoteFocus);
    postAppStep(host, KRefocus);
    postAppStep(host, KShiftDown);
    PostMessageA(text, WM_KEYDOWN, VK_TAB, 1);
    postAppStep(host, KShiftUp);
    postAppStep(host, KNoteFocus);
}

constexpr const char* kQuestionCaption = "toolkit question";

LRESULT keyStepHandler(TestHost& self, WPARAM step) {
    switch (step) {
    case KRefocus: SetFocus(g_trial->text); break;
    case KShiftDown: setShift(true); break;
    case KShiftUp: setShift(false); break;
    case KNoteFocus: g_trial->focusSeen.push_back(GetDlgCtrlID(GetFocus())); break;
    case KAsk:
        // A Yes/No question without owner runs its own loop while the form stays enabled: the keys
        // queued behind it reach the box through that loop, not through runFormModal's.
        queueEditKeys(self.handle());
        // Queued behind the keys, so the question is still open, with its loop running, while they
        // are handled. The step must be posted before MessageBoxA, which blocks until it is
        // answered.
        postAppStep(self.handle(), KAnswer);
        MessageBoxA(nullptr, "Go on?", kQuestionCaption, MB_YESNO);
        // Posted only after the question has returned, so the form is closed from runFormModal's
        // loop and not from inside the message box.
        postAppStep(self.handle(), KClose);
        break;
    case KAnswer:
        // #32770 is the window class of system dialogs, message boxes included. The command is
        // posted as if No had been pressed, which ends the question's loop.
        if (HWND box = FindWindowA("#32770", kQuestionCaption)) PostMessageA(box, WM_COMMAND, IDNO, 0);
        break;
    case KClose:
        // The text is read before closeForm, as the controls go away with the form's window.
        g_trial->textAtClose = tk::getControlText(g_trial->text);
        tk::closeForm(self.handle(), 1);
        break;
    default: break;
    }
    return 0;
}

} // namespace

TEST_CASE("in a multi-line text box Escape is swallowed and Tab, Shift+Tab move the focus, whichever loop runs") {
    for (bool duringQuestion : {false, true}) {
        CAPTURE(duringQuestion);
        TestHost host;
        KeyTrial trial;
        g_trial = &trial;
        constexpr DWORD kStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        // Tab follows the order in which the controls are created, so the box under test has to be
        // made between the other two.
        trial.before = tk::addControl("Edit", host.handle(), 1, "", 10, 10, 200, 24, kStop, 0);
        trial.text =
            tk::addControl("Edit", host.handle(), 2, "", 10, 40, 200, 100, kStop | ES_MULTILINE | ES_WANTRETURN, 0);
        trial.after = tk::addControl("Edit", host.handle(), 3, "", 10, 150, 200, 24, kStop, 0);
        for (HWND c : {trial.before, trial.text, trial.after})
            REQUIRE(tk::setupControl(c, tk::ControlLook{}));
        host.onApp = keyStepHandler;
        host.show();
        tk::focusControl(trial.text);
        // A character typed through the form's dialog manager first: from then on an edit control
        // acts on Escape and Tab as a dialog's control would (closing the form, sending WM_NEXTDLGCTL).
        PostMessageA(trial.text, WM_CHAR, 'x', 1);
        if (duringQuestion)
            postAppStep(host.handle(), KAsk);
        else {
            queueEditKeys(host.handle());
            postAppStep(host.handle(), KClose);
        }
        // Only the last step closes the form: an Escape that closed it would end the loop with 0.
        CHECK(tk::runFormModal(host, nullptr, SW_SHOWNORMAL) == 1);
        CHECK(trial.focusSeen == std::vector<int>{3, 1}); // after Tab, after Shift+Tab
        CHECK(trial.textAtClose == "x");                  // no tab character typed
        // Shift is released and the pointer cleared at the end of each pass, so that neither the
        // thread's key state nor a pointer to an expired trial is carried into the next.
        setShift(false);
        g_trial = nullptr;
    }
}

namespace {

// A form whose own handling throws on one message, as an operation that runs out of memory would.
class ThrowingForm final : public tk::Form {
public:
    // The form is created in the body of the constructor, after m_throwOn is set. At that point
    // virtual calls already reach this class's handleMessage, so messages sent during creation,
    // WM_CREATE among them, can throw.
    explicit ThrowingForm(UINT throwOn) : m_throwOn(throwOn) {
        tk::FormParams p;
        p.className = "FORM_TEST_THROWING";
        p.title = "throwing";
        p.width = 200;
        p.height = 100;
        p.style = WS_POPUP | WS_CAPTION;
        p.background = GetSysColorBrush(COLOR_BTNFACE);
        tk::createForm(*this, p);
    }

protected:
    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == m_throwOn) throw std::bad_alloc();
        return formDefault(msg, wParam, lParam);
    }

private:
    UINT m_throwOn;
};

} // namespace

TEST_CASE("a form whose handling throws: a close request keeps the window, a creation fails") {
    ThrowingForm closing(WM_CLOSE);
    HWND w = closing.handle();
    REQUIRE(w);
    // Default processing would destroy the window without the form's own close handling.
    SendMessageA(w, WM_CLOSE, 0, 0);
    CHECK(IsWindow(w));
    CHECK(closing.handle() == w);

    // The exception arrives while the window is still being created. The creation has to be
    // reported as failed and leave no handle behind, and the constructor itself must not throw.
    ThrowingForm creating(WM_CREATE);
    CHECK(creating.handle() == nullptr);
}

TEST_CASE("the clipboard receives the text as CF_TEXT") {
    REQUIRE(tk::putClipboardText("found: needle\r\nline 2"));
    REQUIRE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    REQUIRE(data);
    // The clipboard owns the memory, so the text is copied out before CloseClipboard, and the
    // handle is unlocked but not freed. The copy stops at the terminating zero that CF_TEXT data
    // carries.
    std::string got(static_cast<const char*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    CHECK(got == "found: needle\r\nline 2");
}
