// The toolkit layer: design units, font specs, control set-up, resizing rules, the modal loop.
#include "TestHost.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("design units round to nearest with ties to even") {
    struct Case {
        int v, dpi, px;
    };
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

TEST_CASE("font specs: the short and the 14-field form, and what is not a spec") {
    SUBCASE("short form: points at the vertical DPI and style bits") {
        auto lf = tk::parseFontSpec("Tahoma,11,0", 96);
        REQUIRE(lf);
        CHECK(std::string(lf->lfFaceName) == "Tahoma");
        CHECK(lf->lfHeight == -15);
        CHECK(lf->lfWeight == FW_NORMAL);
        lf = tk::parseFontSpec("Segoe UI,12,15", 120);
        REQUIRE(lf);
        CHECK(std::string(lf->lfFaceName) == "Segoe UI");
        CHECK(lf->lfHeight == -20);
        CHECK(lf->lfWeight == FW_BOLD);
        CHECK((lf->lfItalic && lf->lfUnderline && lf->lfStrikeOut));
    }
    SUBCASE("long form: face, height, weight, italic, underline and strikeout count") {
        const auto lf = tk::parseFontSpec("Tahoma,-13,0,0,0,700,1,0,1,0,3,2,1,34", 120);
        REQUIRE(lf);
        CHECK(lf->lfHeight == -13); // pixels, not scaled
        CHECK(lf->lfWeight == 700);
        CHECK((lf->lfItalic == 1 && lf->lfUnderline == 0 && lf->lfStrikeOut == 1));
    }
    SUBCASE("malformed") {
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
    look.text = tk::SystemColour(COLOR_WINDOWTEXT);
    look.background = tk::RgbColour(0x00FFFF);
    REQUIRE(tk::setupControl(box, look));
    CHECK_FALSE(tk::setupControl(box, look)); // once per control
    host.Show();

    SetFocus(other);
    SendMessageA(box, EM_SETSEL, 0, -1);
    SetFocus(box);
    DWORD start = 0, end = 0;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CHECK(start == end);

    tk::WindowDc dc(box);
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
    anchored.anchor = "FL,FT,FL,FT";
    tk::setupControl(fixedControl, anchored);
    tk::setupControl(growing, tk::ControlLook{});
    tk::addEdgeRule(host.handle(), 2, tk::Edge::Right, tk::Edge::Right);
    tk::addEdgeRule(host.handle(), 2, tk::Edge::Bottom, tk::Edge::Bottom);
    tk::setMinTrackSize(host.handle(), 300, 200);
    host.Show();

    auto rectOf = [&](HWND c) {
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, host.handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT client{};
    GetClientRect(host.handle(), &client);
    const RECT fixedBefore = rectOf(fixedControl);
    const RECT growBefore = rectOf(growing);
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

    ShowWindow(host.handle(), SW_MINIMIZE);
    ShowWindow(host.handle(), SW_RESTORE);
    const RECT restored = rectOf(growing);
    CHECK(EqualRect(&restored, &growAfter));

    MINMAXINFO info{};
    SendMessageA(host.handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    CHECK(info.ptMinTrackSize.x == 300);
    CHECK(info.ptMinTrackSize.y == 200);
}

namespace {

// Puts a closing step behind messages already queued: the modal loop handles them in order.
void PostAppStep(HWND form, WPARAM step) {
    PostMessageA(form, WM_APP, step, 0);
}

} // namespace

TEST_CASE("runFormModal: the owner is disabled while the form runs; closeForm's result comes back") {
    TestHost owner("FORM_TEST_OWNER");
    owner.Show();
    TestHost modal("FORM_TEST_MODAL");
    static BOOL ownerEnabledDuring = TRUE;
    static HWND ownerWindow = nullptr;
    ownerWindow = owner.handle();
    modal.onApp = [](TestHost& self, WPARAM) -> LRESULT {
        ownerEnabledDuring = IsWindowEnabled(ownerWindow);
        tk::closeForm(self.handle(), 42);
        return 0;
    };
    PostAppStep(modal.handle(), 0);
    CHECK(tk::runFormModal(modal, owner.handle(), SW_SHOWNORMAL) == 42);
    CHECK_FALSE(ownerEnabledDuring);
    CHECK(IsWindowEnabled(owner.handle()));
    CHECK(modal.handle() == nullptr);
}

TEST_CASE("a quit message that ends a nested modal loop ends the enclosing loop too") {
    TestHost outer("FORM_TEST_OUTER");
    static TestHost* inner = nullptr;
    static bool innerReturned = false;
    TestHost innerForm("FORM_TEST_INNER");
    inner = &innerForm;
    outer.onApp = [](TestHost& self, WPARAM) -> LRESULT {
        PostQuitMessage(7);
        tk::runFormModal(*inner, self.handle(), SW_SHOWNORMAL);
        innerReturned = true;
        return 0;
    };
    PostAppStep(outer.handle(), 0);
    // Without the quit posted again, the outer loop would wait for a message that never comes.
    SetTimer(outer.handle(), 1, 5000, [](HWND w, UINT, UINT_PTR, DWORD) { DestroyWindow(w); });
    tk::runFormModal(outer, nullptr, SW_SHOWNORMAL);
    CHECK(innerReturned);
    CHECK(outer.handle() != nullptr); // ended by the quit, not by the safety timer
    KillTimer(outer.handle(), 1);
}

TEST_CASE("in a multi-line text box Tab moves the focus and Escape is swallowed") {
    TestHost host;
    HWND text = tk::addControl("Edit", host.handle(), 1, "", 10, 10, 200, 100,
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 0);
    HWND next = tk::addControl("Edit", host.handle(), 2, "", 10, 120, 200, 24, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0);
    tk::setupControl(text, tk::ControlLook{});
    tk::setupControl(next, tk::ControlLook{});
    static HWND focusAfterTab = nullptr;
    static HWND focusAfterShiftTab = nullptr;
    host.onApp = [](TestHost& self, WPARAM step) -> LRESULT {
        if (step == 0) focusAfterTab = GetFocus();
        if (step == 1) focusAfterShiftTab = GetFocus();
        if (step == 2) tk::closeForm(self.handle(), 1);
        return 0;
    };
    host.Show();
    tk::focusControl(text);
    PostMessageA(text, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(text, WM_KEYDOWN, VK_TAB, 1);
    PostAppStep(host.handle(), 0);
    PostMessageA(next, WM_KEYDOWN, VK_TAB, 1); // a single-line box leaves Tab to the dialog manager
    PostAppStep(host.handle(), 1);
    PostAppStep(host.handle(), 2);
    // The form is only closed by step 2: Escape must not have closed it before.
    CHECK(tk::runFormModal(host, nullptr, SW_SHOWNORMAL) == 1);
    CHECK(focusAfterTab == next);
    CHECK(focusAfterShiftTab == text);
}

TEST_CASE("the clipboard receives the text as CF_TEXT") {
    REQUIRE(tk::putClipboardText("found: needle\r\nline 2"));
    REQUIRE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    REQUIRE(data);
    std::string got(static_cast<const char*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    CHECK(got == "found: needle\r\nline 2");
}
