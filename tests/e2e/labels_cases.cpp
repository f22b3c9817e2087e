// End-to-end cases of the page settings window: renaming the page buttons and the label file.
#include "Checks.h"
#include "Driver.h"
#include "text/CodePageSamples.h"

#include <doctest/doctest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// Renames page buttons through the page settings window and compares four places where a label
// shows up: the window's boxes, the main window's buttons, notepages.dat and the search prompt. A
// case prepares a folder, starts the program on it, calls open() to learn which box belongs to
// which page, edits, then presses Save or Cancel and calls waitClosed() before it looks at the
// results. Label lists are indexed from 0 while pages count from 1, so page 14 is entry 13
// throughout.
constexpr UINT kSetFaceColor = WM_USER + 0x02; // the rounded button's face colour, set
constexpr UINT kGetFaceColor = WM_USER + 0x03; // and queried
constexpr const char* kBoxCaption = "Quillmoor Pagewick";
const std::string kTitle =
    "Quillmoor Pagewick 3.1 - (c) 2026 the Quillmoor Pagewick authors, MIT License - Page Settings";

using Labels = std::vector<std::string>; // index 0 is page 1

Labels defaults() {
    Labels labels;
    for (int page = 1; page <= 20; ++page)
        labels.push_back("Page " + std::to_string(page));
    return labels;
}

// Compared with the message box's text as a whole, so the double blanks count.
std::string refusalText(int page) {
    return "Not saved...  Issue found: Only letters, numbers, and spaces are allowed.  Please check field:  " +
           std::to_string(page);
}

// The open page settings window and its controls.
struct Settings {
    HWND form = nullptr;
    std::array<HWND, 20> boxes{}; // index 0 is box 1
    HWND cancel = nullptr;
    HWND save = nullptr;

    // `page` must be 1 to 20; the index is not checked. The result is null until open() has
    // matched a box to that page.
    HWND box(int page) const { return boxes[static_cast<std::size_t>(page - 1)]; }
};

// Opens the window with the main window's button and finds its controls. With `labels` given the
// boxes are expected to show them, which also tells each box's page (a box's place in the
// creation order is not its page).
Settings open(App& app, const Labels& labels) {
    app.click(id::kChangeLabels);
    Settings s;
    s.form = app.waitTopWindow(kSettingsClass);
    // The children are listed once, so the window gets time to finish before that.
    app.settle();
    const std::vector<HWND> children = childWindows(s.form);
    std::vector<HWND> edits;
    for (HWND c : children) {
        const std::string cls = classOf(c);
        if (cls == "Edit") edits.push_back(c);
        if (cls == "RRBUTTON" && getText(c) == "Cancel") s.cancel = c;
        // Both buttons have the same class, so the caption is what tells them apart.
        if (cls == "RRBUTTON" && getText(c) == "Save") s.save = c;
    }
    REQUIRE(edits.size() == 20);
    REQUIRE(s.cancel);
    REQUIRE(s.save);
    for (HWND edit : edits) {
        // Labels are given in the code page's bytes or, outside it, in UTF-8.
        const std::string text = getText(edit);
        const std::string unicode = getUnicodeText(edit);
        for (int page = 1; page <= 20; ++page) {
            const std::string& label = labels[static_cast<std::size_t>(page - 1)];
            // A page that already has its box is passed over, so two pages with equal labels get a
            // box each: the first box found goes to the lower page. An empty label matches an
            // empty box in the same way.
            if ((label == text || label == unicode) && !s.box(page)) {
                s.boxes[static_cast<std::size_t>(page - 1)] = edit;
                break;
            }
        }
    }
    // A box showing a text that is not in `labels` is matched to no page, so its page stays null
    // and the case stops here, naming that page. Opening the window is thereby already a check of
    // what the boxes show.
    for (int page = 1; page <= 20; ++page) {
        INFO("page " << page);
        REQUIRE(s.box(page));
    }
    return s;
}

// Follows page order, because open() stored the boxes by page, so the result can be compared with
// a Labels list directly.
Labels boxTexts(const Settings& s) {
    Labels texts;
    for (HWND box : s.boxes)
        texts.push_back(getText(box));
    return texts;
}

// Reads the buttons of the main window, which also works while the settings window has it
// disabled.
Labels captions(const App& app) {
    Labels captions;
    for (int page = 1; page <= 20; ++page)
        captions.push_back(getText(app.control(id::pageButton(page))));
    return captions;
}

