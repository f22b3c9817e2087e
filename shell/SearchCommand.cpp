// Search and Clear Search: all pages searched match by match, each match put on the clipboard and
// offered in a Yes/No question; Yes shows the page with the match selected.
#include "Commands.h"

#include "Controls.h"
#include "Notices.h"
#include "Search.h"

#include <string>

namespace {

std::string questionCaption(const qp::Notebook& notebook, int page) {
    return "Stop here? Match on page " + std::to_string(page) + " (" + notebook.pageLabel(page) +
           ") - Info copied to clipboard.";
}

// The questions are modal to the main window, but a close request can still arrive from outside (the
// system, another program) while one is open. After each one the search goes on only if the window is
// still there and no close request is waiting for it to end.
bool mayGoOn(const Session& s) {
    return s.window && IsWindow(s.window) && s.textArea && !s.closePending;
}

// What was typed into the text area while the question was open is kept, as a page switch keeps it.
void showMatch(Session& s, const qp::Match& match) {
    const auto [start, end] = qp::matchInUtf16(s.notebook.pageText(match.page), match);
    s.showPage(match.page, TextSelection{static_cast<int>(start), static_cast<int>(end)});
}

} // namespace

void searchPages(Session& s) {
    if (!s.textArea || !s.searchBox) return;
    s.storeTextArea();
    const std::string key = tk::getControlText(s.searchBox);
    if (key.empty()) {
        tk::showNotice(s.window, "Please enter some text to search for!", "Alert!");
        return;
    }

    qp::SearchScan scan(key);
    while (const auto match = scan.next(s.notebook)) {
        const std::string snippet = qp::matchSnippet(s.notebook.pageText(match->page), match->pos);
        // A clipboard held by another program does not stop the search: the question comes all the same.
        tk::putClipboardText(snippet);
        const tk::Answer answer =
            tk::askQuestion(s.window, snippet.c_str(), questionCaption(s.notebook, match->page).c_str());
        if (!mayGoOn(s)) return;
        if (answer == tk::Answer::Yes) {
            showMatch(s, *match);
            return;
        }
    }
    tk::showNotice(s.window, "Search completed!", "Attention!");
}

void clearSearch(Session& s) {
    if (s.searchBox) tk::setControlText(s.searchBox, "");
}
