// End-to-end cases of the main window, start-up and the page actions.
#include "Driver.h"

#include <doctest/doctest.h>

using namespace e2e;

TEST_SUITE("main") {

    TEST_CASE("starts in a fresh folder and ends with exit code 0 on close") {
        ProgramFolder folder;
        App app(folder);
        CHECK(IsWindowVisible(app.Main()));
        Screenshot("main-96dpi", app.Main());
        CHECK(app.Close() == 0);
    }

} // TEST_SUITE
