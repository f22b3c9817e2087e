// End-to-end cases of the first moments after start: the main window shows before page 1's text is
// in the text area, and whatever reaches the window in that moment must not take the still empty
// text area for page 1.
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kPage1 = "the first page\r\nkept whatever comes first";

std::string notes() {
    std::vector<std::string> pages(20);
    pages[0] = kPage1;
    pages[4] = "page five";
    return records(pages);
}

// Waits for the main window to be shown and, at once, sends it `message` without waiting for the
// answer. A sent message is handled before anything posted, so it is the first message the
// program's loop handles, ahead of page 1's text.
void sendAtFirstSight(App& app, UINT message, WPARAM wParam, int controlId) {
    HWND window = nullptr;
    const ULONGLONG until = GetTickCount64() + kWait;
    // No pause between looks: the window must be caught before the program has handled its queue.
    while (!window && GetTickCount64() < until && app.running()) {
        for (HWND w : app.topWindows(kMainClass))
            if (IsWindowVisible(w)) window = w;
    }
    REQUIRE_MESSAGE(window != nullptr, "the main window did not appear");
    const HWND control = controlId ? GetDlgItem(window, controlId) : nullptr;
    REQUIRE(SendNotifyMessageA(window, message, wParam, reinterpret_cast<LPARAM>(control)));
}

const ProgramFolder& withNotes(const ProgramFolder& folder) {
    folder.write("notedata.dat", notes());
    return folder;
}

// The program started on notes(), sent `message` the moment its window shows: a click of
// `controlId` for WM_COMMAND, or a close request.
struct FirstSight {
    ProgramFolder folder;
    App app;
    FirstSight(UINT message, int controlId) : app(withNotes(folder), StartOptions::noWait()) {
        sendAtFirstSight(app, message, message == WM_COMMAND ? MAKEWPARAM(controlId, BN_CLICKED) : 0, controlId);
    }
};

} // namespace

TEST_SUITE("main") {

    TEST_CASE("what reaches the window the moment it shows never takes the empty text area for page 1") {
        SUBCASE("a page click shows that page, and page 1 keeps its text") {
            FirstSight start(WM_COMMAND, id::pageButton(5));
            App& app = start.app;
            app.waitMainWindow();
            // Page 1's text, arriving after the click, does not replace the page clicked.
            checkShown(app, "page five");
            checkMarked(app, 5);
            app.click(id::pageButton(1));
            checkShown(app, kPage1);
            checkMarked(app, 1);
            CHECK(app.close() == 0);
            CHECK(start.folder.read("notedata.dat") == notes());
        }
        SUBCASE("a close request closes without asking and writes nothing") {
            FirstSight start(WM_CLOSE, 0);
            CHECK(start.app.waitExit() == 0);
            CHECK(start.folder.read("notedata.dat") == notes());
            for (const std::string& name : start.folder.list())
                CHECK(name.rfind("Prev_", 0) == std::string::npos); // no save, so no backup
        }
        SUBCASE("Save writes page 1's text") {
            FirstSight start(WM_COMMAND, id::kSave);
            App& app = start.app;
            app.waitMainWindow();
            MessageBoxInfo notice = app.waitMessageBox("Quillmoor Pagewick");
            CHECK(notice.text.rfind("Data has been saved!", 0) == 0);
            app.answer(notice, IDOK);
            CHECK(start.folder.read("notedata.dat") == notes());
            checkShown(app, kPage1);
            CHECK(app.close() == 0);
        }
        SUBCASE("a search stores nothing empty into page 1") {
            // With the search box empty the search only alerts, after storing the text area.
            FirstSight start(WM_COMMAND, id::kSearch);
            App& app = start.app;
            app.waitMainWindow();
            app.answer(app.waitMessageBox("Alert!"), IDOK);
            checkShown(app, kPage1);
            app.click(id::pageButton(5));
            checkShown(app, "page five");
            app.click(id::pageButton(1));
            checkShown(app, kPage1);
            CHECK(app.close() == 0);
        }
    }
}
