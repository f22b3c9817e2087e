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

std::string numberedPages() {
    std::vector<std::string> texts;
    for (int page = 1; page <= 20; ++page)
        texts.push_back("page " + std::to_string(page));
    return records(texts);
}

// The program started on twenty pages that read "page 1" to "page 20".
struct NumberedProgram {
    ProgramFolder folder;
    App app;
    HWND area;

    explicit NumberedProgram(std::string_view tag = {})
        : folder(tag), app(written(folder)), area(app.control(id::kTextArea)) {}

    static const ProgramFolder& written(const ProgramFolder& folder) {
        folder.write("notedata.dat", numberedPages());
        return folder;
    }
};

std::vector<std::string> backups(const ProgramFolder& folder) {
    std::vector<std::string> contents;
    for (const std::string& name : folder.list())
        if (name.rfind("Prev_Data_", 0) == 0) contents.push_back(folder.read(name));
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
SaveResult saveOnce(const char* tag, bool withKeys) {
    NumberedProgram p(tag);
    App& app = p.app;
    HWND area = p.area;
    app.focus(area);
    key(VK_END, {VK_CONTROL});
    type(" and more");
    REQUIRE(waitUntil([&] { return getText(area) == "page 1 and more"; }));
    if (withKeys)
        key('S', {VK_CONTROL});
    else
        app.click(id::kSave);
    const MessageBoxInfo box = app.waitMessageBox(kAppCaption);
    app.answer(box, IDOK);
    SaveResult result{box.text, p.folder.read("notedata.dat"), backups(p.folder)};
    // The key's character went nowhere: the page holds what was typed.
    CHECK(getText(area) == "page 1 and more");
    app.kill();
    return result;
}

} // namespace

