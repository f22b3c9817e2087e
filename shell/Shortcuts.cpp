// The main window's keyboard shortcuts and the tooltips that name them.
#include "Shortcuts.h"

#include "Constants.h"
#include "MainWindowLayout.h"

#include <iterator>

namespace {

constexpr Shortcut kShortcuts[] = {
    {'S', true, ShortcutAction::Button, kIdSave},
    {VK_F3, false, ShortcutAction::Button, kIdSearch},
    {'F', true, ShortcutAction::SearchBox, 0},
    {'P', true, ShortcutAction::Button, kIdPrint},
    {VK_F1, false, ShortcutAction::Button, kIdInstructions},
    {VK_NEXT, true, ShortcutAction::NextPage, 0},
    {VK_PRIOR, true, ShortcutAction::PreviousPage, 0},
};

struct Tip {
    int buttonId;
    const char* text;
};
constexpr Tip kActionTips[] = {
    {kIdSave, "Save (Ctrl+S)"},
    {kIdSearch, "Search (F3)"},
    {kIdPrint, "Print (Ctrl+P)"},
    {kIdInstructions, "Instructions (F1)"},
};
constexpr const char* kPageTip = "Ctrl+PageUp / Ctrl+PageDown: previous / next page";

} // namespace

const Shortcut* FindShortcut(UINT key, bool control, bool shift, bool alt) {
    if (shift || alt) return nullptr;
    for (const Shortcut& s : kShortcuts)
        if (s.key == key && s.control == control) return &s;
    return nullptr;
}

int StepPage(int page, int step) {
    return (page - 1 + step + qp::PAGE_COUNT) % qp::PAGE_COUNT + 1;
}

const char* ButtonTip(int buttonId, bool pageButton) {
    if (pageButton) return kPageTip;
    for (const Tip& t : kActionTips)
        if (t.buttonId == buttonId) return t.text;
    return nullptr;
}
