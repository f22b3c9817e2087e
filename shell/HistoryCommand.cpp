// The history of a page: the window of its saved versions, and the restore of one of them into the
// text area as one edit that Ctrl+Z takes back.
#include "Commands.h"

#include "PageHistoryWindow.h"

void showHistory(Session& s, int page) {
    if (!s.textArea || page < 1 || page > qp::kPageCount) return;
    // The page on screen is what the text area shows, edits included; another page is as stored.
    std::string now = page == s.notebook.currentPage ? s.pageOnScreen() : s.notebook.pageText(page);
    const auto restored = showPageHistory(s.window, s.env, page, s.notebook.pageLabel(page), std::move(now));
    if (!restored) return;
    if (page != s.notebook.currentPage) s.showPage(page);
    // A page the text area did not take stays as it was.
    if (page != s.notebook.currentPage || !s.textAreaHoldsPage) return;
    s.replaceTextArea(*restored);
}
