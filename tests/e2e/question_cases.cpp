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
std::string pages(const std::vector<std::pair<int, std::string>>& given) {
    // A page given twice keeps the later text. Page numbers run from 1 to 20 and are not checked.
    std::vector<std::string> pages(20);
    for (const auto& [page, text] : given)
        pages[static_cast<std::size_t>(page - 1)] = text;
    return records(pages);
}

// A page number outside 1 to 20 matches nothing, so labels(0, "") gives the twenty plain labels
// "Page 1" to "Page 20".
std::vector<std::string> labels(int page, const std::string& label) {
    std::vector<std::string> labels;
    for (int p = 1; p <= 20; ++p)
        labels.push_back(p == page ? label : "Page " + std::to_string(p));
    return labels;
}

// The box belongs to `owner`, which takes no input while the box is open; once the box is answered,
// the keyboard focus is back in `owner` unless another box follows.
void checkOwnedAndAnswer(App& app, const MessageBoxInfo& box, HWND owner, int answer, bool anotherFollows = false) {
    CHECK(GetWindow(box.window, GW_OWNER) == owner);
    CHECK_FALSE(IsWindowEnabled(owner));
    app.answer(box, answer);
    // IsChild is true for a control inside the owner, not for the owner itself, so the focus must
    // be back in a control. It is polled because it may return a moment after the box closes. With
    // another box to follow, the focus would go there instead.
    if (!anotherFollows) CHECK(waitUntil([&] { return IsChild(owner, app.focusedWindow()) != FALSE; }));
}

// The caption's width in the system's caption font, as the title bar draws it.
int captionTextWidth(const std::string& caption) {
    NONCLIENTMETRICSA metrics{};
    // Windows tells the structure's version by its size, so this must be set before the call.
    metrics.cbSize = sizeof metrics;
    REQUIRE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    REQUIRE(font != nullptr);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{};
    // DT_CALCRECT measures without drawing. DT_NOPREFIX counts an ampersand as a character instead
    // of an underline mark.
    DrawTextA(dc, caption.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back first, as a font still selected into a device context must not be
    // deleted.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return r.right - r.left;
}

LONG width(const RECT& r) {
    return r.right - r.left;
}

} // namespace

