// The program's one Notebook, the main window's handles that the operations reach, and the two steps
// every operation on the text area is made of: storing it into the current page, and showing a page.
#pragma once

#include "Environment.h"
#include "Labels.h"
#include "Notebook.h"
#include "OutsideChanges.h"
#include "RecoveryKeeper.h"

#include <windows.h>

#include <array>
#include <cstddef>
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
    // The notebook's files as last read or written, for merging what another computer saves.
    qp::OutsideChanges outside;

    // Takes what the text area shows into the current page; nothing without a text area, or before
    // the text area first holds a page: a click, a close request, a search or a Save that comes
    // first keeps page 1's own text.
    void storeTextArea();

    // The current page as the window shows it, edits included: the text area's text, and for a page
    // shown in parts the rest of the page around it. The page as stored until the text area holds it.
    std::string pageOnScreen() const;

    // Puts `page`'s text into the text area: the whole page, or for a page shown in parts
    // (PageParts.h) the part that holds UTF-16 offset `at`. Tells whether the text area took it.
    // The one way a page's text goes into the text area; it neither stores the text area first nor
    // changes the current page.
    bool showPageText(int page, std::size_t at = 0);

    // Where the text area's text begins in the current page, in UTF-16 units: 0 unless the page is
    // shown in parts.
    std::size_t shownFrom() const;

    // The text area's text changed (typing, Ctrl+Z, a paste): when Ctrl+Z has brought back the part
    // that a whole-page edit replaced, the page is whole again around it, also for what is typed next.
    void textAreaChanged();

    // Puts the current page's text into the text area unless something that came first (a page
    // click) already showed a page there.
    void showFirstPage();

    // Stores the text area, makes `page` current, shows its text and marks its button. With a
    // selection (UTF-16 offsets in the page), the text area then gets the focus with that stretch
    // selected and scrolled into view. Nothing happens for a page out of range or without a text
    // area. When the text area does not take the page's text, the current page stays as it was,
    // with its own text back in the box.
    void showPage(int page, std::optional<TextSelection> selection = std::nullopt);

    // The current page's text changed in the notebook (merged from another computer): the text area
    // shows it, with the caret and the scroll position kept where the new text allows.
    void refreshCurrentPage();

    // Replaces the current page's whole text as one edit, with undo kept, so that Ctrl+Z brings
    // back what was there until the next edit or page switch. A text longer than the text area takes
    // from typing goes in whole, as a long page from the file does; one shown in parts becomes the
    // page and shows its first part, and takes the place of what was there for good.
    void replaceTextArea(const std::string& text);

    // The text area's paste (Ctrl+V, Shift+Insert, its menu): the clipboard's text in place of the
    // selection as one edit, cut to the page's limit without splitting a pair and with lone halves
    // of pairs as U+FFFD; a notice tells what was left out or mended.
    void pasteIntoTextArea();

    // Gives the text area the focus with `selection` (UTF-16 offsets in the current page) selected
    // and scrolled into view; for a page shown in parts, the part that holds its start is shown
    // first when another one is on screen.
    void revealSelection(TextSelection selection);

    // The selected face for page's button, the normal face for every other.
    void markPageButton(int page);

    // The labels the page settings window handed back become the notebook's and the buttons'
    // captions, so that the two never disagree (the search question names a page by its label).
    void applyLabels(const qp::LabelList& labels);

private:
    // The page as it stands with `shown` as the text area's text.
    std::string pageWith(std::string shown) const;

    // For a page shown in parts: the page before and after the part in the text area, and where the
    // part begins (UTF-16 units). Empty and 0 for a page shown whole.
    std::string m_partBefore;
    std::string m_partAfter;
    std::size_t m_partStart = 0;
    // The page in parts as it was before its whole text was replaced by one edit (Delete, Restore),
    // until the text area holds that part again (Ctrl+Z) or another page is shown.
    struct Replaced {
        std::string before;
        std::string part;
        std::string after;
        std::size_t start = 0;
    };
    std::optional<Replaced> m_replaced;
};
