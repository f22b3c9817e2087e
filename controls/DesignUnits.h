// Design units: pixels at 96 DPI, scaled by the screen's horizontal DPI on both axes. A window that
// does not fit the work area at the screen's DPI is laid out at a lower one, the largest at which it
// fits: its controls and fonts scale by that one factor, as they would on a screen of that DPI.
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

// No window is made smaller than at this DPI, half the size of its design, to fit a screen.
inline constexpr int kSmallestLayoutDpi = 48;

// The largest DPI, at most `dpi` and at least kSmallestLayoutDpi, at which a window of `width` by
// `height` design units fits into `roomWidth` by `roomHeight` pixels.
constexpr int fittingDpi(int width, int height, int roomWidth, int roomHeight, int dpi) {
    for (int d = dpi; d > kSmallestLayoutDpi; --d)
        if (scaleDesign(width, d) <= roomWidth && scaleDesign(height, d) <= roomHeight) return d;
    return dpi < kSmallestLayoutDpi ? dpi : kSmallestLayoutDpi;
}

// The screen's horizontal and vertical DPI (LOGPIXELSX / LOGPIXELSY), read once.
int screenDpiX();
int screenDpiY();

// A design value in pixels at the screen's DPI.
int scaleX(int v);
int scaleY(int v);

} // namespace tk
