// The program's one Notebook, the main window's handles that the operations reach, and the two steps
// every operation on the text area is made of: storing it into the current page, and showing a page.
#pragma once

#include "Environment.h"
#include "Labels.h"
#include "Notebook.h"
#include "RecoveryKeeper.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>

// A stretch of the text area's text: 0-based offsets, end exclusive.
struct TextSelection {
    int start = 0;
    int end = 0;
};

struct Session {
    explicit Session(const qp::Environment& environment) : env(environment), recovery(environment) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The files, code page, clock and folder every operation goes through; Main built them.
    const qp::Environment& env;
    qp::Notebook notebook;
    HWND window = nullptr;   // the main window, FORM1
    HWND textArea = nullptr; // the multi-line text box showing page notebook.currentPage
    HWND searchBox = nullptr;
    std::array<HWND, qp::kPageCount> pageButtons{}; // index 0 is page button 1
    HWND pageButton(int page) const { return pageButtons[static_cast<std::size_t>(page - 1)]; }
    // A close request is waiting for a running command to return (its question is open): a search
    // then stops after the question instead of asking on.
    bool closePending = false;
    // Whether the text area shows the current page. The window is shown before page 1's text is
    // put in (a long page takes long to lay out), and until then the empty text area is not page 1;
    // nor is it any page's text while a new text goes in, or when the text area could not take one.
    bool textAreaHoldsPage = false;
    // The recovery file of the pages typed since the last load or save.
    RecoveryKeeper recovery;

    // The bytes of the last save, kept so that the next one builds its file without allocating anew.
    std::string saveBuffer;

    // Takes what the text area shows into the current page; nothing without a text area, or before
    // the text area first holds a page: a click, a close request, a search or a Save that comes
    // first keeps page 1's own text.
    void storeTextArea();

    // Puts the current page's text into the text area unless something that came first (a page
    // click) already showed a page there.
    void showFirstPage();

    // Stores the text area, makes `page` current, shows its text and marks its button. With a
    // selection, the text area then gets the focus with that stretch selected and scrolled into view.
    // Nothing happens for a page out of range or without a text area. When the text area does not
    // take the page's text, the current page stays as it was, with its own text back in the box.
    void showPage(int page, std::optional<TextSelection> selection = std::nullopt);

    // Replaces the text area's whole text as one edit, with undo kept, so that Ctrl+Z brings back
    // what was there until the next edit or page switch. A text longer than the text area takes
    // from typing goes in whole, as a long page from the file does.
    void replaceTextArea(const std::string& text);

    // Gives the text area the focus with `selection` selected and scrolled into view.
    void revealSelection(TextSelection selection);

    // The selected face for page's button, the normal face for every other.
    void markPageButton(int page);

    // The labels the page settings window handed back become the notebook's and the buttons'
    // captions, so that the two never disagree (the search question names a page by its label).
    void applyLabels(const qp::LabelList& labels);
};
