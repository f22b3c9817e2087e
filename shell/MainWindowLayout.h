// The main window's 31 controls in creation order (which is also the tab order), in design units.
#pragma once

#include "Constants.h"

#include <windows.h>

#include <array>

enum class ControlKind { PageButton, ActionButton, SearchBox, PromptLabel, TextArea };

struct ControlSpec {
    int id;
    ControlKind kind;
    int page; // page buttons only
    const char* caption;
    int x, y, width, height;
    COLORREF face; // buttons only
};

inline constexpr COLORREF kGreyFace = 0xC8C8C8;
inline constexpr COLORREF kRedFace = 0x4646FF;
inline constexpr COLORREF kGreenFace = 0x00CA00;
inline constexpr COLORREF kNormalFace = qp::kPageFaceNormal;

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
inline constexpr int kIdTextArea = 1030;

// Page button k sits at x = 16 + 104 * ((k - 1) mod 10), y 8 for pages 1-10 and y 56 for 11-20.
inline constexpr std::array<ControlSpec, 31> kMainControls{{
    {1000, ControlKind::PageButton, 14, "Page 14", 328, 56, 97, 41, kNormalFace},
    {1001, ControlKind::PageButton, 15, "Page 15", 432, 56, 97, 41, kNormalFace},
    {1002, ControlKind::PageButton, 13, "Page 13", 224, 56, 97, 41, kNormalFace},
    {1003, ControlKind::PageButton, 11, "Page 11", 16, 56, 97, 41, kNormalFace},
    {1004, ControlKind::PageButton, 12, "Page 12", 120, 56, 97, 41, kNormalFace},
    {1005, ControlKind::PageButton, 19, "Page 19", 848, 56, 97, 41, kNormalFace},
    {1006, ControlKind::PageButton, 20, "Page 20", 952, 56, 97, 41, kNormalFace},
    {1007, ControlKind::PageButton, 18, "Page 18", 744, 56, 97, 41, kNormalFace},
    {1008, ControlKind::PageButton, 16, "Page 16", 536, 56, 97, 41, kNormalFace},
    {1009, ControlKind::PageButton, 17, "Page 17", 640, 56, 97, 41, kNormalFace},
    {kIdGoDownPage, ControlKind::ActionButton, 0, "Go down page", 432, 104, 203, 41, kGreyFace},
    {kIdPrint, ControlKind::ActionButton, 0, "Print", 744, 104, 97, 41, kGreyFace},
    {kIdSearch, ControlKind::ActionButton, 0, "Search-find all occurrences per page :", 1056, 56, 275, 41, kGreyFace},
    {kIdInstructions, ControlKind::ActionButton, 0, "Instructions", 848, 104, 98, 41, kGreyFace},
    {kIdClearSearch, ControlKind::ActionButton, 0, "Clear Search", 952, 104, 98, 41, kGreyFace},
    {kIdDelete, ControlKind::ActionButton, 0, "Delete the text below", 224, 104, 199, 41, kRedFace},
    {kIdSearchBox, ControlKind::SearchBox, 0, "", 1056, 104, 275, 41, 0},
    {kIdChangeLabels, ControlKind::ActionButton, 0, "Change Page Button Labels", 1056, 8, 275, 41, kGreyFace},
    {kIdSave, ControlKind::ActionButton, 0, "Save", 640, 104, 101, 41, kGreenFace},
    {kIdPromptLabel, ControlKind::PromptLabel, 0, "Type/paste your text below:", 16, 120, 203, 22, 0},
    {1020, ControlKind::PageButton, 8, "Page 8", 744, 8, 97, 41, kNormalFace},
    {1021, ControlKind::PageButton, 7, "Page 7", 640, 8, 97, 41, kNormalFace},
    {1022, ControlKind::PageButton, 10, "Page 10", 952, 8, 97, 41, kNormalFace},
    {1023, ControlKind::PageButton, 9, "Page 9", 848, 8, 97, 41, kNormalFace},
    {1024, ControlKind::PageButton, 4, "Page 4", 328, 8, 97, 41, kNormalFace},
    {1025, ControlKind::PageButton, 5, "Page 5", 432, 8, 97, 41, kNormalFace},
    {1026, ControlKind::PageButton, 6, "Page 6", 536, 8, 97, 41, kNormalFace},
    {1027, ControlKind::PageButton, 3, "Page 3", 224, 8, 97, 41, kNormalFace},
    {1028, ControlKind::PageButton, 2, "Page 2", 120, 8, 97, 41, kNormalFace},
    {1029, ControlKind::PageButton, 1, "Page 1", 16, 8, 97, 41, kNormalFace},
    {kIdTextArea, ControlKind::TextArea, 0, "", 8, 152, 1328, 549, 0},
}};

// The table itself is the contract with the other windows' code and the tests: check it where it is.
constexpr bool PageButtonsAreLaidOutByPage() {
    for (const ControlSpec& c : kMainControls) {
        if (c.kind != ControlKind::PageButton) continue;
        if (c.x != 16 + 104 * ((c.page - 1) % 10) || c.y != (c.page <= 10 ? 8 : 56)) return false;
    }
    return true;
}
constexpr bool IdsCountFrom1000() {
    for (std::size_t i = 0; i < kMainControls.size(); ++i)
        if (kMainControls[i].id != 1000 + static_cast<int>(i)) return false;
    return true;
}
static_assert(PageButtonsAreLaidOutByPage());
static_assert(IdsCountFrom1000());
