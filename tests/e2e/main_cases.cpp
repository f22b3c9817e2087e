// End-to-end cases of the main window, start-up and shut-down, and the page actions.
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <algorithm>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// Expected caption of the program's message boxes. The main window's title is a longer string with
// a version and a dash, so a wait for this caption is not a wait for that title.
constexpr const char* kAppCaption = "Quillmoor Pagewick";
// Compared with == against the whole text of the box, so the two spaces between the sentences
// count.
constexpr const char* kDeleteQuestion = "You are about to delete this entire page!  Delete it?";

// Twenty pages, page k holding "page k" unless given.
std::string pages(std::vector<std::pair<int, std::string>> given = {}) {
    std::vector<std::string> pages;
    // Each of the twenty slots is filled first, so the overrides below always land on an existing
    // element.
    for (int k = 1; k <= 20; ++k)
        pages.push_back("page " + std::to_string(k));
    // The page number must be 1 to 20, because the index k - 1 is not range-checked. If a page is
    // given twice, the later entry wins.
    for (auto& [k, text] : given)
        pages[static_cast<std::size_t>(k - 1)] = text;
    // Tests use the same function for the file they write and the file they expect after a save,
    // so both sides of a comparison are in the same record format.
    return records(pages);
}

// `length` characters of lines of letters, each line ending in CR LF except maybe the last.
std::string longText(std::size_t length) {
    std::string text;
    // A line is 98 letters plus CR LF, 100 characters in all: at sizes 98, 198 and so on the pair
    // is added, otherwise one letter. 64010 gives 640 full lines and 10 letters. The text built
    // for a shorter length is always the beginning of the text for a longer one.
    while (text.size() < length)
        text += (text.size() % 100 == 98) ? "\r\n" : "x";
    // Matters only when the length falls between CR and LF: for 99 the loop goes from 98 to 100,
    // and the cut leaves a final CR without its LF.
    text.resize(length);
    return text;
}

} // namespace

