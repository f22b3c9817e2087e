// Page switching and the page actions of the main window: delete the page's text, go to its end.
#include "Commands.h"

#include "Notices.h"
#include "Utf16.h"

void selectPage(Session& s, int page) {
    s.showPage(page);
}

void deletePageText(Session& s) {
    // The question is modal to the window, so the page it empties is the page it was asked about.
    const tk::Answer answer = tk::askQuestion(s.window, "You are about to delete this entire page!  Delete it?");
    // Only a Yes empties the page: a box that could not be shown is no consent.
    if (answer != tk::Answer::Yes) return;
    s.replaceTextArea("");
}

void goToPageEnd(Session& s) {
    if (!s.textArea) return;
    s.storeTextArea();
    // Offsets in the text area count UTF-16 units.
    const int length = static_cast<int>(qp::utf16Length(s.notebook.pageText(s.notebook.currentPage)));
    s.revealSelection({length, length});
}
