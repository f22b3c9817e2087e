// Page switching and the page actions of the main window: delete the page's text, go to its end.
#include "Commands.h"

#include "Controls.h"
#include "RoundButton.h"

void markPageButton(Session& s, int page) {
    for (int i = 1; i <= qp::PAGE_COUNT; ++i)
        SendMessageA(s.pageButton(i), RRBM_SETFACECOLOR, qp::kPageFaceNormal, 1);
    SendMessageA(s.pageButton(page), RRBM_SETFACECOLOR, qp::kPageFaceSelected, 1);
    // The marking as accessibility clients read it ("checked"); it changes nothing on screen.
    for (int i = 1; i <= qp::PAGE_COUNT; ++i)
        SendMessageA(s.pageButton(i), BM_SETCHECK, i == page ? BST_CHECKED : BST_UNCHECKED, 0);
}

void selectPage(Session& s, int page) {
    if (page < 1 || page > qp::PAGE_COUNT || !s.textArea) return;
    s.notebook.pageText(s.notebook.currentPage) = tk::getControlText(s.textArea);
    s.notebook.currentPage = page;
    tk::setControlText(s.textArea, s.notebook.pageText(page));
    markPageButton(s, page);
}

void deletePageText(Session& s) {
    // Not task-modal: the main window keeps taking clicks while the question is up.
    const int answer =
        MessageBoxA(nullptr, "You are about to delete this entire page!  Delete it?", "Quillmoor Pagewick", MB_YESNO);
    // Only a Yes empties the page: a box that could not be shown (0) is no consent.
    if (answer != IDYES || !s.textArea) return;
    // Replacing the whole text as one edit, with undo kept, lets Ctrl+Z bring the page back until
    // the next edit or page switch.
    tk::selectText(s.textArea, 0, -1);
    SendMessageA(s.textArea, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
}

void goToPageEnd(Session& s) {
    if (!s.textArea) return;
    std::string& text = s.notebook.pageText(s.notebook.currentPage);
    text = tk::getControlText(s.textArea);
    const int length = static_cast<int>(text.size());
    SetFocus(s.textArea);
    tk::selectText(s.textArea, length, length);
    SendMessageA(s.textArea, EM_SCROLLCARET, 0, 0);
}
