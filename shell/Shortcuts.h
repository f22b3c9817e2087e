// The main window's keyboard shortcuts.
#pragma once

#include <windows.h>

enum class ShortcutAction {
    Button,       // what a click on the button does
    SearchBox,    // the focus to the search box, its text selected
    NextPage,     // the next page's button (20 goes to 1)
    PreviousPage, // the previous page's button (1 goes to 20)
    History,      // the history of the page on screen
};

struct Shortcut {
    UINT key;     // virtual key
    bool control; // with Ctrl held; otherwise with no modifier
    ShortcutAction action;
    int buttonId; // ShortcutAction::Button only
};

// Whether any shortcut is made with this key. Asking for the modifiers costs a trip to the window
// server under Wine, so a key that makes no shortcut is let through before they are asked for.
bool isShortcutKey(UINT key);

// The shortcut of a key press with the modifiers held, or null. Shift or Alt held makes no shortcut:
// Ctrl+Alt is AltGr on many keyboards, and it types characters.
const Shortcut* findShortcut(UINT key, bool control, bool shift, bool alt);

// The page `step` (+1 or -1) pages on from `page`, going round from 20 to 1 and from 1 to 20.
int stepPage(int page, int step);
