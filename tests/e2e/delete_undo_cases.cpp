// End-to-end cases of undoing "Delete the text below" with Ctrl+Z in the text area.
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

// Deletes a page's text through the button and its confirmation, then presses Ctrl+Z and compares
// the text area with what was there before. The first case also shows where undo ends: once a page
// switch has stored the emptied page, the key brings nothing back. The second sends the key while
// the Delete button has the focus.
TEST_SUITE("main") {
    TEST_CASE("Ctrl+Z after a deleted page brings its text back exactly, until a page switch") {
        const std::string first = "first page\r\n\"quoted\" bar\r\n\r\nlast line";
        ProgramFolder folder;
        // The data file holds a bar where the page shows a double quote, so |quoted| here must
        // appear as "quoted" in first.
        folder.write("notedata.dat", records({"first page\r\n|quoted| bar\r\n\r\nlast line", "second page"}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        checkShown(app, first);

        const auto deleteWithYes = [&] {
            app.click(id::kDelete);
            app.answer(app.waitMessageBox("Quillmoor Pagewick"), IDYES);
            // The key must not be sent before the text is gone, or there would be no deletion to
            // undo yet.
            REQUIRE(waitUntil([&] { return getText(area).empty(); }));
        };

        deleteWithYes();
        app.focus(area);
        key('Z', {VK_CONTROL});
        checkShown(app, first);

        // Emptied again, then stored by a switch: the switch ends what Ctrl+Z can bring back.
        deleteWithYes();
        app.click(id::pageButton(2));
        checkShown(app, "second page");
        app.click(id::pageButton(1));
        checkShown(app, "");
        app.focus(area);
        key('Z', {VK_CONTROL});
        // Nothing visible marks an undo that does not happen, so the program gets a moment in
        // which a wrong one could show.
        app.settle(300);
        CHECK(getText(area).empty());
        app.kill();
    }

    TEST_CASE("Ctrl+Z after Delete clicked with the mouse and Yes brings the page back, the focus still on the "
              "button") {
        ProgramFolder folder;
        folder.write("notedata.dat", records({"a page to keep"}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        app.focus(area);
        mouseClick(screenPoint(app.control(id::kDelete)));
        app.answer(app.waitMessageBox("Quillmoor Pagewick"), IDYES);
        REQUIRE(waitUntil([&] { return getText(area).empty(); }));
        // The key goes to whatever has the focus, so it is sent only once the button has it again
        // after the message box.
        REQUIRE(waitUntil([&] { return app.focusedId() == id::kDelete; }));
        key('Z', {VK_CONTROL});
        checkShown(app, "a page to keep");
        CHECK(app.focusedId() == id::kDelete);
        app.kill();
    }
}
