// End-to-end cases of the instructions window.
#include "Driver.h"
#include "Instructions.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

namespace {

const std::string kTitle =
    "Quillmoor Pagewick 3.1 - (c) 2026 the Quillmoor Pagewick authors, MIT License - Instructions";

struct Instructions {
    HWND form = nullptr;
    HWND text = nullptr;
    HWND close = nullptr;
};

Instructions Open(App& app) {
    app.Click(id::kInstructions);
    Instructions w;
    w.form = app.WaitTopWindow(kInstructionsClass);
    app.Settle();
    w.text = FindWindowExA(w.form, nullptr, "Edit", nullptr);
    w.close = FindWindowExA(w.form, nullptr, "Button", nullptr);
    REQUIRE(w.text);
    REQUIRE(w.close);
    return w;
}

void WaitClosed(App& app, const Instructions& w) {
    REQUIRE_MESSAGE(WaitUntil([&] { return !IsWindow(w.form); }), "the instructions window did not close");
    CHECK(WaitUntil([&] { return IsWindowEnabled(app.Main()) != FALSE; }, 2000));
}

} // namespace

TEST_SUITE("instructions") {

    TEST_CASE("the window shows the whole text from its start, read-only, with the focus in it and nothing "
              "selected; Escape leaves it open and the button closes it") {
        ProgramFolder folder;
        App app(folder);
        const Instructions w = Open(app);

        CHECK(GetText(w.form) == kTitle);
        RECT outer{};
        GetWindowRect(w.form, &outer);
        CHECK(outer.right - outer.left == 945);
        CHECK(outer.bottom - outer.top == 517);
        CHECK((GetWindowLongA(w.form, GWL_STYLE) & WS_SYSMENU) == 0);
        CHECK(GetText(w.close) == "Close Instructions");
        CHECK_FALSE(IsWindowEnabled(app.Main()));
        Screenshot("instructions-96dpi", w.form);

        const std::string text = qp::buildInstructionsText();
        CHECK(GetText(w.text) == text);
        CHECK(app.FocusedWindow() == w.text);
        CHECK(GetSelection(w.text) == Selection{0, 0});
        CHECK(SendMessageA(w.text, EM_GETFIRSTVISIBLELINE, 0, 0) == 0);

        // Typing, deleting and pasting change nothing.
        SetClipboardText("pasted");
        Type("typed\r\n");
        Key(VK_DELETE);
        Key(VK_BACK);
        Key('V', {VK_CONTROL});
        Key(VK_ESCAPE);
        app.Settle(300);
        CHECK(GetText(w.text) == text);
        CHECK(IsWindowVisible(w.form));
        app.CheckNoMessageBox();

        // Tab moves between the text box and the button, both ways round.
        Key(VK_TAB);
        CHECK(WaitUntil([&] { return app.FocusedWindow() == w.close; }, 2000));
        Key(VK_ESCAPE);
        app.Settle();
        CHECK(IsWindowVisible(w.form));
        Key(VK_TAB);
        CHECK(WaitUntil([&] { return app.FocusedWindow() == w.text; }, 2000));

        MouseClick(ScreenPoint(w.close));
        WaitClosed(app, w);
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        REQUIRE(GetGUIThreadInfo(app.ThreadId(), &info));
        CHECK(info.hwndActive == app.Main());
    }

    TEST_CASE("the system close key closes the window, and each opening starts again at the top") {
        ProgramFolder folder;
        App app(folder);
        const Instructions first = Open(app);
        SendMessageA(first.text, EM_LINESCROLL, 0, 10);
        REQUIRE(SendMessageA(first.text, EM_GETFIRSTVISIBLELINE, 0, 0) > 0);
        Key(VK_F4, {VK_MENU});
        WaitClosed(app, first);

        const Instructions second = Open(app);
        CHECK(SendMessageA(second.text, EM_GETFIRSTVISIBLELINE, 0, 0) == 0);
        CHECK(app.FocusedWindow() == second.text);
        MouseClick(ScreenPoint(second.close));
        WaitClosed(app, second);
    }

} // TEST_SUITE
