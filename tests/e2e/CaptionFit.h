// Whether the captions of a window's buttons and static texts fit inside their controls, measured
// inside the program with each control's own font (CaptionFitShared.h), and read off the screen.
#pragma once

#include "CaptionFitShared.h"
#include "Driver.h"

#include <functional>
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

// The three windows the main window opens: the command that opens each (a button's, or the page
// button menu's item for page 1's history), its class, the button that closes it, the name of its
// screenshot, its name in messages and its outer size in design units.
struct SecondWindow {
    int opener;
    const char* className;
    int closer;
    const char* shot;
    const char* name;
    int width;
    int height;
};
inline constexpr SecondWindow kSecondWindows[] = {
    {id::kChangeLabels, kSettingsClass, 1013, "page-settings", "page settings window", 629, 504},
    {id::kInstructions, kInstructionsClass, 1001, "instructions", "instructions window", 945, 517},
    {2001, kHistoryClass, 1003, "history", "history window", 764, 552},
};

// Opens the window with its command, photographs it as `shot`, checks that its captions fit and
// whatever `more` checks of it, and closes it with its own button.
void checkSecondWindow(App& app, const SecondWindow& second, const std::string& shot, const std::string& name,
                       const std::function<void(HWND)>& more = {});

} // namespace e2e
