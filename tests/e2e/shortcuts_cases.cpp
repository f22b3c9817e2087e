// End-to-end cases of the main window's keyboard shortcuts, Ctrl+A in the text boxes and the tooltips,
// all through real keyboard and mouse input.
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kAttention = "Attention!";

std::string NumberedPages() {
    std::vector<std::string> texts;
    for (int page = 1; page <= 20; ++page)
        texts.push_back("page " + std::to_string(page));
    return Records(texts);
}

// The program started on twenty pages that read "page 1" to "page 20".
struct NumberedProgram {
    ProgramFolder folder;
    App app;
    HWND area;

    explicit NumberedProgram(std::string_view tag = {})
        : folder(tag), app(Written(folder)), area(app.Control(id::kTextArea)) {}

    static const ProgramFolder& Written(const ProgramFolder& folder) {
        folder.Write("notedata.dat", NumberedPages());
        return folder;
    }
};

std::vector<std::string> Backups(const ProgramFolder& folder) {
    std::vector<std::string> contents;
    for (const std::string& name : folder.List())
        if (name.rfind("Prev_Data_", 0) == 0) contents.push_back(folder.Read(name));
    return contents;
}

// What a save leaves behind: its notice, the data file and the backups' contents.
struct SaveResult {
    std::string notice;
    std::string data;
    std::vector<std::string> backups;
    bool operator==(const SaveResult&) const = default;
};

// Types into page 1 of a fresh program and saves, with the button or with `keys` pressed in the text area.
SaveResult SaveOnce(const char* tag, bool withKeys) {
    NumberedProgram p(tag);
    App& app = p.app;
    HWND area = p.area;
    app.Focus(area);
    Key(VK_END, {VK_CONTROL});
    Type(" and more");
    REQUIRE(WaitUntil([&] { return GetText(area) == "page 1 and more"; }));
    if (withKeys)
        Key('S', {VK_CONTROL});
    else
        app.Click(id::kSave);
    const MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
    app.Answer(box, IDOK);
    SaveResult result{box.text, p.folder.Read("notedata.dat"), Backups(p.folder)};
    // The key's character went nowhere: the page holds what was typed.
    CHECK(GetText(area) == "page 1 and more");
    app.Kill();
    return result;
}

} // namespace

