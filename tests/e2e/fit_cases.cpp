// End-to-end check that every caption and static text of the three windows fits inside its
// control, at 96 and 120 DPI: measured with the control's own font inside the program, and read
// off the screen, with a screenshot of each window for a person to look at.
#include "CaptionFit.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr int kSettingsCancel = 1013;    // the page settings window's Cancel button
constexpr int kInstructionsClose = 1001; // the instructions window's button

// Opens a window of the main window's button `opener`, photographs and checks it, and closes it
// with its own button `closer`.
void CheckSecondWindow(App& app, int opener, const char* className, int closer, const std::string& shot,
                       const std::string& name) {
    app.Click(opener);
    HWND form = app.WaitTopWindow(className);
    app.Settle();
    Screenshot(shot, form);
    CheckCaptionsFit(app, form, name);
    PostMessageA(form, WM_COMMAND, MAKEWPARAM(closer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(form, closer)));
    REQUIRE_MESSAGE(WaitUntil([&] { return !IsWindow(form); }), "the window did not close");
}

} // namespace

TEST_SUITE("fit") {

    TEST_CASE("captions fit their controls at 96 and 120 DPI") {
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            const std::string suffix = "-" + std::to_string(dpi) + "dpi";
            const std::string at = " at " + std::to_string(dpi) + " DPI";
            ProgramFolder folder(std::to_string(dpi));
            // A page of notes, for the screenshots that scripts/readme-screenshots.sh puts in the README.
            std::vector<std::string> pages(20);
            pages[0] = "Shopping for Saturday:\r\n- milk and eggs\r\n- flour, sugar, butter\r\n- coffee\r\n\r\n"
                       "Call the plumber about the kitchen tap.";
            folder.Write("notedata.dat", Records(pages));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);

            app.Settle();
            Screenshot("main" + suffix, app.Main());
            CheckCaptionsFit(app, app.Main(), "main window" + at);

            CheckSecondWindow(app, id::kChangeLabels, kSettingsClass, kSettingsCancel, "page-settings" + suffix,
                              "page settings window" + at);
            CheckSecondWindow(app, id::kInstructions, kInstructionsClass, kInstructionsClose, "instructions" + suffix,
                              "instructions window" + at);

            CHECK(app.Close() == 0);
        }
    }
}
