// Design units: pixels at 96 DPI, scaled by the screen's horizontal DPI on both axes.
#pragma once

namespace tk {

// v * dpi / 96, rounded to nearest with ties to even, so that a value halfway between two pixels goes
// the same way on every axis and in every window.
constexpr int scaleDesign(int v, int dpi) {
    const long long num = static_cast<long long>(v) * dpi;
    long long q = num / 96;
    long long r = num % 96;
    if (r < 0) {
        r += 96;
        q -= 1;
    }
    if (2 * r > 96 || (2 * r == 96 && (q % 2) != 0)) ++q;
    return static_cast<int>(q);
}

// The screen's horizontal and vertical DPI (LOGPIXELSX / LOGPIXELSY), read once.
int screenDpiX();
int screenDpiY();

// A design value in pixels, for controls made by their own creator (the rounded button).
int scaleX(int v);
int scaleY(int v);

} // namespace tk
