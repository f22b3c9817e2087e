// Checks that several suites make of the main window.
#include "Checks.h"

#include <doctest/doctest.h>

#include <cstdlib>

namespace e2e {

COLORREF face(const App& app, int page) {
    // Near the top-left corner, above the caption: a label longer than the button is drawn across its
    // whole width, and how far it reaches depends on the fonts the machine has.
    return pixelAt(app.control(id::pageButton(page)), {6, 6});
}

void checkMarked(const App& app, int page) {
    auto marked = [&] {
        for (int k = 1; k <= 20; ++k) {
            if (face(app, k) != (k == page ? kFaceSelected : kFaceNormal)) return false;
        }
        return true;
    };
    waitUntil(marked);
    for (int k = 1; k <= 20; ++k) {
        CAPTURE(k);
        CHECK(face(app, k) == (k == page ? kFaceSelected : kFaceNormal));
    }
}

void checkShown(const App& app, const std::string& text) {
    HWND area = app.control(id::kTextArea);
    waitUntil([&] { return getText(area) == text; });
    CHECK(getText(area) == text);
}

void checkCentred(HWND window) {
    RECT work{}, r{};
    REQUIRE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    REQUIRE(GetWindowRect(window, &r));
    INFO("window " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " in work area " << work.left
                   << "," << work.top << "-" << work.right << "," << work.bottom);
    CHECK(std::abs((r.left - work.left) - (work.right - r.right)) <= 1);
    CHECK(std::abs((r.top - work.top) - (work.bottom - r.bottom)) <= 1);
}

} // namespace e2e
