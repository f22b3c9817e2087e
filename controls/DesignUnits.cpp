// The screen's DPI and design-unit scaling.
#include "DesignUnits.h"

#include "UniqueHandle.h"

#include <windows.h>

namespace tk {
namespace {

int readScreenCaps(int index) {
    const platform::WindowDc screen(nullptr);
    const int value = screen.get() ? GetDeviceCaps(screen.get(), index) : 96;
    return value > 0 ? value : 96;
}

} // namespace

int screenDpiX() {
    // The program is DPI-aware by its manifest, so this is the real DPI and it does not change while
    // the program runs.
    static const int dpi = readScreenCaps(LOGPIXELSX);
    return dpi;
}

int screenDpiY() {
    static const int dpi = readScreenCaps(LOGPIXELSY);
    return dpi;
}

// Both axes use the horizontal factor, as the forms were laid out with one factor.
int scaleX(int v) {
    return scaleDesign(v, screenDpiX());
}
int scaleY(int v) {
    return scaleDesign(v, screenDpiX());
}

} // namespace tk