TEST_SUITE("questions") {

    TEST_CASE("a real click on page 4 while Delete asks about page 1 is refused: Yes empties page 1, page 4 keeps "
              "its text on disk") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "page one text"}, {4, "page four text"}}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        app.focus(area);

        // Real mouse input, not a posted message: a disabled window refuses the former, while a
        // message sent straight to its button would still get through.
        mouseClick(screenPoint(app.control(id::kDelete)));
        MessageBoxInfo box = app.waitMessageBox(kAppCaption);
        REQUIRE(box.text == "You are about to delete this entire page!  Delete it?");
        mouseClick(screenPoint(app.control(id::pageButton(4))));
        // Gives a click that did get through time to change the page before the checks.
        app.settle(300);
        // The click went nowhere: the question is still open and on top, page 1 still on show.
        CHECK(IsWindowVisible(box.window));
        CHECK(GetForegroundWindow() == box.window);
        CHECK(getText(area) == "page one text");

        app.answer(box, IDYES);
        checkShown(app, "");
        checkMarked(app, 1);
        app.click(id::kSave);
        app.answer(app.waitMessageBox(kAppCaption), IDOK);
        // Had the click switched pages, Yes would have emptied page 4; the file shows that page 1
        // was emptied and page 4 kept.
        CHECK(folder.read("notedata.dat") == pages({{4, "page four text"}}));
        CHECK(app.close() == 0);
    }

    TEST_CASE("every box belongs to the window it is about, and the focus goes back there when it closes") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "milk"}}));
        folder.write("notepages.dat", records(labels(0, "")));
        App app(folder);
        HWND main = app.main();
        HWND area = app.control(id::kTextArea);
        app.focus(area);

        // One box of the main window: how to bring it up, the caption to wait for and the answer
        // that closes it. anotherFollows tells checkOwnedAndAnswer to skip the focus check when
        // the answer leads straight to the next box.
        struct Row {
            const char* what;
            std::function<void()> open; // makes the box appear
            const char* caption;
            int answer;
            bool anotherFollows = false;
        };
        // The rows run in this order and build on each other. The empty search must come before
        // "milk" is put in the search box. No to the search question leads to the notice at the
        // end of the search, so that row has nothing to open. The print row comes last because it
        // empties the page that the search needs.
        const Row mainRows[] = {
            {"the delete question", [&] { app.click(id::kDelete); }, kAppCaption, IDNO},
            {"the empty search alert", [&] { app.click(id::kSearch); }, "Alert!", IDOK},
            {"a search question",
             [&] {
                 setText(app.control(id::kSearchBox), "milk");
                 app.click(id::kSearch);
             },
             "Stop here? Match on page 1 (Page 1) - Info copied to clipboard.", IDNO, true},
            {"the end of the search", [] {}, "Attention!", IDOK},
            {"the save notice", [&] { app.click(id::kSave); }, kAppCaption, IDOK},
            {"the print notice",
             [&] {
                 // Nothing to print: the notice comes without asking any printer.
                 setText(area, "");
                 app.click(id::kPrint);
             },
             "Attention!", IDOK},
        };
        for (const Row& row : mainRows) {
            INFO(std::string(row.what));
            row.open();
            checkOwnedAndAnswer(app, app.waitMessageBox(row.caption), main, row.answer, row.anotherFollows);
        }

        {
            INFO("a failed save");
            // Keeps the notebook open so that the save is refused; it is let go at the end of this
            // block.
            HeldFile held = folder.hold("notedata.dat");
            app.click(id::kSave);
            MessageBoxInfo error = app.waitMessageBox("An error has occurred!");
            CHECK(error.text == "Error!: Permission denied");
            checkOwnedAndAnswer(app, error, main, IDOK);
        }

        // The page settings window's own two boxes are its own.
        app.click(id::kChangeLabels);
        HWND settings = app.waitTopWindow(kSettingsClass);
        // Posted, not sent: SendMessage would return only after the handler had finished, and the
        // handler waits in the box that the test has yet to answer.
        const auto save = [&] {
            PostMessageA(settings, WM_COMMAND, MAKEWPARAM(kSettingsSave, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(settings, kSettingsSave)));
        };
        setText(GetDlgItem(settings, kSettingsBox14), "My_Notes");
        save();
        MessageBoxInfo refused = app.waitMessageBox(kAppCaption);
        CHECK(refused.text.rfind("Not saved...", 0) == 0);
        checkOwnedAndAnswer(app, refused, settings, IDOK);
        setText(GetDlgItem(settings, kSettingsBox14), "Notes");
        const std::string labelFile = folder.pathOf("notepages.dat");
        // The label "Notes" is accepted, so the save gets as far as the file, and the read-only
        // attribute makes the write fail.
        REQUIRE(SetFileAttributesA(labelFile.c_str(), FILE_ATTRIBUTE_READONLY));
        save();
        MessageBoxInfo failed = app.waitMessageBox(kAppCaption);
        CHECK(failed.text == "Error!: Permission denied");
        // Checked here and not through checkOwnedAndAnswer: this window closes after the box, so
        // the focus goes to the main window instead of back to its owner.
        CHECK(GetWindow(failed.window, GW_OWNER) == settings);
        CHECK_FALSE(IsWindowEnabled(settings));
        app.answer(failed, IDOK);
        REQUIRE(waitUntil([&] { return !IsWindow(settings); }));
        // Makes the label file writable and deletable again.
        SetFileAttributesA(labelFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        CHECK(waitUntil([&] { return IsChild(main, app.focusedWindow()) != FALSE; }));

        // An unsaved edit, so that closing has something to ask about.
        setText(area, "milk and more");
        app.requestClose();
        MessageBoxInfo close = app.waitMessageBox(kAppCaption);
        CHECK(close.text == "You have made changes!  Save changes now?");
        CHECK(GetWindow(close.window, GW_OWNER) == main);
        CHECK_FALSE(IsWindowEnabled(main));
        // No ends the program, so there is no focus to check; the case waits for the exit instead.
        app.answer(close, IDNO);
        CHECK(app.waitExit() == 0);
    }

    TEST_CASE("after a notice closes the keyboard reaches the main window again") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "some notes"}}));
        App app(folder);
        app.focus(app.control(id::kTextArea));
        key('S', {VK_CONTROL});
        app.answer(app.waitMessageBox(kAppCaption), IDOK);
        // Stricter than a focus anywhere in the main window: it must be back in the text area,
        // where it was before Ctrl+S.
        CHECK(waitUntil([&] { return app.focusedId() == id::kTextArea; }));
        // The shortcut works only if the keys reach the main window again, which the move to the
        // search box proves.
        key('F', {VK_CONTROL});
        CHECK(waitUntil([&] { return app.focusedId() == id::kSearchBox; }));
        key(VK_F1);
        HWND instructions = app.waitTopWindow(kInstructionsClass);
        PostMessageA(instructions, WM_CLOSE, 0, 0);
        REQUIRE(waitUntil([&] { return !IsWindow(instructions); }));
        CHECK(app.close() == 0);
    }

    TEST_CASE("the search question is as wide as its caption for a 12-character label on page 14, centred on the "
              "main window") {
        const std::string caption = "Stop here? Match on page 14 (ABCDEFGHIJKL) - Info copied to clipboard.";
        // 96 dots per inch is the normal scale, 120 is 125 percent.
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            folder.write("notedata.dat", pages({{14, "a needle in page 14"}}));
            folder.write("notepages.dat", records(labels(14, "ABCDEFGHIJKL")));
            // Stands before App so that the program starts under this setting; as the earlier
            // object, it also ends after App.
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            setText(app.control(id::kSearchBox), "needle");
            app.click(id::kSearch);
            MessageBoxInfo box = app.waitMessageBox(caption);

            RECT outer{}, client{}, main{}, work{};
            GetWindowRect(box.window, &outer);
            GetClientRect(box.window, &client);
            GetWindowRect(app.main(), &main);
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            const int text = captionTextWidth(caption);
            // A client rectangle starts at 0, so its right edge is its width, and the difference
            // is the borders on both sides together.
            const int frame = width(outer) - client.right;
            const int closeButton = GetSystemMetrics(SM_CXSIZE);
            MESSAGE("caption " << text << " px, box " << width(outer) << " px outside, frame " << frame
                               << ", close button " << closeButton);
            CHECK(width(outer) >= text + frame + closeButton);
            CHECK(width(outer) <= width(work));
            // Compares the sums of the edges, which are twice the centres: a difference of 2 means
            // centres 1 pixel apart.
            CHECK(std::abs((outer.left + outer.right) - (main.left + main.right)) <= 2);
            CHECK(std::abs((outer.top + outer.bottom) - (main.top + main.bottom)) <= 2);
            // Yes and No stand centred under the text, inside the box (to the few pixels by which the
            // platform's own layout puts them off the middle).
            RECT yes = clientRectOnScreen(GetDlgItem(box.window, IDYES));
            RECT no = clientRectOnScreen(GetDlgItem(box.window, IDNO));
            RECT inside = clientRectOnScreen(box.window);
            CHECK(yes.left >= inside.left);
            CHECK(no.right <= inside.right);
            CHECK(std::abs((yes.left + no.right) - (inside.left + inside.right)) <= 8);
            // The question shows the page's text from the match on: "a needle in page 14" without
            // its first two characters.
            CHECK(box.text == "needle in page 14");
            // No lets the search go on. It finds nothing more, and its closing notice has to be
            // answered before the program can be closed.
            app.answer(box, IDNO);
            app.answer(app.waitMessageBox("Attention!"), IDOK);
            CHECK(app.close() == 0);
        }
    }
}
