// End-to-end cases of the instructions window.
#include "Driver.h"
#include "Instructions.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

namespace {

// Opens the instructions window in the running program, checks its text, focus and keyboard
// behaviour, and closes it in the two ways that work: its button and Alt+F4. open() clicks the
// main window's button and returns the handles the checks use; waitClosed() ends an opening. The
// main window is disabled while the form is up, so waitClosed() must have returned before open()
// can click that button again.
const std::string kTitle =
    "Quillmoor Pagewick 3.1 - (c) 2026 the Quillmoor Pagewick authors, MIT License - Instructions";

struct Instructions {
    HWND form = nullptr;
    HWND text = nullptr;
    HWND close = nullptr;
};

Instructions open(App& app) {
    app.click(id::kInstructions);
    Instructions w;
    w.form = app.waitTopWindow(kInstructionsClass);
    app.settle();
    // Takes the form's first child of the class. A missing control gives a null handle, which the
    // REQUIREs below turn into a failure before a case uses it.
    w.text = FindWindowExA(w.form, nullptr, "Edit", nullptr);
    w.close = FindWindowExA(w.form, nullptr, "Button", nullptr);
    REQUIRE(w.text);
    REQUIRE(w.close);
    return w;
}

void waitClosed(App& app, const Instructions& w) {
    REQUIRE_MESSAGE(waitUntil([&] { return !IsWindow(w.form); }), "the instructions window did not close");
    CHECK(waitUntil([&] { return IsWindowEnabled(app.main()) != FALSE; }));
}

} // namespace

TEST_SUITE("instructions") {

    TEST_CASE("the window shows the whole text from its start, read-only, with the focus in it and nothing "
              "selected; Escape leaves it open and the button closes it") {
        ProgramFolder folder;
        App app(folder);
        const Instructions w = open(app);

        CHECK(getText(w.form) == kTitle);
        RECT outer{};
        GetWindowRect(w.form, &outer);
        CHECK(outer.right - outer.left == 945);
        CHECK(outer.bottom - outer.top == 517);
        CHECK((GetWindowLongA(w.form, GWL_STYLE) & WS_SYSMENU) == 0);
        CHECK(getText(w.close) == "Close Instructions");
        CHECK_FALSE(IsWindowEnabled(app.main()));
        screenshot("instructions-96dpi", w.form);

        // The expected text comes from the program's own builder, so a change of wording needs no
        // change here.
        const std::string text = qp::buildInstructionsText();
        CHECK(getText(w.text) == text);
        CHECK(app.focusedWindow() == w.text);
        // Compares both ends with 0, so a caret left at the end of the text fails too, not just a
        // selection.
        CHECK(getSelection(w.text) == Selection{0, 0});
        CHECK(SendMessageA(w.text, EM_GETFIRSTVISIBLELINE, 0, 0) == 0);

        // Typing, deleting and pasting change nothing.
        setClipboardText("pasted");
        type("typed\r\n");
        key(VK_DELETE);
        key(VK_BACK);
        key('V', {VK_CONTROL});
        key(VK_ESCAPE);
        // An unchanged text gives nothing to wait for, so the keys get a fixed time to do damage
        // before the comparison.
        app.settle(300);
        CHECK(getText(w.text) == text);
        CHECK(IsWindowVisible(w.form));
        app.checkNoMessageBox();

        // Tab moves between the text box and the button, both ways round.
        key(VK_TAB);
        CHECK(waitUntil([&] { return app.focusedWindow() == w.close; }));
        key(VK_ESCAPE);
        app.settle();
        CHECK(IsWindowVisible(w.form));
        key(VK_TAB);
        CHECK(waitUntil([&] { return app.focusedWindow() == w.text; }));

        mouseClick(screenPoint(w.close));
        waitClosed(app, w);
        // GetActiveWindow would report on the test's own thread; this asks about the program's.
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        REQUIRE(GetGUIThreadInfo(app.threadId(), &info));
        CHECK(info.hwndActive == app.main());
    }

    TEST_CASE("the system close key closes the window, and each opening starts again at the top") {
        ProgramFolder folder;
        App app(folder);
        const Instructions first = open(app);
        SendMessageA(first.text, EM_LINESCROLL, 0, 10);
        REQUIRE(SendMessageA(first.text, EM_GETFIRSTVISIBLELINE, 0, 0) > 0);
        key(VK_F4, {VK_MENU});
        waitClosed(app, first);

        const Instructions second = open(app);
        CHECK(SendMessageA(second.text, EM_GETFIRSTVISIBLELINE, 0, 0) == 0);
        CHECK(app.focusedWindow() == second.text);
        mouseClick(screenPoint(second.close));
        waitClosed(app, second);
    }

} // TEST_SUITE
