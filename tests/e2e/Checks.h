// Checks that several suites make of the main window: the page buttons' painted faces and the text
// area's text. Each waits for the state first, then CHECKs it, so a failure lists what was seen.
#pragma once

#include "Driver.h"

#include <string>

namespace e2e {

inline constexpr COLORREF kFaceNormal = 0xF0F0F0;
inline constexpr COLORREF kFaceSelected = 0xA0A0A0;

// The face colour painted on page button `page`, read above its caption.
COLORREF face(const App& app, int page);

// Page button `page` alone shows the selected face and the other nineteen the normal one.
void checkMarked(const App& app, int page);

// The text area shows `text`.
void checkShown(const App& app, const std::string& text);

// The primary monitor's work area. Asked of the monitor: under Wine the system parameter keeps what
// a process read first when the display changes.
RECT workArea();

// The window sits in the middle of the primary monitor's work area (to the pixel either way).
void checkCentred(HWND window);

// A design value in pixels at `dpi`: v * dpi / 96 rounded to nearest, ties to even.
int scaled(int v, int dpi);

// The largest DPI at most `dpi` at which a window of `width` by `height` design units fits `work`.
int fittingDpi(int width, int height, const RECT& work, int dpi);

SIZE outerSize(HWND window);

// The main window's outer size and its 31 controls (class, place, and with `captions` the caption
// at creation) are the design's at `dpi`.
void checkMainLayout(HWND main, int dpi, bool captions = true);

// Nothing of the window is cut off: it lies inside the work area, and each of its visible controls
// inside its client area.
void checkInside(HWND window, const RECT& work, const std::string& windowName);

} // namespace e2e
