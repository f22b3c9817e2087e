// A form's controls described once, as a constexpr table of rows, and the one loop that creates them.
#pragma once

#include "Controls.h"

#include <windows.h>

#include <cstddef>
#include <span>

namespace tk {

enum class ControlKind {
    Static,      // "Static" text
    Edit,        // "Edit" box, made without inner margins
    Button,      // the system's push button
    RoundButton, // RRBUTTON, given the program's push-button look in the row's face colour
    ListBox,     // the system's "ListBox"
};

// An edit whose row sets no limit keeps the edit's own.
inline constexpr int kNoTextLimit = -1;

// One control of a form. The table's order is the creation order, which is also the Tab order.
struct ControlSpec {
    int id;
    ControlKind kind;
    const char* caption;
    int x, y, width, height; // design units
    DWORD style;
    DWORD exStyle;
    ControlLook look;
    COLORREF face = 0;            // rounded buttons: the face colour
    int page = 0;                 // a control that stands for a page (a page button, a label box): 1..20
    int textLimit = kNoTextLimit; // edits: what EM_LIMITTEXT is sent (0 gives the edit's largest)
    const char* tip = nullptr;    // the tooltip, for a form that makes tooltips (Tooltips)
};

// Creates the table's controls on the form in order and sets each up (setupControl) with its row's
// look; `made`, where it reaches that far, receives each row's control. False at the first control
// that cannot be made or set up: a form missing a control is not shown.
bool createControls(HWND form, std::span<const ControlSpec> table, std::span<HWND> made = {});

// The table's ids are first, first + 1, ... in table order.
constexpr bool idsCountFrom(std::span<const ControlSpec> table, int first) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].id != first + static_cast<int>(i)) return false;
    return true;
}

} // namespace tk
