// The Session's steps on the text area and the page buttons.
#include "Session.h"

#include "Controls.h"
#include "RoundButton.h"

void Session::storeTextArea() {
    if (textArea && textAreaHoldsPage) notebook.pageText(notebook.currentPage) = tk::getControlText(textArea);
}

void Session::showFirstPage() {
    if (!textArea || textAreaHoldsPage) return;
    tk::setControlText(textArea, notebook.pageText(notebook.currentPage));
    textAreaHoldsPage = true;
}

void Session::showPage(int page, std::optional<TextSelection> selection) {
    if (page < 1 || page > qp::PAGE_COUNT || !textArea) return;
    // What was typed into the text area is kept before another page replaces it.
    storeTextArea();
    notebook.currentPage = page;
    tk::setControlText(textArea, notebook.pageText(page));
    textAreaHoldsPage = true;
    markPageButton(page);
    if (selection) revealSelection(*selection);
}

void Session::revealSelection(TextSelection selection) {
    SetFocus(textArea);
    tk::selectText(textArea, selection.start, selection.end);
    SendMessageA(textArea, EM_SCROLLCARET, 0, 0);
}

void Session::markPageButton(int page) {
    // Each repaint of a button is a paint of its own, a trip to the display server under Wine: only
    // a button whose face colour changes is given it (on a page switch two of the twenty).
    const auto setFace = [](HWND button, COLORREF face) {
        if (static_cast<COLORREF>(SendMessageA(button, RRBM_GETFACECOLOR, 0, 0)) != face)
            SendMessageA(button, RRBM_SETFACECOLOR, face, 1);
    };
    for (int i = 1; i <= qp::PAGE_COUNT; ++i)
        if (i != page) setFace(pageButton(i), qp::kPageFaceNormal);
    setFace(pageButton(page), qp::kPageFaceSelected);
    // The marking as accessibility clients read it ("checked"); it changes nothing on screen.
    for (int i = 1; i <= qp::PAGE_COUNT; ++i)
        SendMessageA(pageButton(i), BM_SETCHECK, i == page ? BST_CHECKED : BST_UNCHECKED, 0);
}
