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

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kDeleteQuestion = "You are about to delete this entire page!  Delete it?";

// One control of the main window as created: id, class, caption, design-unit rectangle.
struct ControlSpec {
    int id;
    const char* className;
    const char* caption;
    int x, y, width, height;
};

constexpr ControlSpec kControls[] = {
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

// A design value in pixels at `dpi`: v * dpi / 96 rounded to nearest, ties to even.
int Scaled(int v, int dpi) {
    const int num = v * dpi;
    const int q = num / 96;
    const int twiceRem = 2 * (num % 96);
    if (twiceRem > 96 || (twiceRem == 96 && (q & 1))) return q + 1;
    return q;
}

SIZE OuterSize(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Twenty pages, page k holding "page k" unless given.
std::string Pages(std::vector<std::pair<int, std::string>> given = {}) {
    std::vector<std::string> pages;
    for (int k = 1; k <= 20; ++k)
        pages.push_back("page " + std::to_string(k));
    for (auto& [k, text] : given)
        pages[static_cast<std::size_t>(k - 1)] = text;
    return Records(pages);
}

// `length` characters of lines of letters, each line ending in CR LF except maybe the last.
std::string LongText(std::size_t length) {
    std::string text;
    while (text.size() < length)
        text += (text.size() % 100 == 98) ? "\r\n" : "x";
    text.resize(length);
    return text;
}

} // namespace

TEST_SUITE("main") {

    TEST_CASE("window size, centring, minimum size and the control table at 96 and 120 DPI") {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            HWND main = app.Main();
            Screenshot("main-" + std::to_string(dpi) + "dpi", main);

            const SIZE size = OuterSize(main);
            CHECK(size.cx == Scaled(1350, dpi));
            CHECK(size.cy == Scaled(750, dpi));
            RECT r{};
            GetWindowRect(main, &r);
            CHECK(std::abs(r.left - (work.left + (work.right - work.left - size.cx) / 2)) <= 1);
            CHECK(std::abs(r.top - (work.top + (work.bottom - work.top - size.cy) / 2)) <= 1);
            CHECK(GetText(main).rfind("Quillmoor Pagewick 3.1 - ", 0) == 0);

            for (const ControlSpec& c : kControls) {
                CAPTURE(c.id);
                HWND w = GetDlgItem(main, c.id);
                REQUIRE(w != nullptr);
                CHECK(ClassOf(w) == c.className);
                CHECK(GetText(w) == c.caption);
                const RECT cr = RectInParent(w);
                CHECK(cr.left == Scaled(c.x, dpi));
                CHECK(cr.top == Scaled(c.y, dpi));
                CHECK(cr.right - cr.left == Scaled(c.width, dpi));
                CHECK(cr.bottom - cr.top == Scaled(c.height, dpi));
            }
            CHECK(GetDlgItem(main, 1031) == nullptr);

            // The minimum tracking size is 1350 by 750 pixels at every DPI.
            SetWindowPos(main, nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            app.Settle();
            CHECK(OuterSize(main).cx == 1350);
            CHECK(OuterSize(main).cy == 750);

            // Enlarging grows only the text area, which keeps its right and bottom gaps.
            const RECT areaBefore = RectInParent(app.Control(id::kTextArea));
            const RECT buttonBefore = RectInParent(app.Control(id::kSave));
            SetWindowPos(main, nullptr, 0, 0, 1350 + 120, 750 + 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            app.Settle();
            const RECT areaAfter = RectInParent(app.Control(id::kTextArea));
            CHECK(areaAfter.left == areaBefore.left);
            CHECK(areaAfter.top == areaBefore.top);
            CHECK(areaAfter.right - areaBefore.right == 120);
            CHECK(areaAfter.bottom - areaBefore.bottom == 80);
            const RECT buttonAfter = RectInParent(app.Control(id::kSave));
            CHECK(buttonAfter.left == buttonBefore.left);
            CHECK(buttonAfter.right == buttonBefore.right);

            // Minimising and restoring changes nothing.
            ShowWindowAsync(main, SW_MINIMIZE);
            WaitUntil([&] { return IsIconic(main) != FALSE; }, 3000);
            CHECK(IsIconic(main));
            ShowWindowAsync(main, SW_RESTORE);
            WaitUntil([&] { return IsIconic(main) == FALSE; }, 3000);
            app.Settle();
            const RECT areaRestored = RectInParent(app.Control(id::kTextArea));
            CHECK(EqualRect(&areaRestored, &areaAfter));
            CHECK(OuterSize(main).cx == 1350 + 120);

            CHECK(app.Close() == 0);
        }
    }

    TEST_CASE("start-up shows page 1 and the labels from the files, marks page 1 and focuses page button 14") {
        ProgramFolder folder;
        // Page 1 spans two lines and holds a bar, which the file uses for a double quote.
        folder.Write("notedata.dat", Pages({{1, "first line\r\nsay |hi|"}, {2, "second"}}));
        folder.Write("notepages.dat", Records({"Home", "Work", "Ideas 2024", "", "A long label here"}));
        App app(folder);

        CHECK(GetText(app.Control(id::kTextArea)) == "first line\r\nsay \"hi\"");
        const std::vector<std::string> labels = {"Home", "Work", "Ideas 2024", "", "A long label here"};
        for (int k = 1; k <= 20; ++k) {
            CAPTURE(k);
            const std::string expected = k <= 5 ? labels[static_cast<std::size_t>(k - 1)] : "Page " + std::to_string(k);
            CHECK(GetText(app.Control(id::PageButton(k))) == expected);
        }
        CHECK(app.FocusedId() == id::PageButton(14));
        CheckMarked(app, 1);
        CheckCentred(app.Main());
        app.CheckNoMessageBox();
        CHECK(app.Close() == 0);
    }

    TEST_CASE("the program folder is the program file's folder, whatever the current folder and arguments") {
        ProgramFolder folder("program");
        ProgramFolder elsewhere("elsewhere");
        folder.Write("notedata.dat", Pages({{1, "from the program folder"}}));
        elsewhere.Write("notedata.dat", Pages({{1, "from the current folder"}}));
        const FolderSnapshot before = elsewhere.Snapshot();

        App app(folder,
                {.currentDirectory = elsewhere.Path(), .waitForMainWindow = true, .arguments = "notedata.dat /x"});
        CHECK(GetText(app.Control(id::kTextArea)) == "from the program folder");
        CHECK(app.Close() == 0);
        CHECK(elsewhere.Snapshot() == before);
    }

    TEST_CASE("Tab walks the controls in creation order, skips the label and wraps from the text area") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "no tabs here"}}));
        App app(folder);
        app.Focus(app.Control(id::PageButton(14)));

        std::vector<int> expected;
        for (int i = 1001; i <= 1030; ++i) {
            if (i != id::kPrompt) expected.push_back(i);
        }
        expected.push_back(1000);
        for (int next : expected) {
            CAPTURE(next);
            Key(VK_TAB);
            WaitUntil([&] { return app.FocusedId() == next; }, 2000);
            REQUIRE(app.FocusedId() == next);
        }
        // The Tab pressed in the text area moved the focus and typed nothing.
        CHECK(GetText(app.Control(id::kTextArea)) == "no tabs here");

        // Shift+Tab goes back from page button 14 to the text area.
        Key(VK_TAB, {VK_SHIFT});
        WaitUntil([&] { return app.FocusedId() == id::kTextArea; }, 2000);
        CHECK(app.FocusedId() == id::kTextArea);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("Enter and Escape in the search box do nothing") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "abc and abc"}, {5, "abc"}}));
        App app(folder);
        SetClipboardText("clipboard before");
        HWND search = app.Control(id::kSearchBox);
        app.Focus(search);
        Type("abc");
        Key(VK_RETURN);
        Key(VK_ESCAPE);
        // Keys are handled in order: once "d" shows, Enter and Escape have been handled.
        Type("d");
        WaitUntil([&] { return GetText(search) == "abcd"; }, 3000);
        app.Settle(300);

        CHECK(GetText(search) == "abcd");
        app.CheckNoMessageBox();
        CHECK(app.Running());
        CHECK(IsWindowVisible(app.Main()));
        CHECK(app.FocusedId() == id::kSearchBox);
        CHECK(GetText(app.Control(id::kTextArea)) == "abc and abc");
        CHECK(ClipboardText() == "clipboard before");
        CheckMarked(app, 1);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a mouse press counts as a click only when released over the button") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "one"}, {2, "two"}}));
        App app(folder);
        app.Focus(app.Control(id::kTextArea));
        const POINT onButton2 = ScreenPoint(app.Control(id::PageButton(2)));
        const POINT outside = ScreenPoint(app.Control(id::kTextArea), POINT{600, 300});

        // Pressed on page button 2, released outside: no click.
        MouseMove(onButton2);
        MouseDown();
        app.Settle(100);
        MouseMove(outside);
        app.Settle(100);
        MouseUp();
        app.Settle(300);
        CHECK(GetText(app.Control(id::kTextArea)) == "one");
        CheckMarked(app, 1);

        // Pressed, moved out and back in, released over it: one click.
        MouseMove(onButton2);
        MouseDown();
        app.Settle(100);
        MouseMove(outside);
        app.Settle(100);
        MouseMove(onButton2);
        app.Settle(100);
        MouseUp();
        CheckShown(app, "two");
        CheckMarked(app, 2);
        Screenshot("page-2-marked", app.Main());

        // A plain click on page button 1 goes back.
        MouseClick(ScreenPoint(app.Control(id::PageButton(1))));
        CheckShown(app, "one");
        CheckMarked(app, 1);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a click reports one click and a double-click two") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "one"}, {2, "two"}, {3, "three"}}));
        App app(folder);
        ClickLog clicks(app);

        MouseClick(ScreenPoint(app.Control(id::PageButton(2))));
        CheckShown(app, "two");
        app.Settle(300);
        CHECK(clicks.Ids() == std::vector<int>{id::PageButton(2)});

        MouseDoubleClick(ScreenPoint(app.Control(id::PageButton(3))));
        CheckShown(app, "three");
        WaitUntil([&] { return clicks.Ids().size() >= 3; }, 3000);
        app.Settle(300);
        CHECK(clicks.Ids() == std::vector<int>{id::PageButton(2), id::PageButton(3), id::PageButton(3)});
        CheckMarked(app, 3);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("switching pages keeps unsaved edits and marks exactly one page button") {
        ProgramFolder folder;
        const std::string data = Pages({{3, "three"}, {7, "seven"}});
        folder.Write("notedata.dat", data);
        App app(folder);
        HWND area = app.Control(id::kTextArea);

        app.Click(id::PageButton(3));
        CheckShown(app, "three");
        CheckMarked(app, 3);
        app.Focus(area);
        Key(VK_END, {VK_CONTROL});
        Type(" edited\r\nmore");
        WaitUntil([&] { return GetText(area) == "three edited\r\nmore"; }, 3000);

        app.Click(id::PageButton(7));
        CheckShown(app, "seven");
        CheckMarked(app, 7);
        app.Click(id::PageButton(3));
        CheckShown(app, "three edited\r\nmore");
        CheckMarked(app, 3);

        // The button of the page on show: the text is stored and shown again unchanged.
        app.Click(id::PageButton(3));
        app.Settle();
        CheckShown(app, "three edited\r\nmore");
        CheckMarked(app, 3);

        // Nothing was saved.
        CHECK(folder.Read("notedata.dat") == data);
        app.Kill();
    }

    TEST_CASE("pages holding byte 0x98 are shown, left and saved with every other page intact, also where Wine's "
              "edit control faults on a line that begins with it") {
        std::string everyByte; // every byte a record may hold
        for (int b = 1; b < 256; ++b) {
            if (b != '"') everyByte += static_cast<char>(b);
        }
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
        std::vector<std::pair<int, std::string>> saved = tilde;
        saved.push_back({1, "edited"});

        auto save = [](App& app) {
            app.Click(id::kSave);
            const MessageBoxInfo box = app.WaitMessageBox("Quillmoor Pagewick");
            CHECK(box.text.rfind("Data has been saved!", 0) == 0);
            app.Answer(box, IDOK);
        };
        // Under Wine 8 the edit control faults inside gdi32 with DejaVu Sans (also Liberation Sans
        // and Open Sans) when a line begins with U+02DC; with Carlito, which "Segoe UI" stands for
        // in the prefixes the project sets up, it does not.
        SUBCASE("the prefix's own fonts") {
            ProgramFolder folder("own-fonts");
            folder.Write("notedata.dat", Pages(tilde));
            App app(folder);
            for (const auto& [page, text] : tilde) {
                CAPTURE(page);
                app.Click(id::PageButton(page));
                CheckShown(app, shown(text));
                CheckMarked(app, page);
                app.Click(id::PageButton(page + 1));
                CheckShown(app, "page " + std::to_string(page + 1));
                CheckMarked(app, page + 1);
            }
            app.Click(id::PageButton(1));
            CheckShown(app, "page 1");
            SetText(app.Control(id::kTextArea), "edited");
            save(app);
            CHECK(folder.Read("notedata.dat") == Pages(saved));
            CHECK(app.Close() == 0);
        }
        SUBCASE("a font the edit control faults with, where Wine swallows the fault") {
            // A posted click ends the program at the fault. A click sent from another process runs
            // inside a callback that swallows it and abandons the command half-way; the text area
            // may then refuse every later text. Whatever it shows, no page takes another's text, and
            // Save still writes every page.
            FontSubstituteScope font("Segoe UI", "DejaVu Sans");
            ProgramFolder folder("dejavu");
            folder.Write("notedata.dat", Pages(tilde));
            App app(folder);
            HWND area = app.Control(id::kTextArea);
            SetText(area, "edited");
            int moved = 0;
            for (const auto& [page, text] : tilde) {
                CAPTURE(page);
                app.SendClick(id::PageButton(page));
                app.SendClick(id::PageButton(page + 1));
                REQUIRE(app.Running());
                moved += GetText(area) == "page " + std::to_string(page + 1);
            }
            MESSAGE("clicks on the page after a 0x98 page that the text area took: " << moved << " of "
                                                                                     << tilde.size());
            save(app);
            CHECK(folder.Read("notedata.dat") == Pages(saved));
            // The abandoned command never returned, so the window waits for it before it closes.
            app.Kill();
        }
    }

    TEST_CASE("Delete the text below asks, and empties the text area only on Yes") {
        ProgramFolder folder;
        const std::string data = Pages({{1, "first page"}, {2, "second page"}});
        folder.Write("notedata.dat", data);
        App app(folder);
        HWND area = app.Control(id::kTextArea);

        struct Answer {
            int button;
            const char* shown;
        };
        for (Answer a : {Answer{IDNO, "first page"}, Answer{IDYES, ""}}) {
            CAPTURE(a.button);
            app.Click(id::kDelete);
            MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
            CHECK(box.text == kDeleteQuestion);
            CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});
            app.Answer(box, a.button);
            app.Settle();
            CHECK(GetText(area) == a.shown);
            CheckMarked(app, 1);
        }

        // The emptied page stays empty across a switch; the file keeps the old text until Save.
        app.Click(id::PageButton(2));
        CheckShown(app, "second page");
        app.Click(id::PageButton(1));
        CheckShown(app, "");
        CHECK(folder.Read("notedata.dat") == data);
        app.Kill();
    }

    TEST_CASE("Go down page puts the caret at the end of the text and focuses the text area") {
        struct Page {
            int number;
            std::string text;
        };
        const std::vector<Page> pages = {
            {1, ""},
            {2, "first line\r\nsecond line\r\n"},
            {3, "no line break at the end"},
            {4, LongText(70000)},
        };
        ProgramFolder folder;
        folder.Write("notedata.dat",
                     Pages({{1, pages[0].text}, {2, pages[1].text}, {3, pages[2].text}, {4, pages[3].text}}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);

        for (const Page& p : pages) {
            CAPTURE(p.number);
            app.Click(id::PageButton(p.number));
            CheckShown(app, p.text);
            app.Focus(app.Control(id::PageButton(14)));
            app.Click(id::kGoDownPage);
            WaitUntil([&] { return app.FocusedId() == id::kTextArea; }, 3000);
            CHECK(app.FocusedId() == id::kTextArea);
            const DWORD length = static_cast<DWORD>(p.text.size());
            CHECK(GetSelection(area) == Selection{length, length});
            // The caret's line is the last one, which is the empty line after a final line break.
            DWORD_PTR line = 0;
            DWORD_PTR lines = 0;
            SendMessageTimeoutA(area, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0, SMTO_ABORTIFHUNG, kWait, &line);
            SendMessageTimeoutA(area, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, kWait, &lines);
            CHECK(line + 1 == lines);
        }
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a second copy only says it is already running and touches no file") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "the first copy's page"}}));
        folder.Write("notepages.dat", Records({"One", "Two"}));
        App first(folder);
        const FolderSnapshot before = folder.Snapshot();

        App second(folder, StartOptions::NoWait());
        MessageBoxInfo box = second.WaitMessageBox("On no!");
        CHECK(box.text == "WARNING WARNING WARNING - Quillmoor Pagewick Is already running - now closing this new one "
                          "you just tried To launch.");
        CHECK(box.buttonIds == std::vector<int>{IDOK});
        CHECK(second.TopWindows(kMainClass).empty());
        second.Answer(box, IDOK);
        CHECK(second.WaitExit() == 0);

        CHECK(folder.Snapshot() == before);
        CHECK(first.Running());
        first.CheckNoMessageBox();
        CHECK(GetText(first.Control(id::kTextArea)) == "the first copy's page");
        CHECK(first.Close() == 0);

        // The guard went away with the first copy: a new start runs normally.
        App third(folder);
        CHECK(GetText(third.Control(id::kTextArea)) == "the first copy's page");
        CHECK(third.Close() == 0);
    }

    TEST_CASE("rich edit libraries planted in the program folder are never loaded") {
        // The planted DLL works: loaded by path, it leaves its marker.
        ProgramFolder control("control");
        CopyFromBuild("tests/e2e/e2e_marker.dll", control.PathOf("MSFTEDIT.DLL"));
        HMODULE loaded = LoadLibraryA(control.PathOf("MSFTEDIT.DLL").c_str());
        REQUIRE(loaded != nullptr);
        FreeLibrary(loaded);
        REQUIRE(control.Exists("planted-dll-loaded.txt"));

        ProgramFolder folder;
        for (const char* name : {"MSFTEDIT.DLL", "RICHED20.DLL", "RICHED32.DLL"}) {
            CopyFromBuild("tests/e2e/e2e_marker.dll", folder.PathOf(name));
        }
        App app(folder);
        CHECK(IsWindowVisible(app.Main()));
        app.CheckNoMessageBox();
        CHECK_FALSE(folder.Exists("planted-dll-loaded.txt"));
        CHECK(app.Close() == 0);
        CHECK_FALSE(folder.Exists("planted-dll-loaded.txt"));
    }

    TEST_CASE("a close request while the delete question is open waits for the answer, then closes") {
        for (int answer : {IDNO, IDYES}) {
            CAPTURE(answer);
            ProgramFolder folder(answer == IDYES ? "yes" : "no");
            const std::string data = Pages({{1, "still here"}});
            folder.Write("notedata.dat", data);
            App app(folder);
            app.Click(id::kDelete);
            MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
            REQUIRE(box.text == kDeleteQuestion);

            app.RequestClose();
            app.Settle(300);
            CHECK(app.Running());
            CHECK(IsWindowVisible(app.Main()));
            REQUIRE(app.MessageBoxes().size() == 1);
            CHECK(IsWindow(box.window));

            app.Answer(box, answer);
            if (answer == IDYES) {
                // The emptied page is a change: the close that follows asks to save it.
                MessageBoxInfo save = app.WaitMessageBox(kAppCaption);
                CHECK(save.text == "You have made changes!  Save changes now?");
                app.Answer(save, IDNO);
            }
            CHECK(app.WaitExit() == 0);
            CHECK_FALSE(ProcessRunning("winedbg.exe"));
            CHECK(folder.Read("notedata.dat") == data);
        }
    }

    TEST_CASE("a second Delete click while its question is open asks nothing more") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "keep me"}}));
        App app(folder);
        app.Click(id::kDelete);
        MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
        app.Click(id::kDelete);
        app.Settle(300);
        CHECK(app.MessageBoxes().size() == 1);
        app.Answer(box, IDNO);
        app.Settle(300);
        app.CheckNoMessageBox();
        CHECK(GetText(app.Control(id::kTextArea)) == "keep me");
        CHECK(app.Close() == 0);
    }

    TEST_CASE("Escape, Tab and Shift+Tab typed while the delete question is open reach the question only") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "page one"}}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        // Typing first, through the main window's own loop, is what once made the text area act on
        // Escape and Tab by itself later.
        app.Focus(area);
        Key(VK_END, {VK_CONTROL});
        Type(" typed");
        REQUIRE(WaitUntil([&] { return GetText(area) == "page one typed"; }, 3000));

        app.Click(id::kDelete);
        MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
        HWND yes = GetDlgItem(box.window, IDYES);
        HWND no = GetDlgItem(box.window, IDNO);
        REQUIRE(WaitUntil([&] { return IsChild(box.window, app.FocusedWindow()) != FALSE; }, 3000));
        const HWND first = app.FocusedWindow();
        Key(VK_TAB);
        WaitUntil([&] { return app.FocusedWindow() != first; }, 3000);
        CHECK(app.FocusedWindow() == (first == yes ? no : yes));
        Key(VK_TAB, {VK_SHIFT});
        WaitUntil([&] { return app.FocusedWindow() == first; }, 3000);
        CHECK(app.FocusedWindow() == first);
        // Escape is no Yes: Wine's box closes on it, Windows' keeps waiting for Yes or No.
        Key(VK_ESCAPE);
        app.Settle(300);
        if (IsWindow(box.window) && IsWindowVisible(box.window)) app.Answer(box, IDNO);
        app.Settle(500);
        // An Escape taken for a close request would be carried out now: the save question, then the end.
        CHECK(app.Running());
        CHECK(IsWindowVisible(app.Main()));
        app.CheckNoMessageBox();
        CHECK(GetText(area) == "page one typed");
        CHECK(app.FocusedId() == id::kTextArea);
        app.Kill();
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
            folder.Write("notedata.dat", Pages({{1, "draft"}}));
            App app(folder);
            SetText(app.Control(id::kTextArea), "draft, longer now");
            app.Click(row.button);
            HWND window = app.WaitTopWindow(row.windowClass);

            app.RequestClose();
            app.Settle(300);
            CHECK(app.Running());
            CHECK(IsWindowVisible(window));
            app.CheckNoMessageBox();

            // Once the window is closed the close request is carried out, with its save question.
            PostMessageA(window, WM_CLOSE, 0, 0);
            REQUIRE(WaitUntil([&] { return !IsWindow(window); }));
            MessageBoxInfo save = app.WaitMessageBox(kAppCaption);
            CHECK(save.text == "You have made changes!  Save changes now?");
            app.Answer(save, IDYES);
            MessageBoxInfo saved = app.WaitMessageBox(kAppCaption);
            CHECK(saved.text == "Data has been saved!");
            app.Answer(saved, IDOK);
            CHECK(app.WaitExit() == 0);
            CHECK_FALSE(ProcessRunning("winedbg.exe"));
            CHECK(folder.Read("notedata.dat") == Pages({{1, "draft, longer now"}}));
        }
    }

    TEST_CASE("a second close request while the save question is open closes the window once") {
        ProgramFolder folder;
        const std::string data = Pages({{1, "short"}});
        folder.Write("notedata.dat", data);
        App app(folder);
        SetText(app.Control(id::kTextArea), "longer text");
        app.RequestClose();
        MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
        CHECK(box.text == "You have made changes!  Save changes now?");
        CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});

        app.RequestClose();
        app.Settle(300);
        CHECK(app.MessageBoxes().size() == 1);
        // One No ends the program: a second question would keep it running.
        app.Answer(box, IDNO);
        CHECK(app.WaitExit() == 0);
        CHECK_FALSE(ProcessRunning("winedbg.exe"));
        // No was answered: nothing written, no backup made.
        CHECK(folder.Read("notedata.dat") == data);
        CHECK(folder.List() == std::vector<std::string>{"QuillmoorPagewick.exe", "notedata.dat"});
    }

    TEST_CASE("a note file held open by another program is reported at start and the window still opens") {
        ProgramFolder folder;
        const std::string data = Pages({{1, "locked away"}});
        folder.Write("notedata.dat", data);
        std::optional<HeldFile> held(folder.Hold("notedata.dat"));

        App app(folder, StartOptions::NoWait());
        MessageBoxInfo box = app.WaitMessageBox("An error has occurred!");
        CHECK(box.text == "Error!: Permission denied");
        CHECK(box.buttonIds == std::vector<int>{IDOK});
        CHECK(app.TopWindows(kMainClass).empty());
        app.Answer(box, IDOK);

        app.WaitMainWindow();
        CHECK(GetText(app.Control(id::kTextArea)) == "");
        CheckMarked(app, 1);
        app.CheckNoMessageBox();
        CHECK(app.Close() == 0);
        held.reset();
        CHECK(folder.Read("notedata.dat") == data);
    }

    TEST_CASE("the text area takes at most 64000 characters, the search box more than an edit's default") {
        ProgramFolder folder;
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        HWND search = app.Control(id::kSearchBox);

        SetClipboardText(LongText(64010));
        app.Focus(area);
        Key('V', {VK_CONTROL});
        WaitUntil([&] { return !GetText(area).empty(); }, 3000);
        CHECK(GetText(area) == LongText(64000));
        Type("y");
        app.Settle();
        CHECK(GetText(area).size() == 64000);

        // An edit control takes 30000 characters unless told otherwise.
        const std::string longSearch(40000, 's');
        SetClipboardText(longSearch);
        app.Focus(search);
        Key('V', {VK_CONTROL});
        WaitUntil([&] { return !GetText(search).empty(); }, 3000);
        CHECK(GetText(search) == longSearch);
        app.Kill();
    }

    TEST_CASE("closing asks to save only when a page changed, and No writes nothing") {
        struct Row {
            const char* what;
            const char* keys; // typed at the start of page 1, over its selected first character
            bool asks;
        };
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
            const std::string data = Pages({{1, "abc"}});
            folder.Write("notedata.dat", data);
            App app(folder);
            if (row.keys) {
                HWND area = app.Control(id::kTextArea);
                app.Focus(area);
                Key(VK_HOME, {VK_CONTROL});
                Key(VK_RIGHT, {VK_SHIFT});
                Type(row.keys);
                const std::string edited = std::string(row.keys) + "bc";
                WaitUntil([&] { return GetText(area) == edited; }, 3000);
                REQUIRE(GetText(area) == edited);
            }
            app.RequestClose();
            if (row.asks) {
                MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
                CHECK(box.text == "You have made changes!  Save changes now?");
                CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});
                app.Answer(box, IDNO);
            }
            CHECK(app.WaitExit() == 0);
            CHECK(folder.Read("notedata.dat") == data);
            CHECK(folder.List() == std::vector<std::string>{"QuillmoorPagewick.exe", "notedata.dat"});
        }
    }

    TEST_CASE("keyboard clicks: Enter at once and per repeat, Space on release, cancelled by a focus change") {
        ProgramFolder folder;
        App app(folder);
        ClickLog clicks(app);
        const int button2 = id::PageButton(2);
        const int button3 = id::PageButton(3);
        app.Focus(app.Control(button2));

        // Enter: a click per key-down, auto-repeats included.
        KeyDown(VK_RETURN);
        KeyDown(VK_RETURN);
        KeyDown(VK_RETURN);
        KeyUp(VK_RETURN);
        WaitUntil([&] { return clicks.Ids().size() >= 3; }, 3000);
        CHECK(clicks.Ids() == std::vector<int>{button2, button2, button2});

        // Space: nothing on the press, one click on the release.
        KeyDown(VK_SPACE);
        app.Settle();
        CHECK(clicks.Ids().size() == 3);
        KeyUp(VK_SPACE);
        WaitUntil([&] { return clicks.Ids().size() >= 4; }, 3000);
        CHECK(clicks.Ids().size() == 4);

        // During a Space press the release of another key completes the click.
        KeyDown(VK_SPACE);
        Key('A');
        WaitUntil([&] { return clicks.Ids().size() >= 5; }, 3000);
        KeyUp(VK_SPACE);
        app.Settle();
        CHECK(clicks.Ids().size() == 5);

        // A focus change before the release cancels the press.
        app.Focus(app.Control(button3));
        KeyDown(VK_SPACE);
        app.Settle();
        app.Focus(app.Control(button2));
        KeyUp(VK_SPACE);
        app.Settle(300);
        CHECK(clicks.Ids().size() == 5);
        CheckMarked(app, 2);
        CHECK(app.Close() == 0);
    }

} // TEST_SUITE
