// The rounded button as a user meets it: clicks by pointer and keyboard, its looks, its repaint rules.
#include "TestHost.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sends window messages straight to real buttons on a shown host form and reads the outcome back:
// clicks from the host's WM_COMMAND counter, the look from RRBM_GETVISUALSTATE and from pixels.
// Every case works on fixtures of its own, so no click count or half-finished press carries over.
// Sent messages have been handled when the call returns; the queue is pumped only while a fixture
// is built and when the system colour changes, so a pixel read right after a message also tests
// that the button repainted at once.
constexpr int kId = 1000;
constexpr int kW = 100;
constexpr int kH = 40;

struct ButtonFixture {
    // Declared before the handles because the constructor needs the host's window as the parent of
    // both buttons.
    TestHost host;
    HWND button = nullptr;
    HWND other = nullptr; // a second button to take the focus away

    explicit ButtonFixture(COLORREF face = 0xC8C8C8) {
        button = CREATERRBUTTON(host.handle(), kId, "Go", 10, 10, kW, kH, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0);
        other =
            CREATERRBUTTON(host.handle(), kId + 1, "Other", 10, 60, kW, kH, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0);
        REQUIRE(button);
        REQUIRE(other);
        tk::ControlLook look;
        look.font = "Tahoma,11,0";
        look.anchor = "FL,FT,FL,FT";
        tk::setupControl(button, look);
        tk::setPushButtonLook(button, face);
        tk::setPushButtonLook(other, face);
        host.show();
        // The button starts with the focus, which the focus mark and the Space cases build on. It
        // is set after the host is shown, since activating a window can move the focus.
        SetFocus(button);
        pump();
    }

