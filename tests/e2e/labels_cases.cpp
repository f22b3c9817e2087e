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

constexpr UINT kSetFaceColor = WM_USER + 0x02; // the rounded button's face colour, set
constexpr UINT kGetFaceColor = WM_USER + 0x03; // and queried
constexpr const char* kBoxCaption = "Quillmoor Pagewick";
const std::string kTitle =
    "Quillmoor Pagewick 3.1 - (c) 2026 the Quillmoor Pagewick authors, MIT License - Page Settings";

using Labels = std::vector<std::string>; // index 0 is page 1

Labels Defaults() {
    Labels labels;
    for (int page = 1; page <= 20; ++page)
        labels.push_back("Page " + std::to_string(page));
    return labels;
}

std::string RefusalText(int page) {
    return "Not saved...  Issue found: Only letters, numbers, and spaces are allowed.  Please check field:  " +
           std::to_string(page);
}

BOOL CALLBACK CollectChildren(HWND w, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

// The open page settings window and its controls.
struct Settings {
    HWND form = nullptr;
    std::array<HWND, 20> boxes{}; // index 0 is box 1
    HWND cancel = nullptr;
    HWND save = nullptr;

    HWND Box(int page) const { return boxes[static_cast<std::size_t>(page - 1)]; }
};

// Opens the window with the main window's button and finds its controls. With `labels` given the
// boxes are expected to show them, which also tells each box's page (a box's place in the
// creation order is not its page).
Settings Open(App& app, const Labels& labels) {
    app.Click(id::kChangeLabels);
    Settings s;
    s.form = app.WaitTopWindow(kSettingsClass);
    app.Settle();
    std::vector<HWND> children;
    EnumChildWindows(s.form, CollectChildren, reinterpret_cast<LPARAM>(&children));
    std::vector<HWND> edits;
    for (HWND c : children) {
        const std::string cls = ClassOf(c);
        if (cls == "Edit") edits.push_back(c);
        if (cls == "RRBUTTON" && GetText(c) == "Cancel") s.cancel = c;
        if (cls == "RRBUTTON" && GetText(c) == "Save") s.save = c;
    }
    REQUIRE(edits.size() == 20);
    REQUIRE(s.cancel);
    REQUIRE(s.save);
    for (HWND edit : edits) {
        // Labels are given in the code page's bytes or, outside it, in UTF-8.
        const std::string text = GetText(edit);
        const std::string unicode = GetUnicodeText(edit);
        for (int page = 1; page <= 20; ++page) {
            const std::string& label = labels[static_cast<std::size_t>(page - 1)];
            if ((label == text || label == unicode) && !s.Box(page)) {
                s.boxes[static_cast<std::size_t>(page - 1)] = edit;
                break;
            }
        }
    }
    for (int page = 1; page <= 20; ++page) {
        INFO("page " << page);
        REQUIRE(s.Box(page));
    }
    return s;
}

Labels BoxTexts(const Settings& s) {
    Labels texts;
    for (HWND box : s.boxes)
        texts.push_back(GetText(box));
    return texts;
}

Labels Captions(const App& app) {
    Labels captions;
    for (int page = 1; page <= 20; ++page)
        captions.push_back(GetText(app.Control(id::PageButton(page))));
    return captions;
}

COLORREF FaceColour(HWND button) {
    DWORD_PTR colour = 0;
    REQUIRE(SendMessageTimeoutA(button, kGetFaceColor, 0, 0, SMTO_ABORTIFHUNG, kWait, &colour));
    return static_cast<COLORREF>(colour);
}

// Clicks a rounded button of the window with the real mouse.
void ClickButton(HWND button) {
    MouseClick(ScreenPoint(button));
}

void WaitClosed(App& app, const Settings& s) {
    REQUIRE_MESSAGE(WaitUntil([&] { return !IsWindow(s.form); }), "the page settings window did not close");
    CHECK(WaitUntil([&] { return IsWindowEnabled(app.Main()) != FALSE; }, 2000));
}

// Puts the keyboard focus into a box by clicking it, at its right end so the caret follows the text.
void ClickInto(App& app, HWND box) {
    RECT r{};
    GetClientRect(box, &r);
    MouseClick(ScreenPoint(box, POINT{r.right - 2, r.bottom / 2}));
    REQUIRE(WaitUntil([&] { return app.FocusedWindow() == box; }, 2000));
}

// Replaces a box's text as a user does: click into it, clear it, type.
void Retype(App& app, HWND box, const std::string& text) {
    ClickInto(app, box);
    SetText(box, "");
    Type(text);
    REQUIRE(WaitUntil([&] { return GetText(box) == text.substr(0, 12); }, 2000));
}

} // namespace

