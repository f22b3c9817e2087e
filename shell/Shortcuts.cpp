// The main window's keyboard shortcuts.
#include "Shortcuts.h"

#include "Constants.h"
#include "MainWindowLayout.h"

namespace {

// Matches key presses against one fixed table: isShortcutKey compares the key alone, findShortcut
// the Ctrl state as well, and stepPage does the page arithmetic.
constexpr Shortcut kShortcuts[] = {
    {'S', true, ShortcutAction::Button, kIdSave},
    {VK_F3, false, ShortcutAction::Button, kIdSearch},
    {'F', true, ShortcutAction::SearchBox, 0},
    {'P', true, ShortcutAction::Button, kIdPrint},
    {VK_F1, false, ShortcutAction::Button, kIdInstructions},
    {VK_NEXT, true, ShortcutAction::NextPage, 0},
    {VK_PRIOR, true, ShortcutAction::PreviousPage, 0},
    {'H', true, ShortcutAction::History, 0},
};

} // namespace

bool isShortcutKey(UINT key) {
    for (const Shortcut& s : kShortcuts)
        if (s.key == key) return true;
    return false;
}

const Shortcut* findShortcut(UINT key, bool control, bool shift, bool alt) {
    if (shift || alt) return nullptr;
    // Ctrl must match exactly, so Ctrl+F3 finds nothing.
    for (const Shortcut& s : kShortcuts)
        if (s.key == key && s.control == control) return &s;
    return nullptr;
}

// Counts from 0 for the remainder: 20 and +1 give 20 % 20 + 1 = 1; adding kPageCount keeps 1 and
// -1 from going negative.
int stepPage(int page, int step) {
    return (page - 1 + step + qp::kPageCount) % qp::kPageCount + 1;
}
