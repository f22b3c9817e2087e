// End-to-end cases of the windows on screens of every size. The first case runs once on each of the
// virtual screens that tests/screens/suite.sh starts (1280x720, 1280x1024 and 1366x768 with a task
// bar, and 1920x1200), named by QP_SCREEN with its work area in QP_SCREEN_WORK; the second inside
// a Wine virtual desktop (QP_SCREEN "desktop"), whose size it changes while the program runs.
#include "CaptionFit.h"
#include "CaseHelpers.h"
#include "Checks.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace e2e;

namespace {

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string screenSize() {
    return std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
}

// A notebook with a page to look at in the screenshots, and two earlier versions of it for the
// history window.
void writeNotes(const ProgramFolder& folder) {
    std::vector<std::string> pages(20);
    pages[0] = "Shopping for Saturday:\r\n- milk and eggs\r\n- flour, sugar, butter\r\n- coffee\r\n\r\n"
               "Call the plumber about the kitchen tap.";
    pages[2] = "Page three";
    folder.write("notedata.dat", records(pages));
    pages[0] = "Shopping for Saturday:\r\n- milk and eggs";
    folder.write("Prev_Data_12-17-2026_09-02-40 rnd 7.txt", records(pages));
}

// Where the main window and each of its controls are, on the screen.
std::map<int, RECT> placesOf(HWND main) {
    std::map<int, RECT> places;
    GetWindowRect(main, &places[0]);
    for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        GetWindowRect(c, &places[GetDlgCtrlID(c)]);
    return places;
}

// CHECKs that each is where it was (0: the window itself).
void checkSamePlaces(const std::map<int, RECT>& now, const std::map<int, RECT>& before) {
    CHECK(now.size() == before.size());
    for (const auto& place : before) {
        const auto it = now.find(place.first);
        REQUIRE(it != now.end());
        INFO("control " << place.first << " was at " << describe(place.second) << ", is at " << describe(it->second));
        CHECK(EqualRect(&place.second, &it->second));
    }
}

// The desktop's size, changed as a user changes the screen's resolution; put back at the end.
class DisplayScope {
public:
    DisplayScope() = default;
    DisplayScope(const DisplayScope&) = delete;
    DisplayScope& operator=(const DisplayScope&) = delete;
    ~DisplayScope() { ChangeDisplaySettingsExA(nullptr, nullptr, nullptr, 0, nullptr); }

    // REQUIREs that the display takes the size and that the work area follows it.
    static void set(int width, int height) {
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        mode.dmPelsWidth = static_cast<DWORD>(width);
        mode.dmPelsHeight = static_cast<DWORD>(height);
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        REQUIRE(ChangeDisplaySettingsExA(nullptr, &mode, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL);
        const RECT wanted{0, 0, width, height};
        REQUIRE_MESSAGE(waitUntil([&] {
                            const RECT work = workArea();
                            return EqualRect(&work, &wanted) != FALSE;
                        }),
                        "the work area is " << describe(workArea()));
    }
};

// The main window's captions' fonts by control id (the height of the font each is given).
std::map<int, int> fontHeights(const App& app) {
    std::map<int, int> heights;
    for (const CaptionFit& fit : measureCaptions(app, app.main()))
        heights[fit.id] = fit.setFontHeight;
    return heights;
}

// The main window laid out as it is made at the largest DPI at most `dpi` at which it fits the work
// area, centred in it, nothing of it cut off, and its captions fitted.
void checkFitted(const App& app, int dpi, const std::string& at) {
    const RECT work = workArea();
    checkMainLayout(app.main(), fittingDpi(1350, 750, work, dpi), false);
    checkCentred(app.main());
    checkInside(app.main(), work, "main window" + at);
    checkCaptionsFit(app, app.main(), "main window" + at);
}

} // namespace

TEST_SUITE("screens") {

    TEST_CASE("on every screen the windows fit the work area: scaled down only where they would not fit") {
        const std::string screen = envOr("QP_SCREEN");
        REQUIRE_MESSAGE((!screen.empty() && screen != "desktop"),
                        "QP_SCREEN names the virtual screen that tests/screens/suite.sh started this run on");
        const RECT work = workArea();
        REQUIRE_MESSAGE(screenSize() == screen, "Wine sees a screen of " << screenSize());
        REQUIRE_MESSAGE(describe(work) == envOr("QP_SCREEN_WORK"), "Wine sees the work area " << describe(work));
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            const std::string at = " on " + screen + " at " + std::to_string(dpi) + " DPI";
            const std::string suffix = "-" + screen + "-" + std::to_string(dpi) + "dpi";
            ProgramFolder folder(screen + "-" + std::to_string(dpi));
            writeNotes(folder);
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            app.settle();
            screenshot("screen" + suffix);
            checkFitted(app, dpi, at);
            for (const SecondWindow& second : kSecondWindows) {
                checkSecondWindow(app, second, second.shot + suffix, second.name + at, [&](HWND form) {
                    const int fitting = fittingDpi(second.width, second.height, work, dpi);
                    CHECK(outerSize(form).cx == scaled(second.width, fitting));
                    CHECK(outerSize(form).cy == scaled(second.height, fitting));
                    checkInside(form, work, second.name + at);
                });
            }
            CHECK(app.close() == 0);
        }
    }

