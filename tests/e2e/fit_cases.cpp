// End-to-end check that every caption and static text of the three windows fits inside its
// control, at 96 and 120 DPI: measured with the control's own font inside the program, and read
// off the screen, with a screenshot of each window for a person to look at.
#include "CaptionFit.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <string>

using namespace e2e;

namespace {

constexpr int kSettingsCancel = 1013;   // the page settings window's Cancel button
constexpr int kInstructionsClose = 1001; // the instructions window's button

void Press(HWND form, int controlId) {
    PostMessageA(form, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form, controlId)));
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
            folder.Write("notedata.dat", Records({"Shopping for Saturday:\r\n- milk and eggs\r\n- flour, sugar, butter\r\n"
                                                  "- coffee\r\n\r\nCall the plumber about the kitchen tap.",
                                                  "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                                  "", ""}));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);

            app.Settle();
            Screenshot("main" + suffix, app.Main());
            CheckCaptionsFit(app, app.Main(), "main window" + at);

            app.Click(id::kChangeLabels);
            HWND settings = app.WaitTopWindow(kSettingsClass);
            app.Settle();
            Screenshot("page-settings" + suffix, settings);
            CheckCaptionsFit(app, settings, "page settings window" + at);
            Press(settings, kSettingsCancel);

            app.Click(id::kInstructions);
            HWND instructions = app.WaitTopWindow(kInstructionsClass);
            app.Settle();
            Screenshot("instructions" + suffix, instructions);
            CheckCaptionsFit(app, instructions, "instructions window" + at);
            Press(instructions, kInstructionsClose);

            CHECK(app.Close() == 0);
        }
    }
}