    int clicks() { return host.clicks[kId]; }
    // As the cases read it: 0 is idle, 1 hot, 2 pressed.
    int visual() const { return static_cast<int>(SendMessageA(button, RRBM_GETVISUALSTATE, 0, 0)); }
    // Reads what is already drawn and causes no paint, so an outdated pixel shows that no repaint
    // took place.
    COLORREF pixel(int x, int y) const {
        platform::WindowDc dc(button);
        return GetPixel(dc.get(), x, y);
    }
    void send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { SendMessageA(button, msg, wParam, lParam); }
    // A move carries no MK_LBUTTON even in the middle of a press, so the drag cases cannot pass on
    // wParam alone. The WORD casts let a negative coordinate through: -5 is packed as 0xFFFB and
    // reads as -5 again when taken as signed.
    void mouse(UINT msg, int x, int y) const {
        send(msg, msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
};

// The focus colour is the system face less 0x101010 on the packed value.
COLORREF focusColour() {
    // The subtraction runs across the channels: 0xC8C8C8 gives 0xB8B8B8, but a channel below 0x10
    // borrows from the next one. The mask drops what a borrow leaves above 24 bits.
    return (GetSysColor(COLOR_BTNFACE) - 0x101010) & 0xFFFFFF;
}

// Changes the system button face for the test's duration; the prefix's colours come back on every exit.
class SystemFaceChange {
public:
    explicit SystemFaceChange(COLORREF face) : m_old(GetSysColor(COLOR_BTNFACE)) { set(face); }
    SystemFaceChange(const SystemFaceChange&) = delete;
    SystemFaceChange& operator=(const SystemFaceChange&) = delete;
    ~SystemFaceChange() { set(m_old); }

private:
    // SetSysColors reaches beyond this process, which is why the destructor must put the old
    // colour back. The pump handles the messages and paints the change has queued.
    static void set(COLORREF face) {
        const INT element = COLOR_BTNFACE;
        SetSysColors(1, &element, &face);
        pump();
    }
    COLORREF m_old;
};

} // namespace

TEST_CASE("a mouse press reports a click only when it is released over the button") {
    struct Step {
        UINT msg;
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    };
    // Coordinates are relative to the button, which is 100 wide and 40 high: x = 150 and x = -5
    // lie outside it, y = 20 is half-way down.
    const Case cases[] = {
        {"press and release inside", {{WM_LBUTTONDOWN, 50, 20}, {WM_LBUTTONUP, 50, 20}}, 1},
        {"released outside", {{WM_LBUTTONDOWN, 50, 20}, {WM_MOUSEMOVE, 150, 20}, {WM_LBUTTONUP, 150, 20}}, 0},
        {"out and back in before the release",
         {{WM_LBUTTONDOWN, 50, 20}, {WM_MOUSEMOVE, 150, 20}, {WM_MOUSEMOVE, 40, 20}, {WM_LBUTTONUP, 40, 20}},
         1},
        {"a double-click is two clicks",
         {{WM_LBUTTONDOWN, 50, 20}, {WM_LBUTTONUP, 50, 20}, {WM_LBUTTONDBLCLK, 50, 20}, {WM_LBUTTONUP, 50, 20}},
         2},
        {"a press outside the client area", {{WM_LBUTTONDOWN, -5, 20}, {WM_LBUTTONUP, 50, 20}}, 0},
        {"a release with no press", {{WM_LBUTTONUP, 50, 20}}, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new button for each row, so that a row's clicks are counted from 0.
        ButtonFixture f;
        for (const Step& s : c.steps)
            f.mouse(s.msg, s.x, s.y);
        CHECK(f.clicks() == c.clicks);
        // Holds for the release outside too: a capture left behind would keep sending the mouse to
        // this button.
        CHECK(GetCapture() != f.button);
    }
}

TEST_CASE("moving back over a pressed button shows it pressed again") {
    ButtonFixture f;
    f.mouse(WM_LBUTTONDOWN, 50, 20);
    CHECK(f.visual() == 2);
    f.mouse(WM_MOUSEMOVE, 150, 20);
    // The look goes back to 0 but the press is still alive, or the move back could not show 2
    // again.
    CHECK(f.visual() == 0);
    f.mouse(WM_MOUSEMOVE, 50, 20);
    CHECK(f.visual() == 2);
    f.mouse(WM_LBUTTONUP, 50, 20);
    CHECK(f.visual() == 1); // hot: the pointer is still over it
}

TEST_CASE("the keyboard clicks with Enter at once and with Space on its release") {
    SUBCASE("each Enter key-down, repeats included, is a click without a pressed look") {
        ButtonFixture f;
        for (int i = 0; i < 3; ++i) {
            // Bit 30 of lParam says that the key was already down, so the second and third
            // messages are auto-repeats.
            f.send(WM_KEYDOWN, VK_RETURN, i == 0 ? 1 : 0x40000001);
            CHECK(f.visual() == 0);
        }
        CHECK(f.clicks() == 3);
    }
    SUBCASE("holding Space gives one click, on the release") {
        ButtonFixture f;
        f.send(WM_KEYDOWN, VK_SPACE, 1);
        f.send(WM_KEYDOWN, VK_SPACE, 0x40000001);
        // The repeated key-down neither clicks nor ends the press.
        CHECK(f.visual() == 2);
        CHECK(f.clicks() == 0);
        // Bits 30 and 31 together mark the release of a key that was down.
        f.send(WM_KEYUP, VK_SPACE, 0xC0000001);
        CHECK(f.clicks() == 1);
    }
    SUBCASE("during a Space press the release of any key completes the click, Enter does nothing") {
        ButtonFixture f;
        f.send(WM_KEYDOWN, VK_SPACE, 1);
        f.send(WM_KEYDOWN, VK_RETURN, 1);
        f.send(WM_KEYUP, 'A', 0xC0000001);
        // Exactly 1 settles both halves: a click from Enter would make it 2, an ignored release of
        // A would leave it at 0.
        CHECK(f.clicks() == 1);
    }
    SUBCASE("a focus change before the release cancels the Space press") {
        ButtonFixture f;
        f.send(WM_KEYDOWN, VK_SPACE, 1);
        SetFocus(f.other);
        // Sent to the button although the focus has gone, so the button itself must have dropped
        // the press.
        f.send(WM_KEYUP, VK_SPACE, 0xC0000001);
        CHECK(f.clicks() == 0);
        CHECK(f.visual() == 0);
    }
    SUBCASE("a mouse press ignores the keyboard until it ends") {
        ButtonFixture f;
        f.mouse(WM_LBUTTONDOWN, 50, 20);
        f.send(WM_KEYDOWN, VK_RETURN, 1);
        CHECK(f.clicks() == 0);
        f.mouse(WM_LBUTTONUP, 50, 20);
        CHECK(f.clicks() == 1);
    }
}

TEST_CASE("a disabled button reports no click") {
    ButtonFixture f;
    EnableWindow(f.button, FALSE);
    // The system keeps real mouse input from a disabled window, but a sent message gets through,
    // so the refusal has to come from the button.
    f.mouse(WM_LBUTTONDOWN, 50, 20);
    f.mouse(WM_LBUTTONUP, 50, 20);
    CHECK(f.clicks() == 0);
}

TEST_CASE("the dialog manager hands Enter to the button and sees it as a push button") {
    ButtonFixture f;
    // WM_GETDLGCODE carries the key message being asked about in lParam; these two stand in for
    // what the dialog manager would pass.
    MSG enter{f.button, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    MSG tab{f.button, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    CHECK(SendMessageA(f.button, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) == DLGC_WANTALLKEYS);
    CHECK(SendMessageA(f.button, WM_GETDLGCODE, 0, 0) == (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
    // Tab is not claimed, so it stays with the dialog manager for moving the focus.
    CHECK(SendMessageA(f.button, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) == 0);
}

TEST_CASE("looks: raised with a focus mark when idle, sunken while pressed") {
    ButtonFixture f(0xC8C8C8);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    CHECK(f.pixel(0, 0) == highlight);
    CHECK(f.pixel(kW - 1, kH - 1) == shadow);
    // The focus mark runs 2 pixels inside the left edge; (4, 4) below is already plain face.
    CHECK(f.pixel(2, kH / 2) == focusColour());
    CHECK(f.pixel(4, 4) == 0xC8C8C8);
    CHECK(f.host.drawNotices[RRBN_DRAWRAISED] > 0);

    f.mouse(WM_LBUTTONDOWN, 50, 20);
    // Pressing swaps the two edge colours: shadow at the top left, highlight at the bottom right.
    CHECK(f.pixel(0, 0) == shadow);
    CHECK(f.pixel(kW - 1, kH - 1) == highlight);
    CHECK(f.pixel(2, kH / 2) == 0xC8C8C8); // no focus mark on a pressed push button
    CHECK(f.host.drawNotices[RRBN_DRAWSUNKEN] > 0);
    f.mouse(WM_LBUTTONUP, 50, 20);

    SetFocus(f.other);
    // Read without a pump, so losing the focus must repaint the button within SetFocus.
    CHECK(f.pixel(2, kH / 2) == 0xC8C8C8);
}

TEST_CASE("a pressed caption moves one pixel right and down; a disabled one is etched in grey text") {
    ButtonFixture f(0xFFFFFF & GetSysColor(COLOR_BTNFACE));
    // Scans row by row, so the first entry is the leftmost match in the topmost row that has one.
    // The margin of 3 leaves out the edge and the focus mark at x = 2.
    auto captionPixels = [&](COLORREF colour) {
        std::vector<POINT> at;
        for (int y = 3; y < kH - 3; ++y)
            for (int x = 3; x < kW - 3; ++x)
                if (f.pixel(x, y) == colour) at.push_back(POINT{x, y});
        return at;
    };
    SetFocus(f.other);
    const auto idle = captionPixels(0);
    REQUIRE(!idle.empty());
    f.mouse(WM_LBUTTONDOWN, 50, 20);
    const auto pressed = captionPixels(0);
    // An equal count means that no caption pixel was lost in the move, so both first entries are
    // the same pixel of the caption and can be compared.
    REQUIRE(pressed.size() == idle.size());
    CHECK(pressed.front().x == idle.front().x + 1);
    CHECK(pressed.front().y == idle.front().y + 1);
    // Released outside, which ends the press without a click.
    f.mouse(WM_LBUTTONUP, 150, 20);

    EnableWindow(f.button, FALSE);
    // No black is left: the etched caption consists of grey text and highlight pixels.
    CHECK(captionPixels(0).empty());
    CHECK(!captionPixels(GetSysColor(COLOR_GRAYTEXT)).empty());
    CHECK(!captionPixels(GetSysColor(COLOR_BTNHIGHLIGHT)).empty());
}

TEST_CASE("a new face colour with the repaint flag shows at once; a new caption alone does not repaint") {
    ButtonFixture f(0xC8C8C8);
    SendMessageA(f.button, RRBM_SETFACECOLOR, 0x4646FF, 1);
    CHECK(f.pixel(4, 4) == 0x4646FF); // no message handled in between
    // With 0 as the flag the colour is stored but not drawn, so the old one stays on screen until
    // RRBM_REDRAW.
    SendMessageA(f.button, RRBM_SETFACECOLOR, 0x00CA00, 0);
    CHECK(f.pixel(4, 4) == 0x4646FF);
    SendMessageA(f.button, RRBM_REDRAW, 0, 0);
    CHECK(f.pixel(4, 4) == 0x00CA00);

    SetWindowTextA(f.button, "New caption");
    RECT dirty{};
    // No update region means that no paint is waiting. Session::applyLabels depends on this rule
    // and sets the caption before the face colour.
    CHECK_FALSE(GetUpdateRect(f.button, &dirty, FALSE));
}

TEST_CASE("a corner makes the shape round: outside it the button shows the button face and takes no press") {
    ButtonFixture f(0x4646FF);
    SendMessageA(f.button, RRBM_SETCORNER, 20, 1);
    CHECK(f.pixel(0, 0) == GetSysColor(COLOR_BTNFACE));
    CHECK(f.pixel(20, kH / 2) == 0x4646FF); // left of the centred caption, inside the rounding
    // (0, 0) is inside the window's rectangle but outside the rounded shape.
    f.mouse(WM_LBUTTONDOWN, 0, 0);
    f.mouse(WM_LBUTTONUP, 0, 0);
    CHECK(f.clicks() == 0);
    SendMessageA(f.button, RRBM_SETCORNER, static_cast<WPARAM>(-4), 1); // never negative: square again
    CHECK(f.pixel(0, 0) == GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_CASE("a face colour equal to the system button face keeps following it; another colour stays") {
    const COLORREF sysFace = GetSysColor(COLOR_BTNFACE);
    ButtonFixture following(sysFace);
    ButtonFixture fixed(0x123456);
    const COLORREF changed = 0x808080;
    // Declared after both fixtures and so destroyed first: the old colour returns while the
    // buttons still exist.
    SystemFaceChange change(changed);
    SendMessageA(following.button, RRBM_REDRAW, 0, 0);
    SendMessageA(fixed.button, RRBM_REDRAW, 0, 0);
    const auto followed = static_cast<COLORREF>(SendMessageA(following.button, RRBM_GETFACECOLOR, 0, 0));
    const auto kept = static_cast<COLORREF>(SendMessageA(fixed.button, RRBM_GETFACECOLOR, 0, 0));
    CHECK(followed == changed);
    CHECK(kept == 0x123456);
}

TEST_CASE("a fixed-state button that is not focusable passes the focus on and reports nothing") {
    ButtonFixture f;
    SendMessageA(f.button, RRBM_SETFIXEDSTATE, 3, 1);
    CHECK(f.visual() == 2);
    CHECK(f.pixel(0, 0) == GetSysColor(COLOR_BTNSHADOW)); // sunken for good
    // Taken away first, because SetFocus on a button that already has the focus would prove
    // nothing.
    SetFocus(f.other);
    SetFocus(f.button);
    CHECK(GetFocus() == f.other);
    f.mouse(WM_LBUTTONDOWN, 50, 20);
    f.mouse(WM_LBUTTONUP, 50, 20);
    CHECK(f.clicks() == 0);
}

TEST_CASE("WM_COMMAND reaching a button goes on to its parent") {
    ButtonFixture f;
    // No control on the host has the id 4321, so the count can only come from the forwarded
    // message.
    SendMessageA(f.button, WM_COMMAND, MAKEWPARAM(4321, BN_CLICKED), 0);
    CHECK(f.host.clicks[4321] == 1);
}

TEST_CASE("a caption wider than the button is drawn in a smaller size of its font, and in the font itself again "
          "once it fits") {
    ButtonFixture f;
    const auto setFont = reinterpret_cast<HFONT>(SendMessageA(f.button, WM_GETFONT, 0, 0));
    // WM_GETFONT gives the font that was set, RRBM_GETCAPTIONFONT the one the caption is drawn in;
    // equal handles mean no smaller font is in use.
    const auto drawnFont = [&] { return reinterpret_cast<HFONT>(SendMessageA(f.button, RRBM_GETCAPTIONFONT, 0, 0)); };
    const auto logical = [](HFONT font) {
        LOGFONTA lf{};
        REQUIRE(GetObjectA(font, sizeof lf, &lf) == sizeof lf);
        return lf;
    };
    REQUIRE(setFont);
    CHECK(drawnFont() == setFont);

    SetWindowTextA(f.button, "WWWWWWWWWWWW");
    const HFONT smaller = drawnFont();
    REQUIRE(smaller);
    CHECK(smaller != setFont);
    const LOGFONTA given = logical(setFont);
    const LOGFONTA drawn = logical(smaller);
    // Made a std::string because comparing the two arrays would compare their addresses.
    CHECK(std::string(drawn.lfFaceName) == given.lfFaceName);
    CHECK(drawn.lfWeight == given.lfWeight);
    // Compared without sign, since lfHeight is negative when it gives the character height.
    CHECK(std::abs(drawn.lfHeight) < std::abs(given.lfHeight));

    // Room enough once the button is wider; a short caption fits at any width.
    MoveWindow(f.button, 10, 10, 400, kH, TRUE);
    CHECK(drawnFont() == setFont);
    // Back at 100 wide the long caption needs the smaller font again, so the change to "Go" is
    // tested from the shrunken state.
    MoveWindow(f.button, 10, 10, kW, kH, TRUE);
    CHECK(drawnFont() != setFont);
    SetWindowTextA(f.button, "Go");
    CHECK(drawnFont() == setFont);
}
