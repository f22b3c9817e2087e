// A popup menu shown at a point, whose chosen item reaches its owner as a command.
#pragma once

#include <windows.h>

#include <span>

namespace tk {

struct MenuItem {
    int id;
    const char* caption;
};

// Shows a menu of `items` with its corner at `screen` (screen coordinates) and returns once it has
// closed; the owner then receives the chosen item's WM_COMMAND (the item's id in the low word, 0 in
// the high word), as for any menu. Nothing is shown when the menu cannot be made.
void showPopupMenu(HWND owner, POINT screen, std::span<const MenuItem> items);

} // namespace tk