TEST_SUITE("main") {

    TEST_CASE("window size, centring, minimum size and the control table at 96 and 120 DPI") {
        // The work area leaves out the taskbar, so the expected centre below is that of the usable
        // part of the screen.
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            // Declared before the App so that it is in place when the program starts, and
            // destroyed after it, since locals go in reverse order.
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            HWND main = app.main();
            screenshot("main-" + std::to_string(dpi) + "dpi", main);

            const SIZE size = outerSize(main);
            RECT r{};
            GetWindowRect(main, &r);
            // In a work area 1920 pixels wide, a window of 1350 should start 285 pixels from the
            // left edge. One pixel of slack covers an odd remainder in the halving.
            CHECK(std::abs(r.left - (work.left + (work.right - work.left - size.cx) / 2)) <= 1);
            CHECK(std::abs(r.top - (work.top + (work.bottom - work.top - size.cy) / 2)) <= 1);
            // rfind with position 0 can only match at the very start, so this is a prefix test and
            // the rest of the title is left open.
            CHECK(getText(main).rfind("Quillmoor Pagewick 3.1 - ", 0) == 0);
            checkMainLayout(main, dpi);

            // The minimum tracking size is 1350 by 750 pixels at every DPI.
            SetWindowPos(main, nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // 900 by 500 is below the minimum on both axes. The program belongs to another
            // process, so it gets time to handle the resize before it is measured.
            app.settle();
            CHECK(outerSize(main).cx == 1350);
            CHECK(outerSize(main).cy == 750);

            // Enlarging grows only the text area, which keeps its right and bottom gaps.
            const RECT areaBefore = rectInParent(app.control(id::kTextArea));
            // The Save button stands for the controls that must stay put. Both rectangles are
            // taken at the minimum size, which is the base for the differences checked below.
            const RECT buttonBefore = rectInParent(app.control(id::kSave));
            // The width and the height grow by different amounts, so a layout that mixed up the
            // two axes would fail.
            SetWindowPos(main, nullptr, 0, 0, 1350 + 120, 750 + 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            app.settle();
            const RECT areaAfter = rectInParent(app.control(id::kTextArea));
            CHECK(areaAfter.left == areaBefore.left);
            CHECK(areaAfter.top == areaBefore.top);
            // The edges move by exactly the pixels added to the window, with no scaling by the
            // DPI.
            CHECK(areaAfter.right - areaBefore.right == 120);
            CHECK(areaAfter.bottom - areaBefore.bottom == 80);
            const RECT buttonAfter = rectInParent(app.control(id::kSave));
            CHECK(buttonAfter.left == buttonBefore.left);
            CHECK(buttonAfter.right == buttonBefore.right);

            // Minimising and restoring changes nothing.
            ShowWindowAsync(main, SW_MINIMIZE);
            // ShowWindowAsync returns before the window has changed, hence the wait. Its result is
            // not used: the CHECK that follows is what reports a window that never got there.
            waitUntil([&] { return IsIconic(main) != FALSE; });
            CHECK(IsIconic(main));
            ShowWindowAsync(main, SW_RESTORE);
            waitUntil([&] { return IsIconic(main) == FALSE; });
            app.settle();
            const RECT areaRestored = rectInParent(app.control(id::kTextArea));
            // The comparison is with the enlarged layout, not the minimum one, so a restore that
            // fell back to the smallest size would be caught.
            CHECK(EqualRect(&areaRestored, &areaAfter));
            CHECK(outerSize(main).cx == 1350 + 120);

            CHECK(app.close() == 0);
        }
    }

    TEST_CASE("start-up shows page 1 and the labels from the files, marks page 1 and focuses page button 14") {
        ProgramFolder folder;
        // Page 1 spans two lines and holds a bar, which the file uses for a double quote.
        folder.write("notedata.dat", pages({{1, "first line\r\nsay |hi|"}, {2, "second"}}));
        // Five labels for twenty buttons, the fourth of them empty. This separates an empty
        // record, which gives an empty label, from an absent one, which gives the default.
        folder.write("notepages.dat", records({"Home", "Work", "Ideas 2024", "", "A long label here"}));
        App app(folder);

        CHECK(getText(app.control(id::kTextArea)) == "first line\r\nsay \"hi\"");
        const std::vector<std::string> labels = {"Home", "Work", "Ideas 2024", "", "A long label here"};
        for (int k = 1; k <= 20; ++k) {
            CAPTURE(k);
            // For k = 4 the expected label is the empty string from the file; k = 6 is past the
            // list and gives "Page 6".
            const std::string expected = k <= 5 ? labels[static_cast<std::size_t>(k - 1)] : "Page " + std::to_string(k);
            CHECK(getText(app.control(id::pageButton(k))) == expected);
        }
        CHECK(app.focusedId() == id::pageButton(14));
        checkMarked(app, 1);
        checkCentred(app.main());
        app.checkNoMessageBox();
        CHECK(app.close() == 0);
    }

    TEST_CASE("the program folder is the program file's folder, whatever the current folder and arguments") {
        ProgramFolder folder("program");
        ProgramFolder elsewhere("elsewhere");
        // Both folders hold a file of the same name with a different page 1, so the text on show
        // tells which of the two was read.
        folder.write("notedata.dat", pages({{1, "from the program folder"}}));
        elsewhere.write("notedata.dat", pages({{1, "from the current folder"}}));
        const FolderSnapshot before = elsewhere.snapshot();

        // The argument names the note file as well. Resolved against the current folder it would
        // lead to the other copy, so this one start tests the folder and the arguments together.
        App app(folder,
                {.currentDirectory = elsewhere.path(), .waitForMainWindow = true, .arguments = "notedata.dat /x"});
        CHECK(getText(app.control(id::kTextArea)) == "from the program folder");
        CHECK(app.close() == 0);
        // Reading from the right place is not enough: nothing may have been left in the current
        // folder either, not even by the close.
        CHECK(elsewhere.snapshot() == before);
    }

    TEST_CASE("Tab walks the controls in creation order, skips the label and wraps from the text area") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "no tabs here"}}));
        App app(folder);
        // The round starts on page button 14 and ends there: the first Tab must reach 1001, and
        // 1000 comes last in the list.
        app.focus(app.control(id::pageButton(14)));

        std::vector<int> expected;
        for (int i = 1001; i <= 1030; ++i) {
            // The prompt is the label of the title: it has an id in the same range but takes no
            // focus, so Tab must pass over it.
            if (i != id::kPrompt) expected.push_back(i);
        }
        expected.push_back(1000);
        for (int next : expected) {
            CAPTURE(next);
            key(VK_TAB);
            waitUntil([&] { return app.focusedId() == next; });
            // Each Tab starts from where the last one stopped, so after one wrong stop the
            // remaining comparisons would mean nothing. That is why this is a REQUIRE.
            REQUIRE(app.focusedId() == next);
        }
        // The Tab pressed in the text area moved the focus and typed nothing.
        CHECK(getText(app.control(id::kTextArea)) == "no tabs here");

        // Shift+Tab goes back from page button 14 to the text area.
        key(VK_TAB, {VK_SHIFT});
        waitUntil([&] { return app.focusedId() == id::kTextArea; });
        CHECK(app.focusedId() == id::kTextArea);
        CHECK(app.close() == 0);
    }

    TEST_CASE("Enter and Escape in the search box do nothing") {
        ProgramFolder folder;
        // Two pages contain the search word, so a search set off by Enter would have something to
        // find.
        folder.write("notedata.dat", pages({{1, "abc and abc"}, {5, "abc"}}));
        App app(folder);
        // A known clipboard text makes any copy done by the two keys visible at the end.
        setClipboardText("clipboard before");
        HWND search = app.control(id::kSearchBox);
        app.focus(search);
        type("abc");
        key(VK_RETURN);
        key(VK_ESCAPE);
        // Keys are handled in order: once "d" shows, Enter and Escape have been handled.
        type("d");
        waitUntil([&] { return getText(search) == "abcd"; });
        // The test expects nothing to happen, and there is no event to wait for in that case. The
        // pause gives a late message box or a closing window time to show itself before the
        // checks.
        app.settle(300);

        CHECK(getText(search) == "abcd");
        app.checkNoMessageBox();
        CHECK(app.running());
        CHECK(IsWindowVisible(app.main()));
        CHECK(app.focusedId() == id::kSearchBox);
        CHECK(getText(app.control(id::kTextArea)) == "abc and abc");
        CHECK(clipboardText() == "clipboard before");
        checkMarked(app, 1);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a mouse press counts as a click only when released over the button") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "one"}, {2, "two"}}));
        App app(folder);
        app.focus(app.control(id::kTextArea));
        const POINT onButton2 = screenPoint(app.control(id::pageButton(2)));
        // A point well inside the text area, and so clearly off page button 2.
        const POINT outside = screenPoint(app.control(id::kTextArea), POINT{600, 300});

        // Pressed on page button 2, released outside: no click.
        mouseMove(onButton2);
        // A pressed button captures the mouse, so it also hears of moves and of the release
        // outside its own rectangle. It is the place of the release that decides, which the two
        // sequences here tell apart.
        mouseDown();
        app.settle(100);
        mouseMove(outside);
        app.settle(100);
        mouseUp();
        // No click is expected, so there is nothing to wait for; a wrong one gets this long to
        // switch the page.
        app.settle(300);
        CHECK(getText(app.control(id::kTextArea)) == "one");
        checkMarked(app, 1);

        // Pressed, moved out and back in, released over it: one click.
        mouseMove(onButton2);
        mouseDown();
        app.settle(100);
        mouseMove(outside);
        app.settle(100);
        mouseMove(onButton2);
        app.settle(100);
        mouseUp();
        checkShown(app, "two");
        checkMarked(app, 2);
        screenshot("page-2-marked", app.main());

        // A plain click on page button 1 goes back.
        mouseClick(screenPoint(app.control(id::pageButton(1))));
        checkShown(app, "one");
        checkMarked(app, 1);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a click reports one click and a double-click two") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "one"}, {2, "two"}, {3, "three"}}));
        App app(folder);
        // The log is set up before the first click, so its list is the full sequence from the
        // start of the test.
        ClickLog clicks(app);

        mouseClick(screenPoint(app.control(id::pageButton(2))));
        checkShown(app, "two");
        // checkShown is satisfied by the first click. The pause lets a surplus second one reach
        // the log before the exact comparison.
        app.settle(300);
        CHECK(clicks.ids() == std::vector<int>{id::pageButton(2)});

        mouseDoubleClick(screenPoint(app.control(id::pageButton(3))));
        checkShown(app, "three");
        // Waits for at least three entries, one from page button 2 and two from page button 3. The
        // pause after it would let a fourth arrive and break the equality below.
        waitUntil([&] { return clicks.ids().size() >= 3; });
        app.settle(300);
        CHECK(clicks.ids() == std::vector<int>{id::pageButton(2), id::pageButton(3), id::pageButton(3)});
        checkMarked(app, 3);
        CHECK(app.close() == 0);
    }

    TEST_CASE("switching pages keeps unsaved edits and marks exactly one page button") {
        ProgramFolder folder;
        const std::string data = pages({{3, "three"}, {7, "seven"}});
        folder.write("notedata.dat", data);
        App app(folder);
        HWND area = app.control(id::kTextArea);

        app.click(id::pageButton(3));
        checkShown(app, "three");
        checkMarked(app, 3);
        app.focus(area);
        // Ctrl+End puts the caret behind "three", so the typed text is added at the end instead of
        // in front.
        key(VK_END, {VK_CONTROL});
        type(" edited\r\nmore");
        // The whole text has to be in before the next click, because leaving the page stores what
        // the text area holds at that moment.
        waitUntil([&] { return getText(area) == "three edited\r\nmore"; });

        app.click(id::pageButton(7));
        checkShown(app, "seven");
        checkMarked(app, 7);
        app.click(id::pageButton(3));
        checkShown(app, "three edited\r\nmore");
        checkMarked(app, 3);

        // The button of the page on show: the text is stored and shown again unchanged.
        app.click(id::pageButton(3));
        app.settle();
        checkShown(app, "three edited\r\nmore");
        checkMarked(app, 3);

        // Nothing was saved.
        CHECK(folder.read("notedata.dat") == data);
        // Page 3 has an unsaved edit, so a normal close would stop at the save question. Ending
        // the process avoids it.
        app.kill();
    }

    TEST_CASE("pages holding byte 0x98 are shown, left and saved with every other page intact, also where Wine's "
              "edit control faults on a line that begins with it") {
        std::string everyByte; // every byte a record may hold
        for (int b = 1; b < 256; ++b) {
            // The double quote is left out because the file holds it as a bar. The bar is
            // included, so the string has 254 bytes, among them a line feed and a carriage return
            // that do not form a pair.
            if (b != '"') everyByte += static_cast<char>(b);
        }
        // The literals are split after \x98 because a hex escape takes in every hex digit that
        // follows: written together, the "cd" of page 3 would become part of the number. The byte
        // is placed at the start of a page, at the start of a later line, inside a line and among
        // all the others.
        const std::vector<std::pair<int, std::string>> tilde = {
            {3, "\x98"
                "cd begins the page"},
            {5, "first line\r\n\x98"
                "second line begins with it"},
            {7, "in the mid\x98"
                "dle"},
            {9, everyByte},
        };
        // The text area shows a double quote where the file holds "|".
        auto shown = [](std::string text) {
            std::replace(text.begin(), text.end(), '|', '"');
            return text;
        };
        // What the file must hold after the save: the same pages with bars still as bars, plus the
        // edit on page 1. The order of entries is irrelevant, since each goes to the slot of its
        // own page.
        std::vector<std::pair<int, std::string>> saved = tilde;
        saved.push_back({1, "edited"});

        // Clicks Save and answers the confirmation. Only the beginning of the message is compared,
        // so text after it does not fail the test.
        auto save = [](App& app) {
            app.click(id::kSave);
            const MessageBoxInfo box = app.waitMessageBox("Quillmoor Pagewick");
            CHECK(box.text.rfind("Data has been saved!", 0) == 0);
            app.answer(box, IDOK);
        };
        // Under Wine 8 the edit control faults inside gdi32 with DejaVu Sans (also Liberation Sans
        // and Open Sans) when a line begins with U+02DC; with Carlito, which "Segoe UI" stands for
        // in the prefixes the project sets up, it does not.
        SUBCASE("the prefix's own fonts") {
            // doctest runs the test case from the top for each SUBCASE, so the two have their own
            // folder, program and copies of the lists above.
            ProgramFolder folder("own-fonts");
            folder.write("notedata.dat", pages(tilde));
            App app(folder);
            for (const auto& entry : tilde) {
                const int page = entry.first;
                const std::string& text = entry.second;
                CAPTURE(page);
                app.click(id::pageButton(page));
                checkShown(app, shown(text));
                checkMarked(app, page);
                // Every listed page is odd, so the next one, 4, 6, 8 or 10, is a plain page. Going
                // there stores the page being left, and the neighbour must still show its own
                // text.
                app.click(id::pageButton(page + 1));
                checkShown(app, "page " + std::to_string(page + 1));
                checkMarked(app, page + 1);
            }
            app.click(id::pageButton(1));
            checkShown(app, "page 1");
            setText(app.control(id::kTextArea), "edited");
            save(app);
            // Compares the whole file, so damage to any of the twenty pages shows, not only to
            // those visited.
            CHECK(folder.read("notedata.dat") == pages(saved));
            CHECK(app.close() == 0);
        }
        SUBCASE("a font the edit control faults with, where Wine swallows the fault") {
            // A posted click ends the program at the fault. A click sent from another process runs
            // inside a callback that swallows it and abandons the command half-way; the text area
            // may then refuse every later text. Whatever it shows, no page takes another's text, and
            // Save still writes every page.
            FontSubstituteScope font("Segoe UI", "DejaVu Sans");
            ProgramFolder folder("dejavu");
            folder.write("notedata.dat", pages(tilde));
            App app(folder);
            HWND area = app.control(id::kTextArea);
            // Page 1 is edited before the first click on a page with the byte, as the text area
            // may accept no text after that.
            setText(area, "edited");
            int moved = 0;
            for (const auto& entry : tilde) {
                const int page = entry.first;
                CAPTURE(page);
                app.sendClick(id::pageButton(page));
                app.sendClick(id::pageButton(page + 1));
                REQUIRE(app.running());
                // The comparison gives 0 or 1, so this counts the times the text area did follow,
                // at most four. The number is only reported; the file contents after the save are
                // what is checked.
                moved += getText(area) == "page " + std::to_string(page + 1);
            }
            MESSAGE("clicks on the page after a 0x98 page that the text area took: " << moved << " of "
                                                                                     << tilde.size());
            save(app);
            CHECK(folder.read("notedata.dat") == pages(saved));
            // The abandoned command never returned, so the window waits for it before it closes.
            app.kill();
        }
    }

    TEST_CASE("Delete the text below asks, and empties the text area only on Yes") {
        ProgramFolder folder;
        const std::string data = pages({{1, "first page"}, {2, "second page"}});
        folder.write("notedata.dat", data);
        App app(folder);
        HWND area = app.control(id::kTextArea);

        struct Answer {
            int button;
            const char* shown;
        };
        // No has to come first: it leaves the text in place for the second round, in which Yes
        // empties it.
        for (Answer a : {Answer{IDNO, "first page"}, Answer{IDYES, ""}}) {
            CAPTURE(a.button);
            app.click(id::kDelete);
            MessageBoxInfo box = app.waitMessageBox(kAppCaption);
            CHECK(box.text == kDeleteQuestion);
            CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});
            app.answer(box, a.button);
            // After No the text area should not change, so there is no new text to wait for, only
            // time to let pass.
            app.settle();
            CHECK(getText(area) == a.shown);
            checkMarked(app, 1);
        }

        // The emptied page stays empty across a switch; the file keeps the old text until Save.
        app.click(id::pageButton(2));
        // Going to page 2 makes the program store the emptied page 1, and coming back shows
        // whether the empty text was kept or the old one returned.
        checkShown(app, "second page");
        app.click(id::pageButton(1));
        checkShown(app, "");
        CHECK(folder.read("notedata.dat") == data);
        app.kill();
    }

    TEST_CASE("Go down page puts the caret at the end of the text and focuses the text area") {
        struct Page {
            int number;
            std::string text;
        };
        // Covers an empty page, a text with a final line break, one without, and one longer than
        // the 64000 characters the text area accepts from the user.
        const std::vector<Page> given = {
            {1, ""},
            {2, "first line\r\nsecond line\r\n"},
            {3, "no line break at the end"},
            {4, longText(70000)},
        };
        ProgramFolder folder;
        folder.write("notedata.dat",
                     pages({{1, given[0].text}, {2, given[1].text}, {3, given[2].text}, {4, given[3].text}}));
        App app(folder);
        HWND area = app.control(id::kTextArea);

        for (const Page& p : given) {
            CAPTURE(p.number);
            app.click(id::pageButton(p.number));
            checkShown(app, p.text);
            // Takes the focus away from the text area first, so finding it there afterwards is the
            // work of the button under test.
            app.focus(app.control(id::pageButton(14)));
            app.click(id::kGoDownPage);
            waitUntil([&] { return app.focusedId() == id::kTextArea; });
            CHECK(app.focusedId() == id::kTextArea);
            const DWORD length = static_cast<DWORD>(p.text.size());
            // Start and end are equal, so nothing is selected and the caret is at the end. CR and
            // LF count as two characters: page 2 has 10 + 2 + 11 + 2 = 25, so the selection is
            // {25, 25}.
            CHECK(getSelection(area) == Selection{length, length});
            // The caret's line is the last one, which is the empty line after a final line break.
            DWORD_PTR line = 0;
            DWORD_PTR lines = 0;
            // With -1, EM_LINEFROMCHAR gives the line the caret is on, counted from 0, while
            // EM_GETLINECOUNT gives a number of lines. On page 2 these are 2 and 3, and on the
            // empty page 0 and 1. If both calls fail the values stay 0 and the check below fails
            // too.
            SendMessageTimeoutA(area, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0, SMTO_ABORTIFHUNG, kWait, &line);
            SendMessageTimeoutA(area, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, kWait, &lines);
            CHECK(line + 1 == lines);
        }
        CHECK(app.close() == 0);
    }

    TEST_CASE("a second copy only says it is already running and touches no file") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "the first copy's page"}}));
        folder.write("notepages.dat", records({"One", "Two"}));
        App first(folder);
        const FolderSnapshot before = folder.snapshot();

        // Started without waiting for a main window, because the second copy is expected to show
        // only a message box.
        App second(folder, StartOptions::noWait());
        MessageBoxInfo box = second.waitMessageBox("On no!");
        CHECK(box.text == "WARNING WARNING WARNING - Quillmoor Pagewick Is already running - now closing this new one "
                          "you just tried To launch.");
        CHECK(box.buttonIds == std::vector<int>{IDOK});
        // Checked while the box is still open: the second copy must not have made a main window
        // behind it.
        CHECK(second.topWindows(kMainClass).empty());
        second.answer(box, IDOK);
        CHECK(second.waitExit() == 0);

        CHECK(folder.snapshot() == before);
        CHECK(first.running());
        first.checkNoMessageBox();
        CHECK(getText(first.control(id::kTextArea)) == "the first copy's page");
        CHECK(first.close() == 0);

        // The guard went away with the first copy: a new start runs normally.
        App third(folder);
        CHECK(getText(third.control(id::kTextArea)) == "the first copy's page");
        CHECK(third.close() == 0);
    }

    TEST_CASE("rich edit libraries planted in the program folder are never loaded") {
        // The planted DLL works: loaded by path, it leaves its marker.
        ProgramFolder control("control");
        copyFromBuild("tests/e2e/e2e_marker.dll", control.pathOf("MSFTEDIT.DLL"));
        HMODULE loaded = LoadLibraryA(control.pathOf("MSFTEDIT.DLL").c_str());
        // Together with the marker check below this proves the planted DLL can be noticed. Without
        // that, a missing marker in the real test would prove nothing.
        REQUIRE(loaded != nullptr);
        FreeLibrary(loaded);
        REQUIRE(control.exists("planted-dll-loaded.txt"));

        ProgramFolder folder;
        // Windows looks in the program's own folder early when a DLL is loaded by its bare name,
        // so any such load of these three would find the planted copy.
        for (const char* name : {"MSFTEDIT.DLL", "RICHED20.DLL", "RICHED32.DLL"}) {
            copyFromBuild("tests/e2e/e2e_marker.dll", folder.pathOf(name));
        }
        App app(folder);
        CHECK(IsWindowVisible(app.main()));
        app.checkNoMessageBox();
        CHECK_FALSE(folder.exists("planted-dll-loaded.txt"));
        CHECK(app.close() == 0);
        // Checked again after the exit, since a library could also be loaded while the program
        // shuts down.
        CHECK_FALSE(folder.exists("planted-dll-loaded.txt"));
    }

    TEST_CASE("a close request while the delete question is open waits for the answer, then closes") {
        for (int answer : {IDNO, IDYES}) {
            CAPTURE(answer);
            ProgramFolder folder(answer == IDYES ? "yes" : "no");
            const std::string data = pages({{1, "still here"}});
            folder.write("notedata.dat", data);
            App app(folder);
            app.click(id::kDelete);
            MessageBoxInfo box = app.waitMessageBox(kAppCaption);
            REQUIRE(box.text == kDeleteQuestion);

            app.requestClose();
            app.settle(300);
            CHECK(app.running());
            CHECK(IsWindowVisible(app.main()));
            // Still the one question: the close request must not have put its own box on top of
            // it.
            REQUIRE(app.messageBoxes().size() == 1);
            CHECK(IsWindow(box.window));

            app.answer(box, answer);
            // After No the page is unchanged and the program ends without asking anything. After
            // Yes it first asks about saving, and the No given here keeps the old file.
            if (answer == IDYES) {
                // The emptied page is a change: the close that follows asks to save it.
                MessageBoxInfo save = app.waitMessageBox(kAppCaption);
                CHECK(save.text == "You have made changes!  Save changes now?");
                app.answer(save, IDNO);
            }
            CHECK(app.waitExit() == 0);
            // Wine starts winedbg when a program crashes, so its absence shows that the exit was
            // not a crash.
            CHECK_FALSE(processRunning("winedbg.exe"));
            CHECK(folder.read("notedata.dat") == data);
        }
    }

    TEST_CASE("a second Delete click while its question is open asks nothing more") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "keep me"}}));
        App app(folder);
        app.click(id::kDelete);
        MessageBoxInfo box = app.waitMessageBox(kAppCaption);
        app.click(id::kDelete);
        app.settle(300);
        CHECK(app.messageBoxes().size() == 1);
        app.answer(box, IDNO);
        // A second click that was only held back would open its question now, after the first is
        // answered. Hence another pause and another look.
        app.settle(300);
        app.checkNoMessageBox();
        CHECK(getText(app.control(id::kTextArea)) == "keep me");
        CHECK(app.close() == 0);
    }

    TEST_CASE("Escape, Tab and Shift+Tab typed while the delete question is open reach the question only") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "page one"}}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        // Typing first, through the main window's own loop, is what once made the text area act on
        // Escape and Tab by itself later.
        app.focus(area);
        key(VK_END, {VK_CONTROL});
        type(" typed");
        REQUIRE(waitUntil([&] { return getText(area) == "page one typed"; }));

        app.click(id::kDelete);
        MessageBoxInfo box = app.waitMessageBox(kAppCaption);
        HWND yes = GetDlgItem(box.window, IDYES);
        HWND no = GetDlgItem(box.window, IDNO);
        // Until the box has the focus, the keys below would go to the main window and test
        // nothing.
        REQUIRE(waitUntil([&] { return IsChild(box.window, app.focusedWindow()) != FALSE; }));
        // The button that starts with the focus is read, not assumed. With two buttons, Tab must
        // reach the other one and Shift+Tab must return.
        const HWND first = app.focusedWindow();
        key(VK_TAB);
        waitUntil([&] { return app.focusedWindow() != first; });
        CHECK(app.focusedWindow() == (first == yes ? no : yes));
        key(VK_TAB, {VK_SHIFT});
        waitUntil([&] { return app.focusedWindow() == first; });
        CHECK(app.focusedWindow() == first);
        // Escape is no Yes: Wine's box closes on it, Windows' keeps waiting for Yes or No.
        key(VK_ESCAPE);
        app.settle(300);
        // Brings both behaviours to the same state: where the box outlived Escape it is answered
        // No, so the page keeps its text either way.
        if (IsWindow(box.window) && IsWindowVisible(box.window)) app.answer(box, IDNO);
        app.settle(500);
        // An Escape taken for a close request would be carried out now: the save question, then the end.
        CHECK(app.running());
        CHECK(IsWindowVisible(app.main()));
        app.checkNoMessageBox();
        CHECK(getText(area) == "page one typed");
        CHECK(app.focusedId() == id::kTextArea);
        // The typed text is unsaved, so a normal close would ask about it.
        app.kill();
    }

    TEST_CASE("a close request while the page settings or instructions window is open waits for it, keeping the "
              "text") {
        struct Row {
            const char* what;
            int button;
            const char* windowClass;
        };
        for (const Row& row : {Row{"page settings", id::kChangeLabels, kSettingsClass},
                               Row{"instructions", id::kInstructions, kInstructionsClass}}) {
            const std::string what = row.what;
            CAPTURE(what);
            ProgramFolder folder(row.what);
            folder.write("notedata.dat", pages({{1, "draft"}}));
            App app(folder);
            // The page is changed before the window opens, so the postponed close has something to
            // ask about and the text something to lose.
            setText(app.control(id::kTextArea), "draft, longer now");
            app.click(row.button);
            HWND window = app.waitTopWindow(row.windowClass);

            app.requestClose();
            app.settle(300);
            CHECK(app.running());
            CHECK(IsWindowVisible(window));
            // The save question must not appear yet, while the other window is still open.
            app.checkNoMessageBox();

            // Once the window is closed the close request is carried out, with its save question.
            PostMessageA(window, WM_CLOSE, 0, 0);
            REQUIRE(waitUntil([&] { return !IsWindow(window); }));
            MessageBoxInfo save = app.waitMessageBox(kAppCaption);
            CHECK(save.text == "You have made changes!  Save changes now?");
            app.answer(save, IDYES);
            // The confirmation comes as a second box under the same caption, and the program ends
            // only once it is answered.
            MessageBoxInfo saved = app.waitMessageBox(kAppCaption);
            CHECK(saved.text == "Data has been saved!");
            app.answer(saved, IDOK);
            CHECK(app.waitExit() == 0);
            CHECK_FALSE(processRunning("winedbg.exe"));
            CHECK(folder.read("notedata.dat") == pages({{1, "draft, longer now"}}));
        }
    }

    TEST_CASE("a second close request while the save question is open closes the window once") {
        ProgramFolder folder;
        const std::string data = pages({{1, "short"}});
        folder.write("notedata.dat", data);
        App app(folder);
        setText(app.control(id::kTextArea), "longer text");
        app.requestClose();
        MessageBoxInfo box = app.waitMessageBox(kAppCaption);
        CHECK(box.text == "You have made changes!  Save changes now?");
        CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});

        app.requestClose();
        app.settle(300);
        CHECK(app.messageBoxes().size() == 1);
        // One No ends the program: a second question would keep it running.
        app.answer(box, IDNO);
        // Only one answer is given. If the second request had been queued as a question of its
        // own, this wait would not see the program end.
        CHECK(app.waitExit() == 0);
        CHECK_FALSE(processRunning("winedbg.exe"));
        // No was answered: nothing written, no backup made.
        CHECK(folder.read("notedata.dat") == data);
        // The exact list also rules out a label file: neither the start nor the refused save may
        // create one.
        CHECK(folder.list() == std::vector<std::string>{"QuillmoorPagewick.exe", "notedata.dat"});
    }

    TEST_CASE("a note file held open by another program is reported at start and the window still opens") {
        ProgramFolder folder;
        const std::string data = pages({{1, "locked away"}});
        folder.write("notedata.dat", data);
        // Kept in an optional so that the file can be let go before the end of the test, while the
        // test still has to read it.
        std::optional<HeldFile> held(folder.hold("notedata.dat"));

        // The error box comes before the main window, so waiting for that window here would block
        // the start.
        App app(folder, StartOptions::noWait());
        MessageBoxInfo box = app.waitMessageBox("An error has occurred!");
        CHECK(box.text == "Error!: Permission denied");
        CHECK(box.buttonIds == std::vector<int>{IDOK});
        CHECK(app.topWindows(kMainClass).empty());
        app.answer(box, IDOK);

        app.waitMainWindow();
        CHECK(getText(app.control(id::kTextArea)) == "");
        checkMarked(app, 1);
        app.checkNoMessageBox();
        CHECK(app.close() == 0);
        // The file is released only after the program has ended, so it stayed locked for the whole
        // run, and before the read that follows.
        held.reset();
        // The program ran with empty pages because it could read nothing. Those must not have
        // replaced the contents of the file.
        CHECK(folder.read("notedata.dat") == data);
    }

    TEST_CASE("the text area takes at most 64000 characters, the search box more than an edit's default") {
        ProgramFolder folder;
        App app(folder);
        HWND area = app.control(id::kTextArea);
        HWND search = app.control(id::kSearchBox);

        // Ten characters over the limit, which is the number the message below has to name.
        setClipboardText(longText(64010));
        app.focus(area);
        key('V', {VK_CONTROL});
        // The paste says what it left out.
        const MessageBoxInfo cut = app.waitMessageBox(kAppCaption);
        CHECK(cut.text == "A page holds at most 64000 characters: the last 10 pasted characters were left out.");
        app.answer(cut, IDOK);
        waitUntil([&] { return !getText(area).empty(); });
        // 64000 is a multiple of 100, so the cut falls right after a CR LF, and the shorter text
        // is exactly the beginning of the pasted one.
        CHECK(getText(area) == longText(64000));
        app.focus(area);
        type("y");
        app.settle();
        CHECK(getText(area).size() == 64000);

        // An edit control takes 30000 characters unless told otherwise.
        const std::string longSearch(40000, 's');
        // 40000 is beyond the default limit, so a search box left at that limit would not hold the
        // full text.
        setClipboardText(longSearch);
        app.focus(search);
        key('V', {VK_CONTROL});
        waitUntil([&] { return !getText(search).empty(); });
        CHECK(getText(search) == longSearch);
        app.kill();
    }

    TEST_CASE("closing asks to save only when a page changed, and No writes nothing") {
        struct Row {
            const char* what;
            const char* keys; // typed at the start of page 1, over its selected first character
            bool asks;
        };
        // Starting from "abc", "X" gives "Xbc", again three characters, so comparing lengths alone
        // would miss the change. "Xy" gives "Xybc", one longer. A null pointer means that nothing
        // is typed and no question may come.
        const Row rows[] = {
            {"no edit", nullptr, false},
            // Same total length, different text: asking is what keeps the edit from being lost.
            {"one character overtyped", "X", true},
            {"one character added", "Xy", true},
        };
        for (const Row& row : rows) {
            const std::string what = row.what;
            CAPTURE(what);
            ProgramFolder folder(row.what);
            const std::string data = pages({{1, "abc"}});
            folder.write("notedata.dat", data);
            App app(folder);
            if (row.keys) {
                HWND area = app.control(id::kTextArea);
                app.focus(area);
                key(VK_HOME, {VK_CONTROL});
                // Selects the first character, so the first typed key replaces it and any further
                // one is inserted.
                key(VK_RIGHT, {VK_SHIFT});
                type(row.keys);
                const std::string edited = std::string(row.keys) + "bc";
                waitUntil([&] { return getText(area) == edited; });
                // If the typing had failed, a missing save question would look like a fault in
                // closing, so the test stops here instead.
                REQUIRE(getText(area) == edited);
            }
            app.requestClose();
            if (row.asks) {
                MessageBoxInfo box = app.waitMessageBox(kAppCaption);
                CHECK(box.text == "You have made changes!  Save changes now?");
                CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});
                app.answer(box, IDNO);
            }
            CHECK(app.waitExit() == 0);
            CHECK(folder.read("notedata.dat") == data);
            CHECK(folder.list() == std::vector<std::string>{"QuillmoorPagewick.exe", "notedata.dat"});
        }
    }

    TEST_CASE("keyboard clicks: Enter at once and per repeat, Space on release, cancelled by a focus change") {
        ProgramFolder folder;
        App app(folder);
        ClickLog clicks(app);
        const int button2 = id::pageButton(2);
        const int button3 = id::pageButton(3);
        app.focus(app.control(button2));

        // Enter: a click per key-down, auto-repeats included.
        keyDown(VK_RETURN);
        // Key-downs without a key-up between them are what a held key produces, so these are the
        // first press and two repeats.
        keyDown(VK_RETURN);
        keyDown(VK_RETURN);
        keyUp(VK_RETURN);
        waitUntil([&] { return clicks.ids().size() >= 3; });
        CHECK(clicks.ids() == std::vector<int>{button2, button2, button2});

        // Space: nothing on the press, one click on the release.
        keyDown(VK_SPACE);
        app.settle();
        // Still the three clicks from Enter: holding Space down has added none.
        CHECK(clicks.ids().size() == 3);
        keyUp(VK_SPACE);
        waitUntil([&] { return clicks.ids().size() >= 4; });
        CHECK(clicks.ids().size() == 4);

        // During a Space press the release of another key completes the click.
        keyDown(VK_SPACE);
        // Presses and releases A while Space is down. The release of A brings the fifth click, and
        // the later release of Space must not add a sixth.
        key('A');
        waitUntil([&] { return clicks.ids().size() >= 5; });
        keyUp(VK_SPACE);
        app.settle();
        CHECK(clicks.ids().size() == 5);

        // A focus change before the release cancels the press.
        app.focus(app.control(button3));
        keyDown(VK_SPACE);
        app.settle();
        // Space went down on page button 3 and comes up on page button 2, which never saw the
        // press, so neither may report a click. The count stays at five and page 2 stays marked.
        app.focus(app.control(button2));
        keyUp(VK_SPACE);
        app.settle(300);
        CHECK(clicks.ids().size() == 5);
        checkMarked(app, 2);
        CHECK(app.close() == 0);
    }

} // TEST_SUITE
