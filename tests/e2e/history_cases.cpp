// End-to-end cases of a page's history window: opened with Ctrl+H and the page buttons' menu, its
// rows and previews, Restore, Escape and Enter, all through real keyboard and mouse input.
#include "CaseHelpers.h"
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kMenuClass = "#32768";
constexpr int kList = 1000;
constexpr int kPreview = 1001;
constexpr int kRestore = 1002;
constexpr int kClose = 1003;

LRESULT selected(HWND list) {
    return SendMessageA(list, LB_GETCURSEL, 0, 0);
}

// "MM-DD-YYYY HH:MM:SS" of a backup's name "Prev_Data_MM-DD-YYYY_HH-MM-SS rnd N.txt".
std::string dateOf(const std::string& backup) {
    std::string date = backup.substr(10, 19);
    date[10] = ' ';
    date[13] = ':';
    date[16] = ':';
    return date;
}

std::vector<std::string> backupNames(const ProgramFolder& folder) {
    std::vector<std::string> names;
    for (const std::string& name : folder.list())
        if (name.rfind("Prev_Data_", 0) == 0) names.push_back(name);
    return names;
}

void saveWithKeys(App& app, HWND area) {
    app.focus(area);
    key('S', {VK_CONTROL});
    app.answer(app.waitMessageBox(kAppCaption), IDOK);
}

// The history window once it shows, filled, with its first row selected.
HWND waitHistory(App& app) {
    HWND form = app.waitTopWindow(kHistoryClass);
    REQUIRE(waitUntil([&] { return selected(GetDlgItem(form, kList)) == 0; }));
    return form;
}

void waitClosed(HWND form) {
    REQUIRE_MESSAGE(waitUntil([&] { return !IsWindow(form); }), "the history window did not close");
}

// The window is owned by the main window, which it disables, and sits in its middle.
void checkModalOver(App& app, HWND form) {
    CHECK(GetWindow(form, GW_OWNER) == app.main());
    CHECK(!IsWindowEnabled(app.main()));
    RECT main{}, r{};
    GetWindowRect(app.main(), &main);
    GetWindowRect(form, &r);
    CHECK(std::abs((r.left - main.left) - (main.right - r.right)) <= 1);
    CHECK(std::abs((r.top - main.top) - (main.bottom - r.bottom)) <= 1);
}

// Right-clicks page button `page` and chooses the menu's one item with the keyboard.
void historyFromMenu(App& app, int page) {
    mouseRightClick(screenPoint(app.control(id::pageButton(page))));
    HWND menu = app.waitTopWindow(kMenuClass);
    (void)menu;
    key(VK_DOWN);
    key(VK_RETURN);
}

const std::string kMainTitle = "Quillmoor Pagewick 3.1 - (c) 2026 the Quillmoor Pagewick authors, MIT License";

} // namespace