TEST_SUITE("labels") {

    TEST_CASE("without a label file the boxes show the defaults, focus and Tab follow the creation order, and "
              "Cancel creates nothing") {
        ProgramFolder folder;
        App app(folder);
        Settings s = Open(app, Defaults());

        CHECK(GetText(s.form) == kTitle);
        CheckCentred(s.form);
        RECT outer{};
        GetWindowRect(s.form, &outer);
        CHECK(outer.right - outer.left == 629);
        CHECK(outer.bottom - outer.top == 504);
        CHECK((GetWindowLongA(s.form, GWL_STYLE) & WS_SYSMENU) == 0);
        CHECK_FALSE(IsWindowEnabled(app.Main()));
        Screenshot("page-settings-96dpi", s.form);

        // The main window takes no input while the window is open.
        MouseClick(ScreenPoint(app.Control(id::PageButton(3))));
        app.Settle();
        CHECK(FaceColour(app.Control(id::PageButton(3))) == kFaceNormal);
        CHECK(FaceColour(app.Control(id::PageButton(1))) == kFaceSelected);

        // Tab from box 14 through every box and both buttons back to box 14; a box reached by Tab
        // selects nothing.
        REQUIRE(WaitUntil([&] { return app.FocusedWindow() == s.Box(14); }, 2000));
        CHECK(GetSelection(s.Box(14)).start == GetSelection(s.Box(14)).end);
        const std::vector<HWND> order = {s.Box(15), s.Box(13), s.Box(11), s.Box(12), s.Box(19), s.Box(20),
                                         s.Box(18), s.Box(16), s.Box(17), s.cancel,  s.save,    s.Box(7),
                                         s.Box(6),  s.Box(8),  s.Box(10), s.Box(9),  s.Box(3),  s.Box(2),
                                         s.Box(5),  s.Box(4),  s.Box(1),  s.Box(14)};
        for (std::size_t step = 0; step < order.size(); ++step) {
            INFO("Tab number " << step + 1);
            Key(VK_TAB);
            REQUIRE(WaitUntil([&] { return app.FocusedWindow() == order[step]; }, 2000));
            if (ClassOf(order[step]) == "Edit") {
                const Selection sel = GetSelection(order[step]);
                CHECK(sel.start == sel.end);
            }
        }

        ClickButton(s.cancel);
        WaitClosed(app, s);
        CHECK(folder.List() == std::vector<std::string>{"QuillmoorPagewick.exe"});
        CHECK(Captions(app) == Defaults());
    }

    TEST_CASE("Save without changes writes the 211-byte default file and repaints every page button, keeping "
              "the current page marked") {
        ProgramFolder folder;
        App app(folder);
        app.Click(id::PageButton(5));
        REQUIRE(WaitUntil([&] { return FaceColour(app.Control(id::PageButton(5))) == kFaceSelected; }));
        // Colours that only Save's repainting can put right.
        for (int page : {1, 5, 20})
            SendMessageA(app.Control(id::PageButton(page)), kSetFaceColor, 0x123456, 1);

        Settings s = Open(app, Defaults());
        ClickButton(s.save);
        WaitClosed(app, s);
        app.CheckNoMessageBox();

        const std::string bytes = folder.Read("notepages.dat");
        CHECK(bytes.size() == 211);
        CHECK(bytes == Records(Defaults()));
        for (int page = 1; page <= 20; ++page) {
            INFO("page " << page);
            CHECK(FaceColour(app.Control(id::PageButton(page))) == (page == 5 ? kFaceSelected : kFaceNormal));
        }
        // On screen too, away from the caption's letters.
        CHECK(PixelAt(app.Control(id::PageButton(5)), POINT{6, 6}) == kFaceSelected);
        CHECK(PixelAt(app.Control(id::PageButton(20)), POINT{6, 6}) == kFaceNormal);
    }

    TEST_CASE("edited labels, an empty one included, go onto the buttons and into the file, and come back on "
              "the next opening") {
        ProgramFolder folder;
        Labels saved = Defaults();
        saved[1] = "Work";
        folder.Write("notepages.dat", Records(saved));
        App app(folder);
        app.Click(id::PageButton(14));
        Settings s = Open(app, saved);

        Labels typed = saved;
        typed[13] = "My Notes 2";
        typed[0] = "ABC xyz 123";
        typed[2] = "";
        Retype(app, s.Box(14), typed[13]);
        Retype(app, s.Box(1), typed[0]);
        Retype(app, s.Box(3), typed[2]);
        ClickButton(s.save);
        WaitClosed(app, s);
        app.CheckNoMessageBox();

        CHECK(folder.Read("notepages.dat") == Records(typed));
        CHECK(Captions(app) == typed);
        CHECK(FaceColour(app.Control(id::PageButton(14))) == kFaceSelected);
        CHECK(FaceColour(app.Control(id::PageButton(1))) == kFaceNormal);

        Settings again = Open(app, typed);
        CHECK(BoxTexts(again) == typed);
        ClickButton(again.cancel);
        WaitClosed(app, again);
    }

    TEST_CASE("labels with characters other than letters, digits and blanks are refused, naming the highest "
              "failing field") {
        struct Refusal {
            const char* what;
            std::vector<std::pair<int, std::string>> boxes; // page, text
            int field;
        };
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
        folder.Write("notepages.dat", Records(Defaults()));
        App app(folder);
        const FolderSnapshot before = folder.Snapshot();
        Settings s = Open(app, Defaults());
        for (const Refusal& r : refusals) {
            INFO(r.what);
            Labels typed = Defaults();
            for (const auto& [page, text] : r.boxes) {
                SetText(s.Box(page), text);
                typed[static_cast<std::size_t>(page - 1)] = text;
            }
            ClickButton(s.save);
            const MessageBoxInfo box = app.WaitMessageBox(kBoxCaption);
            CHECK(box.text == RefusalText(r.field));
            CHECK(box.buttonIds == std::vector<int>{IDOK});
            CHECK_FALSE(IsWindowEnabled(s.form)); // the box is modal for the whole program
            app.Answer(box, IDOK);
            app.Settle();
            CHECK(IsWindowVisible(s.form));
            CHECK(BoxTexts(s) == typed);
            CHECK(folder.Snapshot() == before);
            CHECK(Captions(app) == Defaults());
            for (const auto& entry : r.boxes)
                SetText(s.Box(entry.first), Defaults()[static_cast<std::size_t>(entry.first - 1)]);
        }
        ClickButton(s.cancel);
        WaitClosed(app, s);
    }

    TEST_CASE("a box takes at most 12 characters, typed or pasted") {
        ProgramFolder folder;
        App app(folder);
        Settings s = Open(app, Defaults());

        ClickInto(app, s.Box(14));
        SetText(s.Box(14), "");
        Type("abcdefghijklm");
        app.Settle();
        CHECK(GetText(s.Box(14)) == "abcdefghijkl");

        SetClipboardText("Pasted label that is long");
        ClickInto(app, s.Box(2));
        SetText(s.Box(2), "");
        Key('V', {VK_CONTROL});
        REQUIRE(WaitUntil([&] { return !GetText(s.Box(2)).empty(); }, 2000));
        CHECK(GetText(s.Box(2)) == "Pasted label");

        ClickButton(s.save);
        WaitClosed(app, s);
        Labels expected = Defaults();
        expected[13] = "abcdefghijkl";
        expected[1] = "Pasted label";
        CHECK(folder.Read("notepages.dat") == Records(expected));
    }

    TEST_CASE("Cancel and the system close key leave buttons and file alone; Enter and Escape trigger neither "
              "button") {
        ProgramFolder folder;
        Labels saved = Defaults();
        saved[5] = "Home";
        folder.Write("notepages.dat", Records(saved));
        App app(folder);
        const FolderSnapshot before = folder.Snapshot();

        Settings s = Open(app, saved);
        Retype(app, s.Box(6), "Changed");
        Key(VK_RETURN);
        Key(VK_ESCAPE);
        app.Settle(300);
        CHECK(IsWindowVisible(s.form));
        app.CheckNoMessageBox();
        ClickButton(s.cancel);
        WaitClosed(app, s);
        CHECK(folder.Snapshot() == before);
        CHECK(Captions(app) == saved);

        Settings again = Open(app, saved);
        Retype(app, again.Box(6), "Changed");
        Key(VK_F4, {VK_MENU});
        WaitClosed(app, again);
        CHECK(folder.Snapshot() == before);
        CHECK(Captions(app) == saved);

        Settings third = Open(app, saved);
        CHECK(BoxTexts(third) == saved);
        ClickButton(third.cancel);
        WaitClosed(app, third);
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
            folder.Write("notepages.dat", Records(Defaults()));
            App app(folder);
            Settings s = Open(app, Defaults());
            SetText(s.Box(4), "Ideas");
            const std::string file = folder.PathOf("notepages.dat");
            std::optional<HeldFile> held;
            if (blocker.readOnly) {
                REQUIRE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
            } else {
                held.emplace(file);
            }

            ClickButton(s.save);
            const MessageBoxInfo box = app.WaitMessageBox(kBoxCaption);
            CHECK(box.text == "Error!: Permission denied");
            app.Answer(box, IDOK);
            WaitClosed(app, s);

            held.reset();
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            CHECK(folder.Read("notepages.dat") == Records(Defaults()));
            CHECK(folder.List() == std::vector<std::string>{"QuillmoorPagewick.exe", "notepages.dat"});
            Labels shown = Defaults();
            shown[3] = "Ideas";
            CHECK(Captions(app) == shown);
            CHECK(FaceColour(app.Control(id::PageButton(1))) == kFaceSelected);
        }
    }

    TEST_CASE("a label file held open by another program: the boxes show the defaults and nothing is reported") {
        ProgramFolder folder;
        Labels saved = Defaults();
        saved[0] = "Work";
        folder.Write("notepages.dat", Records(saved));
        App app(folder);
        REQUIRE(Captions(app) == saved);
        {
            HeldFile held = folder.Hold("notepages.dat");
            Settings s = Open(app, Defaults());
            CHECK(BoxTexts(s) == Defaults());
            app.CheckNoMessageBox();
            ClickButton(s.cancel);
            WaitClosed(app, s);
            app.CheckNoMessageBox();
        }
        CHECK(folder.Read("notepages.dat") == Records(saved));
        CHECK(Captions(app) == saved);
    }

    TEST_CASE("after the window closes the notebook holds the labels the buttons show, which the search prompt "
              "names, also when the write failed") {
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[3] = "milk";
        folder.Write("notedata.dat", Records(pages));
        App app(folder);
        SetText(app.Control(id::kSearchBox), "milk");
        auto searchShows = [&](const std::string& label) {
            app.Click(id::kSearch);
            const MessageBoxInfo question =
                app.WaitMessageBox("Stop here? Match on page 4 (" + label + ") - Info copied to clipboard.");
            app.Answer(question, IDNO);
            app.Answer(app.WaitMessageBox("Attention!"), IDOK);
        };

        Settings s = Open(app, Defaults());
        Retype(app, s.Box(4), "Shopping");
        ClickButton(s.save);
        WaitClosed(app, s);
        searchShows("Shopping");

        Labels saved = Defaults();
        saved[3] = "Shopping";
        const std::string file = folder.PathOf("notepages.dat");
        REQUIRE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
        Settings again = Open(app, saved);
        Retype(app, again.Box(4), "Groceries");
        ClickButton(again.save);
        app.Answer(app.WaitMessageBox(kBoxCaption), IDOK);
        WaitClosed(app, again);
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        CHECK(GetText(app.Control(id::PageButton(4))) == "Groceries");
        searchShows("Groceries");
    }

    TEST_CASE("a hand-edited label holding double quotes loses them at the first start, and later starts leave the "
              "label file as it is") {
        ProgramFolder folder;
        std::string file;
        for (int page = 1; page <= 20; ++page)
            file += page == 2 ? "\"My \"big\" notes\"\r\n" : "\"L" + std::to_string(page) + "\"\r\n";
        folder.Write("notepages.dat", file);
        // The record rules read the second line as two labels; the first start keeps them, without
        // their double quotes, and the label of page 20 is pushed out once.
        Labels expected = {"L1", "My ", "big notes"};
        for (int page = 3; page <= 19; ++page)
            expected.push_back("L" + std::to_string(page));

        {
            App app(folder);
            CHECK(Captions(app) == expected);
            CHECK(app.Close() == 0);
        }
        const std::string first = folder.Read("notepages.dat");
        CHECK(first == Records(expected));
        const FolderSnapshot afterFirst = folder.Snapshot();
        for (int start = 2; start <= 3; ++start) {
            CAPTURE(start);
            App app(folder);
            CHECK(Captions(app) == expected);
            CHECK(app.Close() == 0);
            CHECK(folder.Snapshot() == afterFirst);
        }
    }

    // Run under every locale of the text suite too (tests/e2e/text/text_suite.cmake).
    TEST_CASE("labels in other scripts go onto the buttons and into the label file, in the code page's form "
              "while it holds them") {
        const CodePageSample* sample = SampleOf(GetACP());
        REQUIRE_MESSAGE(sample, "no sample for code page " << GetACP());
        const std::string thai = "ไทย"; // in none of the code pages the program is tried under
        ProgramFolder folder;
        Labels labels = Defaults();
        {
            App app(folder);
            Settings s = Open(app, Defaults());
            SetUnicodeText(s.Box(1), sample->label);
            ClickButton(s.save);
            WaitClosed(app, s);
            CHECK(GetUnicodeText(app.Control(id::PageButton(1))) == sample->label);
            labels[0] = sample->labelBytes;
            CHECK(folder.Read("notepages.dat") == Records(labels));

            labels[0] = sample->label;
            Settings again = Open(app, labels);
            SetUnicodeText(again.Box(2), thai);
            ClickButton(again.save);
            WaitClosed(app, again);
            CHECK(GetUnicodeText(app.Control(id::PageButton(2))) == thai);
            labels[1] = thai;
            CHECK(folder.Read("notepages.dat") == "\xEF\xBB\xBF" + Records(labels));
            CHECK(app.Close() == 0);
        }
        // The next start reads them back and leaves the file as it is.
        const std::string file = folder.Read("notepages.dat");
        App app(folder);
        CHECK(GetUnicodeText(app.Control(id::PageButton(1))) == sample->label);
        CHECK(GetUnicodeText(app.Control(id::PageButton(2))) == thai);
        CHECK(folder.Read("notepages.dat") == file);
    }

} // TEST_SUITE
