// End-to-end cases of a page's history window: opened with Ctrl+H and the page buttons' menu, its
// rows and previews, Restore, Escape and Enter, all through real keyboard and mouse input.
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

// The list's rows. Wine carries LB_GETTEXT across processes in wide characters whichever form the
// request takes, so it is asked for in that form.
std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT got =
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(wide.data()));
        wide.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        std::string text(wide.size() * 2, '\0');
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                              static_cast<int>(text.size()), nullptr, nullptr);
        text.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
        rows.push_back(text);
    }
    return rows;
}

LRESULT Selected(HWND list) {
    return SendMessageA(list, LB_GETCURSEL, 0, 0);
}

// "MM-DD-YYYY HH:MM:SS" of a backup's name "Prev_Data_MM-DD-YYYY_HH-MM-SS rnd N.txt".
std::string DateOf(const std::string& backup) {
    std::string date = backup.substr(10, 19);
    date[10] = ' ';
    date[13] = ':';
    date[16] = ':';
    return date;
}

std::vector<std::string> BackupNames(const ProgramFolder& folder) {
    std::vector<std::string> names;
    for (const std::string& name : folder.List())
        if (name.rfind("Prev_Data_", 0) == 0) names.push_back(name);
    return names;
}

void SaveWithKeys(App& app, HWND area) {
    app.Focus(area);
    Key('S', {VK_CONTROL});
    app.Answer(app.WaitMessageBox(kAppCaption), IDOK);
}

// The history window once it shows, filled, with its first row selected.
HWND WaitHistory(App& app) {
    HWND form = app.WaitTopWindow(kHistoryClass);
    REQUIRE(WaitUntil([&] { return Selected(GetDlgItem(form, kList)) == 0; }));
    return form;
}

void WaitClosed(HWND form) {
    REQUIRE_MESSAGE(WaitUntil([&] { return !IsWindow(form); }), "the history window did not close");
}

// The window is owned by the main window, which it disables, and sits in its middle.
void CheckModalOver(App& app, HWND form) {
    CHECK(GetWindow(form, GW_OWNER) == app.Main());
    CHECK(!IsWindowEnabled(app.Main()));
    RECT main{}, r{};
    GetWindowRect(app.Main(), &main);
    GetWindowRect(form, &r);
    CHECK(std::abs((r.left - main.left) - (main.right - r.right)) <= 1);
    CHECK(std::abs((r.top - main.top) - (main.bottom - r.bottom)) <= 1);
}

// Right-clicks page button `page` and chooses the menu's one item with the keyboard.
void HistoryFromMenu(App& app, int page) {
    MouseRightClick(ScreenPoint(app.Control(id::PageButton(page))));
    HWND menu = app.WaitTopWindow(kMenuClass);
    (void)menu;
    Key(VK_DOWN);
    Key(VK_RETURN);
}

const std::string kMainTitle = "Quillmoor Pagewick 3.1 - (c) 2026 the Quillmoor Pagewick authors, MIT License";

} // namespace