TEST_SUITE("history") {
    TEST_CASE("three Saves of page 2 and an edit: Ctrl+H lists them newest first, Enter restores, Ctrl+Z takes it "
              "back, Save writes it") {
        ProgramFolder folder;
        App app(folder);
        HWND area = app.control(id::kTextArea);
        app.click(id::pageButton(2));
        checkMarked(app, 2);
        // Each Save in a second of its own, so that the backups' names tell their order.
        for (const char* text : {"one: the first text", "two: a second text\r\nin two lines", "three"}) {
            setText(area, text);
            saveWithKeys(app, area);
            Sleep(1100);
        }
        const std::vector<std::string> backups = backupNames(folder);
        REQUIRE(backups.size() == 2);
        const FolderSnapshot before = folder.snapshot();

        // Typed since the last Save: the page as it is now differs from it.
        app.focus(area);
        key(VK_END, {VK_CONTROL});
        type(" and four");
        REQUIRE(waitUntil([&] { return getText(area) == "three and four"; }));
        key('H', {VK_CONTROL});
        HWND form = waitHistory(app);
        checkModalOver(app, form);
        CHECK(getText(form) == kMainTitle + " - History of page 2 (Page 2)");
        HWND list = GetDlgItem(form, kList);
        HWND preview = GetDlgItem(form, kPreview);
        HWND restore = GetDlgItem(form, kRestore);
        // The backup made by the third Save holds the second text, and the newer name comes first.
        const std::string newer = backups[0] < backups[1] ? backups[1] : backups[0];
        const std::string older = backups[0] < backups[1] ? backups[0] : backups[1];
        CHECK(listRows(list) == std::vector<std::string>{"now   the page as it is   14 characters",
                                                         "last save   the page as saved   5 characters",
                                                         dateOf(newer) + "   backup   32 characters",
                                                         dateOf(older) + "   backup   19 characters"});
        // The text of the first row follows once the window has been painted.
        CHECK(waitUntil([&] { return getText(preview) == "three and four"; }));
        CHECK(!IsWindowEnabled(restore));
        CHECK(app.focusedId() == kList);

        // Tab goes list, text, Restore (once a row that can be restored is selected), Close.
        key(VK_DOWN);
        REQUIRE(waitUntil([&] { return getText(preview) == "three"; }));
        key(VK_DOWN);
        REQUIRE(waitUntil([&] { return getText(preview) == "two: a second text\r\nin two lines"; }));
        CHECK(IsWindowEnabled(restore));
        key(VK_DOWN);
        REQUIRE(waitUntil([&] { return getText(preview) == "one: the first text"; }));
        for (int expected : {kPreview, kRestore, kClose, kList}) {
            key(VK_TAB);
            REQUIRE(waitUntil([&] { return app.focusedId() == expected; }));
        }
        key(VK_UP);
        REQUIRE(waitUntil([&] { return selected(list) == 2; }));
        app.settle();
        screenshot("history window", form);

        // Enter restores the selected version and closes the window.
        key(VK_RETURN);
        waitClosed(form);
        checkShown(app, "two: a second text\r\nin two lines");
        CHECK(IsWindowEnabled(app.main()));
        CHECK(folder.snapshot() == before);

        // One edit: Ctrl+Z brings back the page as it was, and once more the restored text.
        app.focus(area);
        key('Z', {VK_CONTROL});
        checkShown(app, "three and four");
        key('Z', {VK_CONTROL});
        checkShown(app, "two: a second text\r\nin two lines");

        saveWithKeys(app, area);
        CHECK(folder.read("notedata.dat") == records({"", "two: a second text\r\nin two lines",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", ""}));
        CHECK(app.close() == 0);
    }

    TEST_CASE("the menu of another page's button: its versions, files left out and counted, Escape, Restore") {
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[0] = "page one";
        pages[4] = "five as saved";
        folder.write("notedata.dat", records(pages));
        pages[4] = "five before";
        folder.write("Prev_Data_12-01-2026_10-00-00 rnd 7.txt", records(pages));
        pages[4] = "five |quoted| earlier";
        folder.write("Prev_Data_11-30-2026_09-00-00 rnd 3.txt", records(pages));
        folder.write("Prev_Data_11-30-2026_08-00-00 rnd 4.txt", records(pages)); // the same text: one row
        pages[4] = "five typed, never saved";
        folder.write("Unsaved_12-02-2026_18-30-00.txt", records(pages));
        pages[4] = "five kept unread";
        folder.write("Unread_11-01-2026_07-00-00.txt", records(pages));
        // Named like backups, but a shopping list, a picture, and one that another program holds.
        folder.write("Prev_Data_12-03-2026_10-00-00 rnd 1.txt", "milk\r\neggs\r\n");
        folder.write("Prev_Data_12-04-2026_10-00-00 rnd 2.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
        folder.write("Prev_Data_12-05-2026_10-00-00 rnd 5.txt", records(pages));
        const FolderSnapshot before = folder.snapshot();
        std::optional<HeldFile> held(folder.hold("Prev_Data_12-05-2026_10-00-00 rnd 5.txt"));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        checkShown(app, "page one");

        historyFromMenu(app, 5);
        HWND form = waitHistory(app);
        checkModalOver(app, form);
        CHECK(getText(form) == kMainTitle + " - History of page 5 (Page 5)");
        HWND list = GetDlgItem(form, kList);
        const std::vector<std::string> expected{
            "now   the page as it is   13 characters",
            "12-02-2026 18:30:00   unsaved notes   23 characters",
            "12-01-2026 10:00:00   backup   11 characters",
            "11-30-2026 09:00:00   backup   21 characters",
            "11-01-2026 07:00:00   kept unread copy   16 characters",
            "3 files left out: they could not be read or are not a notebook",
        };
        CHECK(listRows(list) == expected);
        // Escape closes it and changes nothing.
        key(VK_ESCAPE);
        waitClosed(form);
        checkShown(app, "page one");
        checkMarked(app, 1);

        historyFromMenu(app, 5);
        form = waitHistory(app);
        list = GetDlgItem(form, kList);
        HWND preview = GetDlgItem(form, kPreview);
        REQUIRE(waitUntil([&] { return getText(preview) == "five as saved"; }));
        app.settle();
        mouseClick(screenPoint(list, POINT{40, static_cast<LONG>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) * 3 +
                                                                 SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) / 2)}));
        REQUIRE(waitUntil([&] { return selected(list) == 3; }));
        CHECK(waitUntil([&] { return getText(preview) == "five \"quoted\" earlier"; }));
        // The row of the files left out restores nothing.
        key(VK_END);
        REQUIRE(waitUntil([&] { return selected(list) == 5; }));
        CHECK(waitUntil([&] { return getText(preview).empty(); }));
        CHECK(!IsWindowEnabled(GetDlgItem(form, kRestore)));
        // Enter in the text of a version restores it too.
        key(VK_UP);
        key(VK_UP);
        REQUIRE(waitUntil([&] { return getText(preview) == "five \"quoted\" earlier"; }));
        mouseClick(screenPoint(preview, POINT{20, 10}));
        REQUIRE(waitUntil([&] { return app.focusedId() == kPreview; }));
        key(VK_RETURN);
        waitClosed(form);

        // The restore shows page 5 with the version in place, an unsaved change.
        checkMarked(app, 5);
        checkShown(app, "five \"quoted\" earlier");
        REQUIRE(waitUntil([&] { return folder.exists(recoveryName()); }));
        held.reset();
        FolderSnapshot now = folder.snapshot();
        now.erase(recoveryName());
        CHECK(now == before);
        app.focus(area);
        key('Z', {VK_CONTROL});
        checkShown(app, "five as saved");
        key('Z', {VK_CONTROL});
        checkShown(app, "five \"quoted\" earlier");

        app.requestClose();
        MessageBoxInfo question = app.waitMessageBox(kAppCaption);
        CHECK(question.text == "You have made changes!  Save changes now?");
        app.answer(question, IDNO);
        app.waitExit();
        CHECK(folder.snapshot() == before);
    }

    TEST_CASE("nothing opens while the delete question is open") {
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[0] = "page one";
        folder.write("notedata.dat", records(pages));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        app.click(id::kDelete);
        MessageBoxInfo question = app.waitMessageBox(kAppCaption);
        // The keys go to the question, in front; the mouse reaches the main window's buttons.
        key('H', {VK_CONTROL});
        mouseRightClick(screenPoint(app.control(id::pageButton(2))));
        app.settle(500);
        CHECK(app.topWindows(kHistoryClass).empty());
        bool menuShown = false;
        for (HWND menu : app.topWindows(kMenuClass))
            menuShown |= IsWindowVisible(menu) != FALSE;
        CHECK(!menuShown);
        CHECK(app.messageBoxes().size() == 1);
        app.answer(question, IDNO);
        checkShown(app, "page one");

        // Once it has been answered, the keys work again.
        app.focus(area);
        key('H', {VK_CONTROL});
        HWND form = waitHistory(app);
        CHECK(listRows(GetDlgItem(form, kList)) == std::vector<std::string>{"now   the page as it is   8 characters"});
        key(VK_ESCAPE);
        waitClosed(form);
        CHECK(app.close() == 0);
    }

    TEST_CASE("the window is laid out in design units at 96 and 120 DPI") {
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            app.focus(app.control(id::kTextArea));
            key('H', {VK_CONTROL});
            HWND form = waitHistory(app);
            RECT r{};
            GetWindowRect(form, &r);
            CHECK(r.right - r.left == (dpi == 96 ? 764 : 955));
            CHECK(r.bottom - r.top == (dpi == 96 ? 552 : 690));
            const RECT close = rectInParent(GetDlgItem(form, kClose));
            CHECK(close.left == (dpi == 96 ? 648 : 810));
            CHECK(close.right - close.left == (dpi == 96 ? 100 : 125));
            checkModalOver(app, form);
            key(VK_ESCAPE);
            waitClosed(form);
            CHECK(app.close() == 0);
        }
    }
}
