// The main window's 31 controls in creation order (which is also the tab order), in design units.
#pragma once

#include "Constants.h"
#include "ControlSpec.h"

#include <windows.h>

#include <array>

// A COLORREF holds its bytes as 0x00BBGGRR, so red is the lowest byte. The three equal bytes here
// give a grey whichever way they are read.
inline constexpr COLORREF kGreyFace = 0xC8C8C8;
// The low byte 0xFF is the red part and the two 0x46 bytes are green and blue. Written in web
// order as 0xFF4646, the button would come out blue.
inline constexpr COLORREF kRedFace = 0x4646FF;
inline constexpr COLORREF kGreenFace = 0x00CA00;
inline constexpr COLORREF kNormalFace = qp::kPageFaceNormal;

// These ids must equal 1000 plus the control's row in kMainControls: this button is row 10, so
// 1010. The page buttons have no named ids and take 1000-1009 and 1020-1029 in the table.
inline constexpr int kIdGoDownPage = 1010;
inline constexpr int kIdPrint = 1011;
inline constexpr int kIdSearch = 1012;
inline constexpr int kIdInstructions = 1013;
inline constexpr int kIdClearSearch = 1014;
inline constexpr int kIdDelete = 1015;
inline constexpr int kIdSearchBox = 1016;
inline constexpr int kIdChangeLabels = 1017;
inline constexpr int kIdSave = 1018;
inline constexpr int kIdPromptLabel = 1019;
// The last row, 30, of the 31 controls.
inline constexpr int kIdTextArea = 1030;
// The command of the page buttons' menu item "History of this page...": this number plus the page's.
inline constexpr int kIdHistoryOfPage = 2000;

inline constexpr const char* kButtonFont = "Tahoma,11,0";
inline constexpr const char* kTextAreaFont = "Segoe UI,12,0";

inline constexpr tk::ControlLook kButtonLook{.font = kButtonFont, .anchor = "FL,FT,FL,FT"};
inline constexpr tk::ControlLook kSearchBoxLook{.font = kButtonFont,
                                                .coloursOn = true,
                                                .text = tk::systemColour(COLOR_WINDOWTEXT),
                                                .background = tk::rgbColour(RGB(255, 255, 255))};
inline constexpr tk::ControlLook kPromptLook{.font = kButtonFont,
                                             .coloursOn = true,
                                             .text = tk::systemColour(COLOR_WINDOWTEXT),
                                             .background = tk::systemColour(COLOR_BTNHIGHLIGHT)};
inline constexpr tk::ControlLook kTextAreaLook{.font = kTextAreaFont,
                                               .coloursOn = true,
                                               .text = tk::systemColour(COLOR_WINDOWTEXT),
                                               .background = tk::systemColour(COLOR_BTNHIGHLIGHT)};

// WS_TABSTOP lets Tab reach the button, in the order of the table's rows, because Windows follows
// the creation order of sibling controls.
inline constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
inline constexpr DWORD kButtonExStyle = WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME;

// A button with a keyboard shortcut names it in its tooltip.
constexpr tk::ControlSpec actionButton(int id, const char* caption, int x, int y, int w, int h, COLORREF face,
                                       const char* tip = nullptr) {
    // The initialiser goes by position and stops at the face, so the members after it keep their
    // defaults. The page stays 0, which marks a button that belongs to no page.
    tk::ControlSpec button{
        id, tk::ControlKind::RoundButton, caption, x, y, w, h, kButtonStyle, kButtonExStyle, kButtonLook, face};
    // A null tip is kept as it is: MainWindow::makeTooltips skips such a control.
    button.tip = tip;
    return button;
}
// A click on a page button shows its page.
constexpr tk::ControlSpec pageButton(int id, int page, const char* caption, int x, int y, int w, int h) {
    tk::ControlSpec button =
        actionButton(id, caption, x, y, w, h, kNormalFace,
                     "Ctrl+PageUp / Ctrl+PageDown: previous / next page; right-click: history of this page (Ctrl+H)");
    // The page has to be given separately because it does not follow from the id: 1000 is page 14
    // and 1029 is page 1.
    button.page = page;
    return button;
}

