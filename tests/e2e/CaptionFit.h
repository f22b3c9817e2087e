// Whether the captions of a window's buttons and static texts fit inside their controls, measured
// inside the program with each control's own font (CaptionFitShared.h), and read off the screen.
#pragma once

#include "CaptionFitShared.h"
#include "Driver.h"

#include <string>
#include <vector>

namespace e2e {

// The captioned controls of `window` (a top-level window of `app`), measured by a hook in the
// program's user-interface thread. REQUIREs that the hook answers.
std::vector<CaptionFit> measureCaptions(const App& app, HWND window);

// Dark pixels painted on the edge of a control's caption room, read from the screen: where a
// caption is cut off by its control, its letters run into the edge. The right and bottom edges of
// a static text, the left and right edges of a button (whose caption is centred).
int inkOnEdges(HWND window, const CaptionFit& fit);

// CHECKs that every captioned control of `window` fits its caption, both ways; names the window
// in the failure messages.
void checkCaptionsFit(const App& app, HWND window, const std::string& windowName);

} // namespace e2e