TEST_SUITE("shortcuts") {
    TEST_CASE("Ctrl+S in the text area saves exactly as the Save button: notice, data file and backup") {
        const SaveResult button = SaveOnce("button", false);
        const SaveResult keys = SaveOnce("keys", true);
        CHECK(keys.notice.rfind("Data has been saved!", 0) == 0);
        CHECK(keys.backups == std::vector<std::string>{NumberedPages()});
        CHECK(keys == button);
    }

    TEST_CASE("F3, Ctrl+P and F1 reach the Search, Print and Instructions operations from any control") {
        NumberedProgram p;
        App& app = p.app;
        HWND search = app.Control(id::kSearchBox);
        SetText(search, "page 3");

        // From a page button: the search flow asks at the match, No ends it.
        app.Focus(app.Control(id::PageButton(14)));
        Key(VK_F3);
        MessageBoxInfo question = app.WaitMessageBox("Stop here? Match on page 3 (Page 3) - Info copied to clipboard.");
        CHECK(question.text == "page 3");
        app.Answer(question, IDNO);
        MessageBoxInfo done = app.WaitMessageBox(kAttention);
        CHECK(done.text == "Search completed!");
        app.Answer(done, IDOK);

        // From the text area, emptied: printing has nothing to print.
        SetText(p.area, "");
        app.Focus(p.area);
        Key('P', {VK_CONTROL});
        MessageBoxInfo print = app.WaitMessageBox(kAttention);
        CHECK(print.text == "There is nothing to print!");
        app.Answer(print, IDOK);

        // From the search box.
        app.Focus(search);
        Key(VK_F1);
        HWND instructions = app.WaitTopWindow(kInstructionsClass);
        PostMessageA(instructions, WM_CLOSE, 0, 0);
        REQUIRE(WaitUntil([&] { return !IsWindow(instructions); }));
        CHECK(GetText(search) == "page 3");
        app.CheckNoMessageBox();
        // Page 1 was emptied: closing would ask to save.
        app.Kill();
    }

    TEST_CASE("Ctrl+PageDown and Ctrl+PageUp go round the pages and leave the focus where it was") {
        NumberedProgram p;
        App& app = p.app;
        HWND area = p.area;
        app.Click(id::PageButton(20));
        CheckShown(app, "page 20");

        app.Focus(area);
        Key(VK_NEXT, {VK_CONTROL});
        CheckShown(app, "page 1");
        CheckMarked(app, 1);
        CHECK(app.FocusedId() == id::kTextArea);
        Key(VK_PRIOR, {VK_CONTROL});
        CheckShown(app, "page 20");
        Key(VK_PRIOR, {VK_CONTROL});
        CheckShown(app, "page 19");
        CHECK(app.FocusedId() == id::kTextArea);

        // From a page button, the switch stores the page as a click does, edits included.
        SetText(area, "page 19 edited");
        app.Focus(app.Control(id::PageButton(5)));
        Key(VK_NEXT, {VK_CONTROL});
        CheckShown(app, "page 20");
        CHECK(app.FocusedId() == id::PageButton(5));
        Key(VK_PRIOR, {VK_CONTROL});
        CheckShown(app, "page 19 edited");
        CheckMarked(app, 19);
        app.Kill();
    }

    TEST_CASE("Ctrl+F selects the search box's text; Ctrl+A selects all in a text box; Enter and Escape still do "
              "nothing") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Records({"first line\r\nsecond line"}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        HWND search = app.Control(id::kSearchBox);
        SetText(search, "old words");

        app.Focus(area);
        Key(VK_END, {VK_CONTROL});
        Key('A', {VK_CONTROL});
        CHECK(WaitUntil([&] { return GetSelection(area) == Selection{0, 23}; }));
        CHECK(GetText(area) == "first line\r\nsecond line");

        Key('F', {VK_CONTROL});
        REQUIRE(WaitUntil([&] { return app.FocusedId() == id::kSearchBox; }));
        CHECK(WaitUntil([&] { return GetSelection(search) == Selection{0, 9}; }));
        Type("new");
        Key(VK_RETURN);
        Key(VK_ESCAPE);
        Key(VK_LEFT);
        Key('A', {VK_CONTROL});
        CHECK(WaitUntil([&] { return GetSelection(search) == Selection{0, 3}; }));
        app.Settle(300);
        CHECK(GetText(search) == "new");
        app.CheckNoMessageBox();
        CHECK(app.FocusedId() == id::kSearchBox);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("shortcuts do nothing while the delete question or the page settings window is open") {
        NumberedProgram p;
        App& app = p.app;
        HWND area = p.area;
        const FolderSnapshot before = p.folder.Snapshot();

        // The question is modal to the main window and has the keyboard: the keys reach it, and the
        // main window does nothing.
        app.Focus(area);
        app.Click(id::kDelete);
        MessageBoxInfo question = app.WaitMessageBox(kAppCaption);
        REQUIRE(WaitUntil([&] { return IsChild(question.window, app.FocusedWindow()) != FALSE; }, 3000));
        for (WORD key : {WORD{VK_NEXT}, WORD{'S'}, WORD{'P'}})
            Key(key, {VK_CONTROL});
        Key(VK_F1);
        Key(VK_F3);
        Key('F', {VK_CONTROL});
        app.Settle(500);
        CHECK(app.MessageBoxes().size() == 1);
        CHECK(app.TopWindows(kInstructionsClass).empty());
        CHECK(IsChild(question.window, app.FocusedWindow()));
        CHECK(GetText(area) == "page 1");
        app.Answer(question, IDNO);
        // The focus is back where it was.
        CHECK(WaitUntil([&] { return app.FocusedId() == id::kTextArea; }, 3000));

        app.Click(id::kChangeLabels);
        HWND settings = app.WaitTopWindow(kSettingsClass);
        app.Settle();
        for (WORD key : {WORD{VK_NEXT}, WORD{'S'}})
            Key(key, {VK_CONTROL});
        Key(VK_F1);
        app.Settle(500);
        CHECK(IsWindow(settings));
        app.CheckNoMessageBox();
        CHECK(app.TopWindows(kInstructionsClass).empty());
        PostMessageA(settings, WM_CLOSE, 0, 0);
        REQUIRE(WaitUntil([&] { return !IsWindow(settings); }));

        CheckShown(app, "page 1");
        CheckMarked(app, 1);
        CHECK(p.folder.Snapshot() == before);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("tooltips name the shortcuts of the action buttons and of the page buttons") {
        // The pointer rests where the window opens (it is centred): the move message that the window
        // gets for it makes no tooltip window, only a move of the pointer does.
        MouseMove(POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2});
        ProgramFolder folder;
        App app(folder);
        app.Settle(300);
        CHECK(app.TopWindows("tooltips_class32").empty());
        struct Row {
            int id;
            const char* tip;
        };
        for (const Row& row : {Row{id::kSave, "Save (Ctrl+S)"}, Row{id::kPrint, "Print (Ctrl+P)"},
                               Row{id::PageButton(7), "Ctrl+PageUp / Ctrl+PageDown: previous / next page; "
                                                      "right-click: history of this page (Ctrl+H)"}}) {
            CAPTURE(row.tip);
            HWND button = app.Control(row.id);
            MouseMove(ScreenPoint(button, POINT{10, 10}));
            MouseMove(ScreenPoint(button, POINT{12, 12}));
            const bool shown = WaitUntil([&] {
                for (HWND tip : app.TopWindows("tooltips_class32"))
                    if (IsWindowVisible(tip) && GetText(tip) == row.tip) return true;
                return false;
            });
            CHECK(shown);
        }
        Screenshot("page button tooltip");
        MouseMove(POINT{5, 5});
        CHECK(app.Close() == 0);
    }
}