COLORREF faceColour(HWND button) {
    DWORD_PTR colour = 0;
    // The timeout keeps a hung program from blocking the test run for good: the call then returns
    // 0 and the REQUIRE fails. The colour itself comes back through the last argument, so a black
    // face, 0, is not mistaken for a failure.
    REQUIRE(SendMessageTimeoutA(button, kGetFaceColor, 0, 0, SMTO_ABORTIFHUNG, kWait, &colour));
    return static_cast<COLORREF>(colour);
}

// Clicks a rounded button of the window with the real mouse.
void clickButton(HWND button) {
    mouseClick(screenPoint(button));
}

void waitClosed(App& app, const Settings& s) {
    REQUIRE_MESSAGE(waitUntil([&] { return !IsWindow(s.form); }), "the page settings window did not close");
    // The form being gone is not enough: a click on the main window is lost until it has been
    // enabled again.
    CHECK(waitUntil([&] { return IsWindowEnabled(app.main()) != FALSE; }));
}

// Puts the keyboard focus into a box by clicking it, at its right end so the caret follows the text.
void clickInto(App& app, HWND box) {
    RECT r{};
    GetClientRect(box, &r);
    // The client rectangle starts at 0,0, so two pixels short of its right edge is still inside
    // the box, and half its bottom is the middle of its height.
    mouseClick(screenPoint(box, POINT{r.right - 2, r.bottom / 2}));
    REQUIRE(waitUntil([&] { return app.focusedWindow() == box; }));
}

// Used for the failure text of retype(); a null window is normal there, when nothing has the
// focus.
std::string windowLabel(HWND window) {
    if (!window) return "(none)";
    return classOf(window) + " " + std::to_string(GetDlgCtrlID(window)) + " \"" + getText(window) + "\"";
}

// Replaces a box's text as a user does: click into it, clear it, type.
void retype(App& app, HWND box, const std::string& text) {
    clickInto(app, box);
    setText(box, "");
    type(text);
    // A box keeps 12 characters, so a longer text is expected cut to its first 12. An empty text
    // is met at once, since the box has just been cleared.
    const std::string wanted = text.substr(0, 12);
    if (waitUntil([&] { return getText(box) == wanted; })) return;
    // Where the keys went instead.
    FAIL("typed \"" << text << "\" into a box that holds \"" << getText(box)
                    << "\"; the program's focus: " << windowLabel(app.focusedWindow()) << ", the foreground window: "
                    << windowLabel(GetForegroundWindow()) << "; the screen then: " << screenshot("retype"));
}

} // namespace