// Page button k sits at x = 16 + 104 * ((k - 1) mod 10), y 8 for pages 1-10 and y 56 for 11-20.
inline constexpr std::array<tk::ControlSpec, 31> kMainControls{{
    pageButton(1000, 14, "Page 14", 328, 56, 97, 41),
    pageButton(1001, 15, "Page 15", 432, 56, 97, 41),
    pageButton(1002, 13, "Page 13", 224, 56, 97, 41),
    pageButton(1003, 11, "Page 11", 16, 56, 97, 41),
    pageButton(1004, 12, "Page 12", 120, 56, 97, 41),
    pageButton(1005, 19, "Page 19", 848, 56, 97, 41),
    pageButton(1006, 20, "Page 20", 952, 56, 97, 41),
    pageButton(1007, 18, "Page 18", 744, 56, 97, 41),
    pageButton(1008, 16, "Page 16", 536, 56, 97, 41),
    pageButton(1009, 17, "Page 17", 640, 56, 97, 41),
    actionButton(kIdGoDownPage, "Go down page", 432, 104, 203, 41, kGreyFace),
    actionButton(kIdPrint, "Print", 744, 104, 97, 41, kGreyFace, "Print (Ctrl+P)"),
    actionButton(kIdSearch, "Search-find all occurrences per page :", 1056, 56, 275, 41, kGreyFace, "Search (F3)"),
    actionButton(kIdInstructions, "Instructions", 848, 104, 98, 41, kGreyFace, "Instructions (F1)"),
    actionButton(kIdClearSearch, "Clear Search", 952, 104, 98, 41, kGreyFace),
    actionButton(kIdDelete, "Delete the text below", 224, 104, 199, 41, kRedFace),
    {kIdSearchBox, tk::ControlKind::Edit, "", 1056, 104, 275, 41,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME,
     kSearchBoxLook, 0, 0, 0},
    actionButton(kIdChangeLabels, "Change Page Button Labels", 1056, 8, 275, 41, kGreyFace),
    actionButton(kIdSave, "Save", 640, 104, 101, 41, kGreenFace, "Save (Ctrl+S)"),
    {kIdPromptLabel, tk::ControlKind::Static, "Type/paste your text below:", 16, 120, 203, 22,
     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY | SS_LEFT, 0, kPromptLook},
    pageButton(1020, 8, "Page 8", 744, 8, 97, 41),
    pageButton(1021, 7, "Page 7", 640, 8, 97, 41),
    pageButton(1022, 10, "Page 10", 952, 8, 97, 41),
    pageButton(1023, 9, "Page 9", 848, 8, 97, 41),
    pageButton(1024, 4, "Page 4", 328, 8, 97, 41),
    pageButton(1025, 5, "Page 5", 432, 8, 97, 41),
    pageButton(1026, 6, "Page 6", 536, 8, 97, 41),
    pageButton(1027, 3, "Page 3", 224, 8, 97, 41),
    pageButton(1028, 2, "Page 2", 120, 8, 97, 41),
    pageButton(1029, 1, "Page 1", 16, 8, 97, 41),
    {kIdTextArea, tk::ControlKind::Edit, "", 8, 152, 1328, 549,
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE,
     kTextAreaLook, 0, 0, qp::kPageTextLimit},
}};

// The table itself is the contract with the other windows' code and the tests: check it where it is.
constexpr bool pageButtonsAreLaidOutByPage() {
    int pages = 0;
    for (const tk::ControlSpec& c : kMainControls) {
        // The action buttons, the edit boxes and the label carry page 0 and are not bound to the
        // grid.
        if (c.page == 0) continue;
        ++pages;
        if (c.kind != tk::ControlKind::RoundButton) return false;
        // Page 14 gives 16 + 104 * (13 % 10) = 328 and y 56; page 10 gives 16 + 104 * 9 = 952 and
        // y 8. The step of 104 is the button's width of 97 plus a gap of 7.
        if (c.x != 16 + 104 * ((c.page - 1) % 10) || c.y != (c.page <= 10 ? 8 : 56)) return false;
    }
    // The loop judges only the page buttons it finds, so the count is what notices a missing one.
    // A row left out of the initialiser would be filled with page 0 and skipped above.
    return pages == qp::kPageCount;
}
// Table and check are both constexpr, so a misplaced page button stops the build and nothing is
// checked at run time.
static_assert(pageButtonsAreLaidOutByPage());
// MainWindow::onUndoKey finds a control's row by subtracting the first id from its own: Save is
// 1018 - 1000 = 18. A row inserted in the middle therefore means renumbering all rows after it,
// the named constants included.
static_assert(tk::idsCountFrom(kMainControls, 1000));
