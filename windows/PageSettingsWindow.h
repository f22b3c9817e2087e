// The page settings window, FORM2: renaming the 20 page buttons.
#pragma once

#include "Notebook.h"

#include <windows.h>

#include <array>

// Opens FORM2 modal over `owner`; on Save puts the labels on `pageButtons` (index 0 is page 1)
// and writes the label file; afterwards reads notebook.pageLabel back from the label file.
void editPageLabels(HWND owner, qp::Notebook& notebook, const std::array<HWND, qp::PAGE_COUNT>& pageButtons);
