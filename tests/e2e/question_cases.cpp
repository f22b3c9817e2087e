// End-to-end cases of the program's message boxes as a user meets them: each belongs to the window it
// is about, a question keeps real input away from that window until it is answered, the focus comes
// back when a box closes, and the search question is as wide as its caption.
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr int kSettingsBox14 = 1001; // the page settings window's box of page 14
constexpr int kSettingsSave = 1014;  // and its Save button

// Twenty pages, empty unless given.
std::string Pages(const std::vector<std::pair<int, std::string>>& given) {
    std::vector<std::string> pages(20);
    for (const auto& [page, text] : given)
        pages[static_cast<std::size_t>(page - 1)] = text;
    return Records(pages);
}

std::vector<std::string> Labels(int page, const std::string& label) {
    std::vector<std::string> labels;
    for (int p = 1; p <= 20; ++p)
        labels.push_back(p == page ? label : "Page " + std::to_string(p));
    return labels;
}

// The box belongs to `owner`, which takes no input while the box is open; once the box is answered,
// the keyboard focus is back in `owner` unless another box follows.
void CheckOwnedAndAnswer(App& app, const MessageBoxInfo& box, HWND owner, int answer, bool anotherFollows = false) {
    CHECK(GetWindow(box.window, GW_OWNER) == owner);
    CHECK_FALSE(IsWindowEnabled(owner));
    app.Answer(box, answer);
    if (!anotherFollows) CHECK(WaitUntil([&] { return IsChild(owner, app.FocusedWindow()) != FALSE; }, 3000));
}

// The caption's width in the system's caption font, as the title bar draws it.
int CaptionTextWidth(const std::string& caption) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    REQUIRE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    REQUIRE(font != nullptr);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{};
    DrawTextA(dc, caption.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return r.right - r.left;
}

LONG Width(const RECT& r) {
    return r.right - r.left;
}

} // namespace

