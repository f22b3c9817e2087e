// End-to-end cases of the first moments after start: the main window shows before page 1's text is
// in the text area, and whatever reaches the window in that moment must not take the still empty
// text area for page 1. A window draws its rounded buttons itself in its first paint: what it
// draws must be what the buttons paint themselves.
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <cstdio>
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

// Whether no part of the window or of any window inside it waits to be painted.
bool nothingToPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    for (HWND w : childWindows(window))
        if (GetUpdateRect(w, nullptr, FALSE)) return false;
    return true;
}

// Waits until the program has painted everything, also a paint under way (it answers a sent
// message only between two of its messages).
void waitPainted(const App& app, HWND window) {
    REQUIRE(waitUntil([&] { return nothingToPaint(window); }));
    app.settle(0);
    REQUIRE(nothingToPaint(window));
}

// The client rectangles, in `window`'s client coordinates, of the text boxes in it: a caret may
// blink there between two looks.
std::vector<RECT> textBoxes(HWND window) {
    std::vector<RECT> boxes;
    for (HWND c : childWindows(window)) {
        if (classOf(c) != "Edit") continue;
        RECT r{};
        GetClientRect(c, &r);
        MapWindowPoints(c, window, reinterpret_cast<POINT*>(&r), 2);
        boxes.push_back(r);
    }
    return boxes;
}

// The window as the program first painted it is, pixel for pixel, the window after it and every
// control in it has painted itself again, frames included (inside the text boxes, which paint
// themselves, a caret may blink).
void checkPaintsAsItself(const App& app, HWND window) {
    waitPainted(app, window);
    const ScreenImage first = captureClient(window);
    REQUIRE(RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN));
    waitPainted(app, window);
    const ScreenImage again = captureClient(window);
    REQUIRE(first.pixels.size() == again.pixels.size());
    const std::vector<RECT> boxes = textBoxes(window);
    const auto inBox = [&](std::size_t i) {
        const POINT p{static_cast<LONG>(i % static_cast<std::size_t>(first.width)),
                      static_cast<LONG>(i / static_cast<std::size_t>(first.width))};
        for (const RECT& r : boxes)
            if (PtInRect(&r, p)) return true;
        return false;
    };
    std::size_t differ = 0;
    std::size_t firstAt = 0;
    for (std::size_t i = first.pixels.size(); i-- > 0;)
        if (first.pixels[i] != again.pixels[i] && !inBox(i)) ++differ, firstAt = i;
    if (differ == 0) return;
    const auto x = static_cast<int>(firstAt % static_cast<std::size_t>(first.width));
    const auto y = static_cast<int>(firstAt / static_cast<std::size_t>(first.width));
    const auto colour = [](COLORREF c) {
        char text[16];
        std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
        return std::string(text);
    };
    FAIL_CHECK(differ << " of " << first.pixels.size() << " pixels differ, the first at client (" << x << ", " << y
                      << "): " << colour(first.pixels[firstAt]) << " first, " << colour(again.pixels[firstAt])
                      << " painted again (" << screenshot("painted-again", window) << ")");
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
            // The buttons as the click left them, drawn in the first frame.
            checkPaintsAsItself(app, app.main());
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

    TEST_CASE("the first frame of a window is what its controls paint themselves") {
        ProgramFolder folder;
        withNotes(folder);
        // A label that must shrink to fit its button, and one in a script the button face lacks
        // (the file in the Unicode form, after its byte order mark).
        folder.write("notepages.dat",
                     "\xEF\xBB\xBF" + records({"Home", "A label far too long to fit", "", "\xE4\xB8\xAD\xE6\x96\x87"}));
        App app(folder);
        SUBCASE("the main window") {
            checkPaintsAsItself(app, app.main());
        }
        SUBCASE("the page settings window") {
            app.click(id::kChangeLabels);
            const HWND settings = app.waitTopWindow(kSettingsClass);
            checkPaintsAsItself(app, settings);
            // Closed as the close box does, changing nothing.
            PostMessageA(settings, WM_CLOSE, 0, 0);
            CHECK(waitUntil([&] { return !IsWindow(settings); }));
        }
        CHECK(app.close() == 0);
    }
}
