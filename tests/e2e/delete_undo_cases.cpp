// End-to-end cases of undoing "Delete the text below" with Ctrl+Z in the text area.
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

TEST_SUITE("main") {
    TEST_CASE("Ctrl+Z after a deleted page brings its text back exactly, until a page switch") {
        const std::string first = "first page\r\n\"quoted\" bar\r\n\r\nlast line";
        ProgramFolder folder;
        folder.Write("notedata.dat", Records({"first page\r\n|quoted| bar\r\n\r\nlast line", "second page"}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        CheckShown(app, first);

        const auto deleteWithYes = [&] {
            app.Click(id::kDelete);
            app.Answer(app.WaitMessageBox("Quillmoor Pagewick"), IDYES);
            REQUIRE(WaitUntil([&] { return GetText(area).empty(); }));
        };

        deleteWithYes();
        app.Focus(area);
        Key('Z', {VK_CONTROL});
        CheckShown(app, first);

        // Emptied again, then stored by a switch: the switch ends what Ctrl+Z can bring back.
        deleteWithYes();
        app.Click(id::PageButton(2));
        CheckShown(app, "second page");
        app.Click(id::PageButton(1));
        CheckShown(app, "");
        app.Focus(area);
        Key('Z', {VK_CONTROL});
        app.Settle(300);
        CHECK(GetText(area).empty());
        app.Kill();
    }

    TEST_CASE("Ctrl+Z after Delete clicked with the mouse and Yes brings the page back, the focus still on the "
              "button") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Records({"a page to keep"}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        app.Focus(area);
        MouseClick(ScreenPoint(app.Control(id::kDelete)));
        app.Answer(app.WaitMessageBox("Quillmoor Pagewick"), IDYES);
        REQUIRE(WaitUntil([&] { return GetText(area).empty(); }));
        REQUIRE(WaitUntil([&] { return app.FocusedId() == id::kDelete; }, 3000));
        Key('Z', {VK_CONTROL});
        CheckShown(app, "a page to keep");
        CHECK(app.FocusedId() == id::kDelete);
        app.Kill();
    }
}