    TEST_CASE("the display changes while the program runs: the window fits the new work area, and is laid out as "
              "designed again on a large one") {
        REQUIRE_MESSAGE(envOr("QP_SCREEN") == "desktop",
                        "runs inside a Wine virtual desktop, whose size it changes (tests/screens/suite.sh)");
        DisplayScope display;
        DisplayScope::set(1920, 1200);
        ProgramFolder folder;
        writeNotes(folder);
        App app(folder);
        app.sendClick(id::pageButton(3));
        checkShown(app, "Page three");
        app.settle();
        HWND main = app.main();
        checkMainLayout(main, 96, false);
        checkCentred(main);
        const std::map<int, RECT> designed = placesOf(main);
        const std::map<int, int> designedFonts = fontHeights(app);

        // Smaller, but the window still fits where it is: nothing moves.
        DisplayScope::set(1920, 1080);
        app.settle();
        checkSamePlaces(placesOf(main), designed);

        // The page settings window is open when the display shrinks: the main window is scaled down,
        // the page settings window keeps its size and moves into the work area.
        const SecondWindow& settings = kSecondWindows[0];
        app.click(settings.opener);
        HWND form = app.waitTopWindow(settings.className);
        DisplayScope::set(1280, 720);
        const RECT small = workArea();
        REQUIRE_MESSAGE(waitUntil([&] {
                            RECT r{};
                            GetWindowRect(main, &r);
                            return r.right <= small.right && r.bottom <= small.bottom;
                        }),
                        "the main window was not fitted to the work area");
        app.settle();
        screenshot("1280x720-page-settings");
        CHECK(outerSize(form).cx == settings.width);
        CHECK(outerSize(form).cy == settings.height);
        checkInside(form, small, "page settings window on 1280x720");
        PostMessageA(form, WM_COMMAND, MAKEWPARAM(settings.closer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(form, settings.closer)));
        REQUIRE(waitUntil([&] { return !IsWindow(form); }));
        app.settle();
        screenshot("1280x720");
        checkFitted(app, 96, " on 1280x720");
        // One factor for the fonts too: every caption's font is smaller than designed.
        for (const auto& font : fontHeights(app)) {
            CAPTURE(font.first);
            CHECK(font.second < designedFonts.at(font.first));
        }

        // Each change that gives another scale lays the window out anew, centred: the design itself on
        // 1366x768, which it fits, and smaller again on 1280x1024.
        for (const auto& size : {std::pair{1366, 768}, std::pair{1280, 1024}}) {
            const int width = size.first, height = size.second;
            const std::string screen = std::to_string(width) + "x" + std::to_string(height);
            CAPTURE(screen);
            DisplayScope::set(width, height);
            const int fitting = fittingDpi(1350, 750, workArea(), 96);
            REQUIRE(waitUntil([&] {
                const RECT r = placesOf(main).at(0);
                return outerSize(main).cx == scaled(1350, fitting) && r.right <= width && r.bottom <= height;
            }));
            app.settle();
            screenshot(screen);
            checkFitted(app, 96, " on " + screen);
        }

        // Large again: laid out as designed, where it was at the start, with the page it showed.
        DisplayScope::set(1920, 1200);
        REQUIRE(waitUntil([&] { return outerSize(main).cx == 1350; }));
        app.settle();
        checkSamePlaces(placesOf(main), designed);
        CHECK(fontHeights(app) == designedFonts);
        checkMarked(app, 3);
        checkShown(app, "Page three");
        CHECK(app.close() == 0);
    }
}