TEST_SUITE("labels") {

    TEST_CASE("without a label file the boxes show the defaults, focus and Tab follow the creation order, and "
              "Cancel creates nothing") {
        ProgramFolder folder;
        App app(folder);
        Settings s = open(app, defaults());

        CHECK(getText(s.form) == kTitle);
        checkCentred(s.form);
        RECT outer{};
        GetWindowRect(s.form, &outer);
        CHECK(outer.right - outer.left == 629);
        CHECK(outer.bottom - outer.top == 504);
        // Without the system menu style the title bar has no close box, yet Alt+F4 still closes
        // the window, as a later case checks.
        CHECK((GetWindowLongA(s.form, GWL_STYLE) & WS_SYSMENU) == 0);
        CHECK_FALSE(IsWindowEnabled(app.main()));
        screenshot("page-settings-96dpi", s.form);

        // The main window takes no input while the window is open.
        mouseClick(screenPoint(app.control(id::pageButton(3))));
        app.settle();
        // Had the click got through, page 3 would now carry the mark and page 1 would have lost
        // it.
        CHECK(faceColour(app.control(id::pageButton(3))) == kFaceNormal);
        CHECK(faceColour(app.control(id::pageButton(1))) == kFaceSelected);

        // Tab from box 14 through every box and both buttons back to box 14; a box reached by Tab
        // selects nothing.
        REQUIRE(waitUntil([&] { return app.focusedWindow() == s.box(14); }));
        // Equal ends mean that nothing is selected, wherever the caret stands.
        CHECK(getSelection(s.box(14)).start == getSelection(s.box(14)).end);
        // Twenty boxes and two buttons make 22 stops. The list starts with the stop after box 14
        // and ends with box 14 itself, so the last step checks that Tab wraps round.
        const std::vector<HWND> order = {s.box(15), s.box(13), s.box(11), s.box(12), s.box(19), s.box(20),
                                         s.box(18), s.box(16), s.box(17), s.cancel,  s.save,    s.box(7),
                                         s.box(6),  s.box(8),  s.box(10), s.box(9),  s.box(3),  s.box(2),
                                         s.box(5),  s.box(4),  s.box(1),  s.box(14)};
        for (std::size_t step = 0; step < order.size(); ++step) {
            INFO("Tab number " << step + 1);
            key(VK_TAB);
            // Stops at the first wrong stop, as the steps after it would fail as well and hide
            // where the order broke.
            REQUIRE(waitUntil([&] { return app.focusedWindow() == order[step]; }));
            if (classOf(order[step]) == "Edit") {
                const Selection sel = getSelection(order[step]);
                CHECK(sel.start == sel.end);
            }
        }

        clickButton(s.cancel);
        waitClosed(app, s);
        // The program alone in the folder: neither the start nor the cancelled window left a label
        // file behind.
        CHECK(folder.list() == std::vector<std::string>{"QuillmoorPagewick.exe"});
        CHECK(captions(app) == defaults());
    }

    TEST_CASE("Save without changes writes the 211-byte default file and repaints every page button, keeping "
              "the current page marked") {
        ProgramFolder folder;
        App app(folder);
        // Page 1 is marked at the start, so another page is chosen to show that Save keeps the
        // current mark and does not fall back to the first.
        app.click(id::pageButton(5));
        REQUIRE(waitUntil([&] { return faceColour(app.control(id::pageButton(5))) == kFaceSelected; }));
        // Colours that only Save's repainting can put right.
        for (int page : {1, 5, 20})
            SendMessageA(app.control(id::pageButton(page)), kSetFaceColor, 0x123456, 1);

        Settings s = open(app, defaults());
        clickButton(s.save);
        waitClosed(app, s);
        app.checkNoMessageBox();

        const std::string bytes = folder.read("notepages.dat");
        // Each record is the label in double quotes followed by CR LF, four bytes more than the
        // label. Nine labels of 6 characters and eleven of 7 make 131, and 20 times 4 adds 80:
        // 211.
        CHECK(bytes.size() == 211);
        CHECK(bytes == records(defaults()));
        for (int page = 1; page <= 20; ++page) {
            INFO("page " << page);
            CHECK(faceColour(app.control(id::pageButton(page))) == (page == 5 ? kFaceSelected : kFaceNormal));
        }
        // On screen too, away from the caption's letters.
        CHECK(pixelAt(app.control(id::pageButton(5)), POINT{6, 6}) == kFaceSelected);
        // The colour query above answers with the button's setting, whereas this reads what was
        // painted. Page 20 is one of the three that were given the false colour.
        CHECK(pixelAt(app.control(id::pageButton(20)), POINT{6, 6}) == kFaceNormal);
    }

    TEST_CASE("edited labels, an empty one included, go onto the buttons and into the file, and come back on "
              "the next opening") {
        ProgramFolder folder;
        Labels saved = defaults();
        saved[1] = "Work";
        folder.write("notepages.dat", records(saved));
        App app(folder);
        // The current page is one of those renamed below, so its button has to take a new caption
        // and keep its mark.
        app.click(id::pageButton(14));
        Settings s = open(app, saved);

        // The boxes were matched by the saved labels, but their handles stay good while the texts
        // change, so s.box() can be used for all three edits.
        Labels typed = saved;
        typed[13] = "My Notes 2";
        typed[0] = "ABC xyz 123";
        typed[2] = "";
        retype(app, s.box(14), typed[13]);
        retype(app, s.box(1), typed[0]);
        retype(app, s.box(3), typed[2]);
        clickButton(s.save);
        waitClosed(app, s);
        app.checkNoMessageBox();

        CHECK(folder.read("notepages.dat") == records(typed));
        CHECK(captions(app) == typed);
        CHECK(faceColour(app.control(id::pageButton(14))) == kFaceSelected);
        CHECK(faceColour(app.control(id::pageButton(1))) == kFaceNormal);

        // Box 3 is now empty and is found by its empty text, which works because no other label is
        // empty.
        Settings again = open(app, typed);
        CHECK(boxTexts(again) == typed);
        clickButton(again.cancel);
        waitClosed(app, again);
    }

    TEST_CASE("labels with characters other than letters, digits and blanks are refused, naming the highest "
              "failing field") {
        struct Refusal {
            const char* what;
            std::vector<std::pair<int, std::string>> boxes; // page, text
            // The page the message has to name. With pages 3 and 15 both wrong it is 15, so a
            // check that stopped at the first bad box would fail.
            int field;
        };
        // The last text is split into two literals because a hex escape takes in every hex digit
        // after it: written together, \xD73 would be a single value too large for a char.
        const std::vector<Refusal> refusals = {
            {"an underscore", {{7, "My_Notes"}}, 7},
            {"pages 3 and 15", {{3, "To-do"}, {15, "Notes!"}}, 15},
            // A letter with an accent is a letter; the multiplication sign (0xD7 in 1252) is none.
            {"a sign of the code page",
             {{20, "5\xD7"
                   "3"}},
             20},
        };

        ProgramFolder folder;
        folder.write("notepages.dat", records(defaults()));
        App app(folder);
        // Taken once the program runs, so that anything its start did to the folder does not count
        // as a change made by the refused Saves.
        const FolderSnapshot before = folder.snapshot();
        Settings s = open(app, defaults());
        for (const Refusal& r : refusals) {
            INFO(r.what);
            Labels typed = defaults();
            for (const auto& [page, text] : r.boxes) {
                setText(s.box(page), text);
                // Kept in step with the boxes: after the refusal they must still show the rejected
                // texts, for the user to correct.
                typed[static_cast<std::size_t>(page - 1)] = text;
            }
            clickButton(s.save);
            const MessageBoxInfo box = app.waitMessageBox(kBoxCaption);
            CHECK(box.text == refusalText(r.field));
            CHECK(box.buttonIds == std::vector<int>{IDOK});
            CHECK_FALSE(IsWindowEnabled(s.form)); // the box is modal for the whole program
            app.answer(box, IDOK);
            app.settle();
            CHECK(IsWindowVisible(s.form));
            CHECK(boxTexts(s) == typed);
            CHECK(folder.snapshot() == before);
            CHECK(captions(app) == defaults());
            // The same window serves every round, so the boxes go back to their defaults; a bad
            // text left behind could be the one named in the next round.
            for (const auto& entry : r.boxes)
                setText(s.box(entry.first), defaults()[static_cast<std::size_t>(entry.first - 1)]);
        }
        clickButton(s.cancel);
        waitClosed(app, s);
    }

    TEST_CASE("a box takes at most 12 characters, typed or pasted") {
        ProgramFolder folder;
        App app(folder);
        Settings s = open(app, defaults());

        clickInto(app, s.box(14));
        setText(s.box(14), "");
        // Thirteen letters: the m is the one that must be dropped.
        type("abcdefghijklm");
        // Waiting for twelve characters would end too early to notice a thirteenth arriving late.
        app.settle();
        CHECK(getText(s.box(14)) == "abcdefghijkl");

        setClipboardText("Pasted label that is long");
        clickInto(app, s.box(2));
        setText(s.box(2), "");
        key('V', {VK_CONTROL});
        REQUIRE(waitUntil([&] { return !getText(s.box(2)).empty(); }));
        // A paste that is too long is cut, not refused: "Pasted label" is the first 12 characters
        // of the clipboard's text.
        CHECK(getText(s.box(2)) == "Pasted label");

        clickButton(s.save);
        waitClosed(app, s);
        Labels expected = defaults();
        expected[13] = "abcdefghijkl";
        expected[1] = "Pasted label";
        CHECK(folder.read("notepages.dat") == records(expected));
    }

    TEST_CASE("Cancel and the system close key leave buttons and file alone; Enter and Escape trigger neither "
              "button") {
        ProgramFolder folder;
        Labels saved = defaults();
        saved[5] = "Home";
        folder.write("notepages.dat", records(saved));
        App app(folder);
        const FolderSnapshot before = folder.snapshot();

        Settings s = open(app, saved);
        retype(app, s.box(6), "Changed");
        key(VK_RETURN);
        key(VK_ESCAPE);
        // Nothing is expected to happen, so there is no event to wait for; the two keys get a
        // fixed time to take effect.
        app.settle(300);
        CHECK(IsWindowVisible(s.form));
        app.checkNoMessageBox();
        clickButton(s.cancel);
        waitClosed(app, s);
        CHECK(folder.snapshot() == before);
        CHECK(captions(app) == saved);

        Settings again = open(app, saved);
        retype(app, again.box(6), "Changed");
        // Closing with Alt+F4 has to drop the edit as Cancel does, without asking and without
        // writing.
        key(VK_F4, {VK_MENU});
        waitClosed(app, again);
        CHECK(folder.snapshot() == before);
        CHECK(captions(app) == saved);

        // A third opening shows that the dropped edits were not kept in memory either: box 6 reads
        // "Home" again.
        Settings third = open(app, saved);
        CHECK(boxTexts(third) == saved);
        clickButton(third.cancel);
        waitClosed(app, third);
    }

    TEST_CASE("a label file that cannot be written: the failure is reported, the window closes, the buttons keep "
              "the new labels and the file its old ones") {
        struct Blocker {
            const char* what;
            bool readOnly; // else held open by another program
        };
        for (const Blocker& blocker : {Blocker{"read-only attribute", true}, Blocker{"held open", false}}) {
            INFO(std::string(blocker.what));
            ProgramFolder folder(blocker.readOnly ? "read-only" : "held");
            folder.write("notepages.dat", records(defaults()));
            App app(folder);
            Settings s = open(app, defaults());
            setText(s.box(4), "Ideas");
            const std::string file = folder.pathOf("notepages.dat");
            // The block is set up with the window already open, so the start and the opening read
            // the file normally and just the write of Save runs into it.
            std::optional<HeldFile> held;
            if (blocker.readOnly) {
                REQUIRE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
            } else {
                held.emplace(file);
            }

            clickButton(s.save);
            const MessageBoxInfo box = app.waitMessageBox(kBoxCaption);
            // The C library's wording for EACCES, expected for the read-only file and for the held
            // one alike.
            CHECK(box.text == "Error!: Permission denied");
            app.answer(box, IDOK);
            waitClosed(app, s);

            // The hold has to go before the file is read below. In the read-only round there is
            // none, and resetting the empty optional does nothing.
            held.reset();
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            CHECK(folder.read("notepages.dat") == records(defaults()));
            // The full listing also shows that the failed write left no temporary or half-written
            // file behind.
            CHECK(folder.list() == std::vector<std::string>{"QuillmoorPagewick.exe", "notepages.dat"});
            Labels shown = defaults();
            shown[3] = "Ideas";
            // Buttons and file now differ on purpose: page 4 shows "Ideas" while the file still
            // says "Page 4".
            CHECK(captions(app) == shown);
            CHECK(faceColour(app.control(id::pageButton(1))) == kFaceSelected);
        }
    }

    TEST_CASE("a label file held open by another program: the boxes show the defaults and nothing is reported") {
        ProgramFolder folder;
        Labels saved = defaults();
        saved[0] = "Work";
        folder.write("notepages.dat", records(saved));
        App app(folder);
        // Proves that the start could read the file, so the defaults seen in the boxes below come
        // from the hold and not from a bad file.
        REQUIRE(captions(app) == saved);
        {
            // Held just for this block; the file has to be free again for the read after it.
            HeldFile held = folder.hold("notepages.dat");
            Settings s = open(app, defaults());
            CHECK(boxTexts(s) == defaults());
            app.checkNoMessageBox();
            clickButton(s.cancel);
            waitClosed(app, s);
            app.checkNoMessageBox();
        }
        CHECK(folder.read("notepages.dat") == records(saved));
        // The defaults shown in the boxes must not reach the buttons through Cancel.
        CHECK(captions(app) == saved);
    }

    TEST_CASE("after the window closes the notebook holds the labels the buttons show, which the search prompt "
              "names, also when the write failed") {
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[3] = "milk";
        folder.write("notedata.dat", records(pages));
        App app(folder);
        setText(app.control(id::kSearchBox), "milk");
        // Runs one search and checks the label by waiting for the question's caption: with another
        // label in it the awaited box never appears. Answering No lets the search go on; as page 4
        // holds the one match, it ends with the "Attention!" box, which has to be answered too
        // before the next click on the main window.
        auto searchShows = [&](const std::string& label) {
            app.click(id::kSearch);
            const MessageBoxInfo question =
                app.waitMessageBox("Stop here? Match on page 4 (" + label + ") - Info copied to clipboard.");
            app.answer(question, IDNO);
            app.answer(app.waitMessageBox("Attention!"), IDOK);
        };

        Settings s = open(app, defaults());
        retype(app, s.box(4), "Shopping");
        clickButton(s.save);
        waitClosed(app, s);
        searchShows("Shopping");

        Labels saved = defaults();
        saved[3] = "Shopping";
        const std::string file = folder.pathOf("notepages.dat");
        // The first Save created the file, so it can now be made read-only for the second one to
        // fail on.
        REQUIRE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
        Settings again = open(app, saved);
        retype(app, again.box(4), "Groceries");
        clickButton(again.save);
        app.answer(app.waitMessageBox(kBoxCaption), IDOK);
        waitClosed(app, again);
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        CHECK(getText(app.control(id::pageButton(4))) == "Groceries");
        // The file still says "Shopping" here, so the prompt can have the new label from the
        // program's memory alone.
        searchShows("Groceries");
    }

    TEST_CASE("a hand-edited label holding double quotes loses them at the first start, and later starts leave the "
              "label file as it is") {
        ProgramFolder folder;
        std::string file;
        for (int page = 1; page <= 20; ++page)
            file += page == 2 ? "\"My \"big\" notes\"\r\n" : "\"L" + std::to_string(page) + "\"\r\n";
        folder.write("notepages.dat", file);
        // The record rules read the second line as two labels; the first start keeps them, without
        // their double quotes, and the label of page 20 is pushed out once.
        Labels expected = {"L1", "My ", "big notes"};
        // Three labels come from the first two lines, and L3 to L19 add 17, which makes 20. Page 3
        // thus shows "big notes", L3 moves to page 4 and L20 no longer has a place.
        for (int page = 3; page <= 19; ++page)
            expected.push_back("L" + std::to_string(page));

        {
            App app(folder);
            CHECK(captions(app) == expected);
            CHECK(app.close() == 0);
        }
        const std::string first = folder.read("notepages.dat");
        // The start itself rewrote the file in the regular form, without a Save in the settings
        // window.
        CHECK(first == records(expected));
        const FolderSnapshot afterFirst = folder.snapshot();
        // Two more starts show that the shift happens once: if the file were split anew each time,
        // L19 would be the next label to drop out.
        for (int start = 2; start <= 3; ++start) {
            CAPTURE(start);
            App app(folder);
            CHECK(captions(app) == expected);
            CHECK(app.close() == 0);
            CHECK(folder.snapshot() == afterFirst);
        }
    }

    // Run under every locale of the text suite too (tests/e2e/text/text_suite.cmake).
    TEST_CASE("labels in other scripts go onto the buttons and into the label file, in the code page's form "
              "while it holds them") {
        // Samples are kept by code page, so the case follows the locale it runs under; without one
        // for the current page there is nothing to compare, and the pointer is used below.
        const CodePageSample* sample = sampleOf(GetACP());
        REQUIRE_MESSAGE(sample, "no sample for code page " << GetACP());
        const std::string thai = "ไทย"; // in none of the code pages the program is tried under
        ProgramFolder folder;
        Labels labels = defaults();
        {
            App app(folder);
            Settings s = open(app, defaults());
            setUnicodeText(s.box(1), sample->label);
            clickButton(s.save);
            waitClosed(app, s);
            CHECK(getUnicodeText(app.control(id::pageButton(1))) == sample->label);
            labels[0] = sample->labelBytes;
            // While every label fits the code page, the file holds the code page's bytes and no
            // byte order mark.
            CHECK(folder.read("notepages.dat") == records(labels));

            // Back to the UTF-8 form, which open() matches as well and which the file is expected
            // to hold after the next Save.
            labels[0] = sample->label;
            Settings again = open(app, labels);
            setUnicodeText(again.box(2), thai);
            clickButton(again.save);
            waitClosed(app, again);
            CHECK(getUnicodeText(app.control(id::pageButton(2))) == thai);
            labels[1] = thai;
            // One label outside the code page turns the whole file into UTF-8 behind a byte order
            // mark, so the first label, stored in code page bytes until now, changes its form too.
            CHECK(folder.read("notepages.dat") == "\xEF\xBB\xBF" + records(labels));
            CHECK(app.close() == 0);
        }
        // The next start reads them back and leaves the file as it is.
        const std::string file = folder.read("notepages.dat");
        App app(folder);
        CHECK(getUnicodeText(app.control(id::pageButton(1))) == sample->label);
        CHECK(getUnicodeText(app.control(id::pageButton(2))) == thai);
        // Reading a file with the mark must not make the start write it back in another form.
        CHECK(folder.read("notepages.dat") == file);
    }

} // TEST_SUITE
