// End-to-end check that every caption and static text of the four windows fits inside its
// control, at 96 and 120 DPI: measured with the font the control draws it in inside the program,
// and read off the screen, with a screenshot of each window for a person to look at. Page buttons
// are also given the widest labels the label rule allows.
#include "CaptionFit.h"
#include "Driver.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace e2e;

TEST_SUITE("fit") {

    TEST_CASE("captions fit their controls at 96 and 120 DPI") {
        // In the plain prefix, a Wine prefix as wineboot makes it: the windows' faces are missing and
        // Wine draws with its fallback face, as for a user who has not imported wine-fonts.reg.
        std::optional<FontSubstituteScope> tahoma, segoe;
        if (std::getenv("QP_PLAIN_PREFIX")) {
            tahoma.emplace("Tahoma", std::nullopt);
            segoe.emplace("Segoe UI", std::nullopt);
        }
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            const std::string suffix = "-" + std::to_string(dpi) + "dpi";
            const std::string at = " at " + std::to_string(dpi) + " DPI";
            ProgramFolder folder(std::to_string(dpi));
            // A page of notes, for the screenshots that scripts/readme-screenshots.sh puts in the README.
            std::vector<std::string> pages(20);
            pages[0] = "Shopping for Saturday:\r\n- milk and eggs\r\n- flour, sugar, butter\r\n- coffee\r\n\r\n"
                       "Call the plumber about the kitchen tap.";
            folder.write("notedata.dat", records(pages));
            // Two earlier versions of it, for the history window.
            std::vector<std::string> earlier(20);
            earlier[0] = "Shopping for Saturday:\r\n- milk and eggs\r\n- flour, sugar, butter\r\n\r\n"
                         "Call the plumber about the kitchen tap.";
            folder.write("Prev_Data_12-18-2026_17-45-12 rnd 31.txt", records(earlier));
            earlier[0] = "Shopping for Saturday:\r\n- milk and eggs";
            folder.write("Prev_Data_12-17-2026_09-02-40 rnd 7.txt", records(earlier));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);

            app.settle();
            screenshot("main" + suffix, app.main());
            checkCaptionsFit(app, app.main(), "main window" + at);

            for (const SecondWindow& second : kSecondWindows)
                checkSecondWindow(app, second, second.shot + suffix, second.name + at);

            CHECK(app.close() == 0);
        }
    }

    TEST_CASE("the widest labels the rule allows fit their page buttons at 96 and 120 DPI; labels that fit are "
              "drawn as before") {
        // Twelve characters, letters, digits and blanks: the widest letters of the face, a mix, and
        // labels that fit in the buttons' own font.
        const std::vector<std::string> labels = {
            "WWWWWWWWWWWW", "MMMMMMMMMMMM", "ABCDEFGHIJKL", "Appointments", "mmmmmmmmmmmm",
            "WWWWW WWWWWW", "888888888888", "Groceries",    "Page 9",       "W",
            "Page 11",      "Birthdays 26", "QQQQQQQQQQQQ", "Page 14",      "wwwwwwwwwwww",
            "Page 16",      "OOOOOOOOOOOO", "Page 18",      "Page 19",      "Page 20"};
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            folder.write("notepages.dat", records(labels));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            app.settle();
            screenshot("main-widest-labels-" + std::to_string(dpi) + "dpi", app.main());
            checkCaptionsFit(app, app.main(), "main window with the widest labels at " + std::to_string(dpi) + " DPI");
            CHECK(app.close() == 0);
        }
    }
}