TEST_SUITE("shortcuts") {
    TEST_CASE("Ctrl+S in the text area saves exactly as the Save button: notice, data file and backup") {
        const SaveResult button = saveOnce("button", false);
        const SaveResult keys = saveOnce("keys", true);
        CHECK(keys.notice.rfind("Data has been saved!", 0) == 0);
        CHECK(keys.backups == std::vector<std::string>{numberedPages()});
        CHECK(keys == button);
    }

    TEST_CASE("F3, Ctrl+P and F1 reach the Search, Print and Instructions operations from any control") {
        NumberedProgram p;
        App& app = p.app;
        HWND search = app.control(id::kSearchBox);
        setText(search, "page 3");

        // From a page button: the search flow asks at the match, No ends it.
        app.focus(app.control(id::pageButton(14)));
        key(VK_F3);
        MessageBoxInfo question = app.waitMessageBox("Stop here? Match on page 3 (Page 3) - Info copied to clipboard.");
        CHECK(question.text == "page 3");
        app.answer(question, IDNO);
        MessageBoxInfo done = app.waitMessageBox(kAttention);
        CHECK(done.text == "Search completed!");
        app.answer(done, IDOK);

        // From the text area, emptied: printing has nothing to print.
        setText(p.area, "");
        app.focus(p.area);
        key('P', {VK_CONTROL});
        MessageBoxInfo print = app.waitMessageBox(kAttention);
        CHECK(print.text == "There is nothing to print!");
        app.answer(print, IDOK);

        // From the search box.
        app.focus(search);
        key(VK_F1);
        HWND instructions = app.waitTopWindow(kInstructionsClass);
        PostMessageA(instructions, WM_CLOSE, 0, 0);
        REQUIRE(waitUntil([&] { return !IsWindow(instructions); }));
        CHECK(getText(search) == "page 3");
        app.checkNoMessageBox();
        // Page 1 was emptied: closing would ask to save.
        app.kill();
    }

    TEST_CASE("Ctrl+PageDown and Ctrl+PageUp go round the pages and leave the focus where it was") {
        NumberedProgram p;
        App& app = p.app;
        HWND area = p.area;
        app.click(id::pageButton(20));
        checkShown(app, "page 20");

        app.focus(area);
        key(VK_NEXT, {VK_CONTROL});
        checkShown(app, "page 1");
        checkMarked(app, 1);
        CHECK(app.focusedId() == id::kTextArea);
        key(VK_PRIOR, {VK_CONTROL});
        checkShown(app, "page 20");
        key(VK_PRIOR, {VK_CONTROL});
        checkShown(app, "page 19");
        CHECK(app.focusedId() == id::kTextArea);

        // From a page button, the switch stores the page as a click does, edits included.
        setText(area, "page 19 edited");
        app.focus(app.control(id::pageButton(5)));
        key(VK_NEXT, {VK_CONTROL});
        checkShown(app, "page 20");
        CHECK(app.focusedId() == id::pageButton(5));
        key(VK_PRIOR, {VK_CONTROL});
        checkShown(app, "page 19 edited");
        checkMarked(app, 19);
        app.kill();
    }

    TEST_CASE("Ctrl+F selects the search box's text; Ctrl+A selects all in a text box; Enter and Escape still do "
              "nothing") {
        ProgramFolder folder;
        folder.write("notedata.dat", records({"first line\r\nsecond line"}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        HWND search = app.control(id::kSearchBox);
        setText(search, "old words");

        app.focus(area);
        key(VK_END, {VK_CONTROL});
        key('A', {VK_CONTROL});
        CHECK(waitUntil([&] { return getSelection(area) == Selection{0, 23}; }));
        CHECK(getText(area) == "first line\r\nsecond line");

        key('F', {VK_CONTROL});
        REQUIRE(waitUntil([&] { return app.focusedId() == id::kSearchBox; }));
        CHECK(waitUntil([&] { return getSelection(search) == Selection{0, 9}; }));
        type("new");
        key(VK_RETURN);
        key(VK_ESCAPE);
        key(VK_LEFT);
        key('A', {VK_CONTROL});
        CHECK(waitUntil([&] { return getSelection(search) == Selection{0, 3}; }));
        app.settle(300);
        CHECK(getText(search) == "new");
        app.checkNoMessageBox();
        CHECK(app.focusedId() == id::kSearchBox);
        CHECK(app.close() == 0);
    }

    TEST_CASE("shortcuts do nothing while the delete question or the page settings window is open") {
        NumberedProgram p;
        App& app = p.app;
        HWND area = p.area;
        const FolderSnapshot before = p.folder.snapshot();

        // The question is modal to the main window and has the keyboard: the keys reach it, and the
        // main window does nothing.
        app.focus(area);
        app.click(id::kDelete);
        MessageBoxInfo question = app.waitMessageBox(kAppCaption);
        REQUIRE(waitUntil([&] { return IsChild(question.window, app.focusedWindow()) != FALSE; }));
        for (WORD vk : {WORD{VK_NEXT}, WORD{'S'}, WORD{'P'}})
            key(vk, {VK_CONTROL});
        key(VK_F1);
        key(VK_F3);
        key('F', {VK_CONTROL});
        app.settle(500);
        CHECK(app.messageBoxes().size() == 1);
        CHECK(app.topWindows(kInstructionsClass).empty());
        CHECK(IsChild(question.window, app.focusedWindow()));
        CHECK(getText(area) == "page 1");
        app.answer(question, IDNO);
        // The focus is back where it was.
        CHECK(waitUntil([&] { return app.focusedId() == id::kTextArea; }));

        app.click(id::kChangeLabels);
        HWND settings = app.waitTopWindow(kSettingsClass);
        app.settle();
        for (WORD vk : {WORD{VK_NEXT}, WORD{'S'}})
            key(vk, {VK_CONTROL});
        key(VK_F1);
        app.settle(500);
        CHECK(IsWindow(settings));
        app.checkNoMessageBox();
        CHECK(app.topWindows(kInstructionsClass).empty());
        PostMessageA(settings, WM_CLOSE, 0, 0);
        REQUIRE(waitUntil([&] { return !IsWindow(settings); }));

        checkShown(app, "page 1");
        checkMarked(app, 1);
        CHECK(p.folder.snapshot() == before);
        CHECK(app.close() == 0);
    }

    TEST_CASE("tooltips name the shortcuts of the action buttons and of the page buttons") {
        // The pointer rests where the window opens (it is centred): the move message that the window
        // gets for it makes no tooltip window, only a move of the pointer does.
        mouseMove(POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2});
        ProgramFolder folder;
        App app(folder);
        app.settle(300);
        CHECK(app.topWindows("tooltips_class32").empty());
        struct Row {
            int id;
            const char* tip;
        };
        for (const Row& row : {Row{id::kSave, "Save (Ctrl+S)"}, Row{id::kPrint, "Print (Ctrl+P)"},
                               Row{id::pageButton(7), "Ctrl+PageUp / Ctrl+PageDown: previous / next page; "
                                                      "right-click: history of this page (Ctrl+H)"}}) {
            CAPTURE(row.tip);
            HWND button = app.control(row.id);
            mouseMove(screenPoint(button, POINT{10, 10}));
            mouseMove(screenPoint(button, POINT{12, 12}));
            const bool shown = waitUntil([&] {
                for (HWND tip : app.topWindows("tooltips_class32"))
                    if (IsWindowVisible(tip) && getText(tip) == row.tip) return true;
                return false;
            });
            CHECK(shown);
        }
        screenshot("page button tooltip");
        mouseMove(POINT{5, 5});
        CHECK(app.close() == 0);
    }
}