TEST_SUITE("history") {
    TEST_CASE("three Saves of page 2 and an edit: Ctrl+H lists them newest first, Enter restores, Ctrl+Z takes it "
              "back, Save writes it") {
        ProgramFolder folder;
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        app.Click(id::PageButton(2));
        CheckMarked(app, 2);
        // Each Save in a second of its own, so that the backups' names tell their order.
        for (const char* text : {"one: the first text", "two: a second text\r\nin two lines", "three"}) {
            SetText(area, text);
            SaveWithKeys(app, area);
            Sleep(1100);
        }
        const std::vector<std::string> backups = BackupNames(folder);
        REQUIRE(backups.size() == 2);
        const FolderSnapshot before = folder.Snapshot();

        // Typed since the last Save: the page as it is now differs from it.
        app.Focus(area);
        Key(VK_END, {VK_CONTROL});
        Type(" and four");
        REQUIRE(WaitUntil([&] { return GetText(area) == "three and four"; }));
        Key('H', {VK_CONTROL});
        HWND form = WaitHistory(app);
        CheckModalOver(app, form);
        CHECK(GetText(form) == kMainTitle + " - History of page 2 (Page 2)");
        HWND list = GetDlgItem(form, kList);
        HWND preview = GetDlgItem(form, kPreview);
        HWND restore = GetDlgItem(form, kRestore);
        // The backup made by the third Save holds the second text, and the newer name comes first.
        const std::string newer = backups[0] < backups[1] ? backups[1] : backups[0];
        const std::string older = backups[0] < backups[1] ? backups[0] : backups[1];
        CHECK(Rows(list) == std::vector<std::string>{"now   the page as it is   14 characters",
                                                     "last save   the page as saved   5 characters",
                                                     DateOf(newer) + "   backup   32 characters",
                                                     DateOf(older) + "   backup   19 characters"});
        // The text of the first row follows once the window has been painted.
        CHECK(WaitUntil([&] { return GetText(preview) == "three and four"; }));
        CHECK(!IsWindowEnabled(restore));
        CHECK(app.FocusedId() == kList);

        // Tab goes list, text, Restore (once a row that can be restored is selected), Close.
        Key(VK_DOWN);
        REQUIRE(WaitUntil([&] { return GetText(preview) == "three"; }));
        Key(VK_DOWN);
        REQUIRE(WaitUntil([&] { return GetText(preview) == "two: a second text\r\nin two lines"; }));
        CHECK(IsWindowEnabled(restore));
        Key(VK_DOWN);
        REQUIRE(WaitUntil([&] { return GetText(preview) == "one: the first text"; }));
        for (int expected : {kPreview, kRestore, kClose, kList}) {
            Key(VK_TAB);
            REQUIRE(WaitUntil([&] { return app.FocusedId() == expected; }));
        }
        Key(VK_UP);
        REQUIRE(WaitUntil([&] { return Selected(list) == 2; }));
        app.Settle();
        Screenshot("history window", form);

        // Enter restores the selected version and closes the window.
        Key(VK_RETURN);
        WaitClosed(form);
        CheckShown(app, "two: a second text\r\nin two lines");
        CHECK(IsWindowEnabled(app.Main()));
        CHECK(folder.Snapshot() == before);

        // One edit: Ctrl+Z brings back the page as it was, and once more the restored text.
        app.Focus(area);
        Key('Z', {VK_CONTROL});
        CheckShown(app, "three and four");
        Key('Z', {VK_CONTROL});
        CheckShown(app, "two: a second text\r\nin two lines");

        SaveWithKeys(app, area);
        CHECK(folder.Read("notedata.dat") == Records({"", "two: a second text\r\nin two lines",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", "",
                                                      "", ""}));
        CHECK(app.Close() == 0);
    }

    TEST_CASE("the menu of another page's button: its versions, files left out and counted, Escape, Restore") {
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[0] = "page one";
        pages[4] = "five as saved";
        folder.Write("notedata.dat", Records(pages));
        pages[4] = "five before";
        folder.Write("Prev_Data_12-01-2026_10-00-00 rnd 7.txt", Records(pages));
        pages[4] = "five |quoted| earlier";
        folder.Write("Prev_Data_11-30-2026_09-00-00 rnd 3.txt", Records(pages));
        folder.Write("Prev_Data_11-30-2026_08-00-00 rnd 4.txt", Records(pages)); // the same text: one row
        pages[4] = "five typed, never saved";
        folder.Write("Unsaved_12-02-2026_18-30-00.txt", Records(pages));
        pages[4] = "five kept unread";
        folder.Write("Unread_11-01-2026_07-00-00.txt", Records(pages));
        // Named like backups, but a shopping list, a picture, and one that another program holds.
        folder.Write("Prev_Data_12-03-2026_10-00-00 rnd 1.txt", "milk\r\neggs\r\n");
        folder.Write("Prev_Data_12-04-2026_10-00-00 rnd 2.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
        folder.Write("Prev_Data_12-05-2026_10-00-00 rnd 5.txt", Records(pages));
        const FolderSnapshot before = folder.Snapshot();
        std::optional<HeldFile> held(folder.Hold("Prev_Data_12-05-2026_10-00-00 rnd 5.txt"));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        CheckShown(app, "page one");

        HistoryFromMenu(app, 5);
        HWND form = WaitHistory(app);
        CheckModalOver(app, form);
        CHECK(GetText(form) == kMainTitle + " - History of page 5 (Page 5)");
        HWND list = GetDlgItem(form, kList);
        const std::vector<std::string> rows{
            "now   the page as it is   13 characters",
            "12-02-2026 18:30:00   unsaved notes   23 characters",
            "12-01-2026 10:00:00   backup   11 characters",
            "11-30-2026 09:00:00   backup   21 characters",
            "11-01-2026 07:00:00   kept unread copy   16 characters",
            "3 files left out: they could not be read or are not a notebook",
        };
        CHECK(Rows(list) == rows);
        // Escape closes it and changes nothing.
        Key(VK_ESCAPE);
        WaitClosed(form);
        CheckShown(app, "page one");
        CheckMarked(app, 1);

        HistoryFromMenu(app, 5);
        form = WaitHistory(app);
        list = GetDlgItem(form, kList);
        HWND preview = GetDlgItem(form, kPreview);
        REQUIRE(WaitUntil([&] { return GetText(preview) == "five as saved"; }));
        app.Settle();
        MouseClick(ScreenPoint(list, POINT{40, static_cast<LONG>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) * 3 +
                                                                 SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) / 2)}));
        REQUIRE(WaitUntil([&] { return Selected(list) == 3; }));
        CHECK(WaitUntil([&] { return GetText(preview) == "five \"quoted\" earlier"; }));
        // The row of the files left out restores nothing.
        Key(VK_END);
        REQUIRE(WaitUntil([&] { return Selected(list) == 5; }));
        CHECK(WaitUntil([&] { return GetText(preview).empty(); }));
        CHECK(!IsWindowEnabled(GetDlgItem(form, kRestore)));
        // Enter in the text of a version restores it too.
        Key(VK_UP);
        Key(VK_UP);
        REQUIRE(WaitUntil([&] { return GetText(preview) == "five \"quoted\" earlier"; }));
        MouseClick(ScreenPoint(preview, POINT{20, 10}));
        REQUIRE(WaitUntil([&] { return app.FocusedId() == kPreview; }));
        Key(VK_RETURN);
        WaitClosed(form);

        // The restore shows page 5 with the version in place, an unsaved change.
        CheckMarked(app, 5);
        CheckShown(app, "five \"quoted\" earlier");
        REQUIRE(WaitUntil([&] { return folder.Exists("notedata.recovery"); }));
        held.reset();
        FolderSnapshot now = folder.Snapshot();
        now.erase("notedata.recovery");
        CHECK(now == before);
        app.Focus(area);
        Key('Z', {VK_CONTROL});
        CheckShown(app, "five as saved");
        Key('Z', {VK_CONTROL});
        CheckShown(app, "five \"quoted\" earlier");

        app.RequestClose();
        MessageBoxInfo question = app.WaitMessageBox(kAppCaption);
        CHECK(question.text == "You have made changes!  Save changes now?");
        app.Answer(question, IDNO);
        app.WaitExit();
        CHECK(folder.Snapshot() == before);
    }

    TEST_CASE("nothing opens while the delete question is open") {
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[0] = "page one";
        folder.Write("notedata.dat", Records(pages));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        app.Click(id::kDelete);
        MessageBoxInfo question = app.WaitMessageBox(kAppCaption);
        // The keys go to the question, in front; the mouse reaches the main window's buttons.
        Key('H', {VK_CONTROL});
        MouseRightClick(ScreenPoint(app.Control(id::PageButton(2))));
        app.Settle(500);
        CHECK(app.TopWindows(kHistoryClass).empty());
        bool menuShown = false;
        for (HWND menu : app.TopWindows(kMenuClass))
            menuShown |= IsWindowVisible(menu) != FALSE;
        CHECK(!menuShown);
        CHECK(app.MessageBoxes().size() == 1);
        app.Answer(question, IDNO);
        CheckShown(app, "page one");

        // Once it has been answered, the keys work again.
        app.Focus(area);
        Key('H', {VK_CONTROL});
        HWND form = WaitHistory(app);
        CHECK(Rows(GetDlgItem(form, kList)) == std::vector<std::string>{"now   the page as it is   8 characters"});
        Key(VK_ESCAPE);
        WaitClosed(form);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("the window is laid out in design units at 96 and 120 DPI") {
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            app.Focus(app.Control(id::kTextArea));
            Key('H', {VK_CONTROL});
            HWND form = WaitHistory(app);
            RECT r{};
            GetWindowRect(form, &r);
            CHECK(r.right - r.left == (dpi == 96 ? 764 : 955));
            CHECK(r.bottom - r.top == (dpi == 96 ? 552 : 690));
            const RECT close = RectInParent(GetDlgItem(form, kClose));
            CHECK(close.left == (dpi == 96 ? 648 : 810));
            CHECK(close.right - close.left == (dpi == 96 ? 100 : 125));
            CheckModalOver(app, form);
            Key(VK_ESCAPE);
            WaitClosed(form);
            CHECK(app.Close() == 0);
        }
    }
}
