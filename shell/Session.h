// The program's one Notebook and the main window's handles that the operations reach.
#pragma once

#include "Notebook.h"

#include <windows.h>

#include <array>

struct Session {
    qp::Notebook notebook;
    HWND window = nullptr;   // the main window, FORM1
    HWND textArea = nullptr; // the multi-line text box showing page notebook.currentPage
    HWND searchBox = nullptr;
    std::array<HWND, qp::PAGE_COUNT> pageButtons{}; // index 0 is page button 1
    HWND pageButton(int page) const { return pageButtons[static_cast<std::size_t>(page - 1)]; }
    // A close request is waiting for a running command to return (its question is open): a search
    // then stops after the question instead of asking on.
    bool closePending = false;
};
