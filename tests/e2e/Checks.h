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

// The window sits in the middle of the primary monitor's work area (to the pixel either way).
void checkCentred(HWND window);

} // namespace e2e