TEST_SUITE("questions") {

    TEST_CASE("a real click on page 4 while Delete asks about page 1 is refused: Yes empties page 1, page 4 keeps "
              "its text on disk") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "page one text"}, {4, "page four text"}}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        app.Focus(area);

        MouseClick(ScreenPoint(app.Control(id::kDelete)));
        MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
        REQUIRE(box.text == "You are about to delete this entire page!  Delete it?");
        MouseClick(ScreenPoint(app.Control(id::PageButton(4))));
        app.Settle(300);
        // The click went nowhere: the question is still open and on top, page 1 still on show.
        CHECK(IsWindowVisible(box.window));
        CHECK(GetForegroundWindow() == box.window);
        CHECK(GetText(area) == "page one text");

        app.Answer(box, IDYES);
        CheckShown(app, "");
        CheckMarked(app, 1);
        app.Click(id::kSave);
        app.Answer(app.WaitMessageBox(kAppCaption), IDOK);
        CHECK(folder.Read("notedata.dat") == Pages({{4, "page four text"}}));
        CHECK(app.Close() == 0);
    }

    TEST_CASE("every box belongs to the window it is about, and the focus goes back there when it closes") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "milk"}}));
        folder.Write("notepages.dat", Records(Labels(0, "")));
        App app(folder);
        HWND main = app.Main();
        HWND area = app.Control(id::kTextArea);
        app.Focus(area);

        struct Row {
            const char* what;
            std::function<void()> open; // makes the box appear
            const char* caption;
            int answer;
            bool anotherFollows = false;
        };
        const Row mainRows[] = {
            {"the delete question", [&] { app.Click(id::kDelete); }, kAppCaption, IDNO},
            {"the empty search alert", [&] { app.Click(id::kSearch); }, "Alert!", IDOK},
            {"a search question",
             [&] {
                 SetText(app.Control(id::kSearchBox), "milk");
                 app.Click(id::kSearch);
             },
             "Stop here? Match on page 1 (Page 1) - Info copied to clipboard.", IDNO, true},
            {"the end of the search", [] {}, "Attention!", IDOK},
            {"the save notice", [&] { app.Click(id::kSave); }, kAppCaption, IDOK},
            {"the print notice",
             [&] {
                 // Nothing to print: the notice comes without asking any printer.
                 SetText(area, "");
                 app.Click(id::kPrint);
             },
             "Attention!", IDOK},
        };
        for (const Row& row : mainRows) {
            INFO(std::string(row.what));
            row.open();
            CheckOwnedAndAnswer(app, app.WaitMessageBox(row.caption), main, row.answer, row.anotherFollows);
        }

        {
            INFO("a failed save");
            HeldFile held = folder.Hold("notedata.dat");
            app.Click(id::kSave);
            MessageBoxInfo error = app.WaitMessageBox("An error has occurred!");
            CHECK(error.text == "Error!: Permission denied");
            CheckOwnedAndAnswer(app, error, main, IDOK);
        }

        // The page settings window's own two boxes are its own.
        app.Click(id::kChangeLabels);
        HWND settings = app.WaitTopWindow(kSettingsClass);
        const auto save = [&] {
            PostMessageA(settings, WM_COMMAND, MAKEWPARAM(kSettingsSave, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(settings, kSettingsSave)));
        };
        SetText(GetDlgItem(settings, kSettingsBox14), "My_Notes");
        save();
        MessageBoxInfo refused = app.WaitMessageBox(kAppCaption);
        CHECK(refused.text.rfind("Not saved...", 0) == 0);
        CheckOwnedAndAnswer(app, refused, settings, IDOK);
        SetText(GetDlgItem(settings, kSettingsBox14), "Notes");
        const std::string labelFile = folder.PathOf("notepages.dat");
        REQUIRE(SetFileAttributesA(labelFile.c_str(), FILE_ATTRIBUTE_READONLY));
        save();
        MessageBoxInfo failed = app.WaitMessageBox(kAppCaption);
        CHECK(failed.text == "Error!: Permission denied");
        CHECK(GetWindow(failed.window, GW_OWNER) == settings);
        CHECK_FALSE(IsWindowEnabled(settings));
        app.Answer(failed, IDOK);
        REQUIRE(WaitUntil([&] { return !IsWindow(settings); }));
        SetFileAttributesA(labelFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        CHECK(WaitUntil([&] { return IsChild(main, app.FocusedWindow()) != FALSE; }, 3000));

        SetText(area, "milk and more");
        app.RequestClose();
        MessageBoxInfo close = app.WaitMessageBox(kAppCaption);
        CHECK(close.text == "You have made changes!  Save changes now?");
        CHECK(GetWindow(close.window, GW_OWNER) == main);
        CHECK_FALSE(IsWindowEnabled(main));
        app.Answer(close, IDNO);
        CHECK(app.WaitExit() == 0);
    }

    TEST_CASE("after a notice closes the keyboard reaches the main window again") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "some notes"}}));
        App app(folder);
        app.Focus(app.Control(id::kTextArea));
        Key('S', {VK_CONTROL});
        app.Answer(app.WaitMessageBox(kAppCaption), IDOK);
        CHECK(WaitUntil([&] { return app.FocusedId() == id::kTextArea; }, 3000));
        Key('F', {VK_CONTROL});
        CHECK(WaitUntil([&] { return app.FocusedId() == id::kSearchBox; }, 3000));
        Key(VK_F1);
        HWND instructions = app.WaitTopWindow(kInstructionsClass);
        PostMessageA(instructions, WM_CLOSE, 0, 0);
        REQUIRE(WaitUntil([&] { return !IsWindow(instructions); }));
        CHECK(app.Close() == 0);
    }

    TEST_CASE("the search question is as wide as its caption for a 12-character label on page 14, centred on the "
              "main window") {
        const std::string caption = "Stop here? Match on page 14 (ABCDEFGHIJKL) - Info copied to clipboard.";
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            folder.Write("notedata.dat", Pages({{14, "a needle in page 14"}}));
            folder.Write("notepages.dat", Records(Labels(14, "ABCDEFGHIJKL")));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            SetText(app.Control(id::kSearchBox), "needle");
            app.Click(id::kSearch);
            MessageBoxInfo box = app.WaitMessageBox(caption);

            RECT outer{}, client{}, main{}, work{};
            GetWindowRect(box.window, &outer);
            GetClientRect(box.window, &client);
            GetWindowRect(app.Main(), &main);
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            const int text = CaptionTextWidth(caption);
            const int frame = Width(outer) - client.right;
            const int closeButton = GetSystemMetrics(SM_CXSIZE);
            MESSAGE("caption " << text << " px, box " << Width(outer) << " px outside, frame " << frame
                               << ", close button " << closeButton);
            CHECK(Width(outer) >= text + frame + closeButton);
            CHECK(Width(outer) <= Width(work));
            CHECK(std::abs((outer.left + outer.right) - (main.left + main.right)) <= 2);
            CHECK(std::abs((outer.top + outer.bottom) - (main.top + main.bottom)) <= 2);
            // Yes and No stand centred under the text, inside the box (to the few pixels by which the
            // platform's own layout puts them off the middle).
            RECT yes = ClientRectOnScreen(GetDlgItem(box.window, IDYES));
            RECT no = ClientRectOnScreen(GetDlgItem(box.window, IDNO));
            RECT inside = ClientRectOnScreen(box.window);
            CHECK(yes.left >= inside.left);
            CHECK(no.right <= inside.right);
            CHECK(std::abs((yes.left + no.right) - (inside.left + inside.right)) <= 8);
            CHECK(box.text == "needle in page 14");
            app.Answer(box, IDNO);
            app.Answer(app.WaitMessageBox("Attention!"), IDOK);
            CHECK(app.Close() == 0);
        }
    }
}
