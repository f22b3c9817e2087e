// The Session's steps on the text area and the page buttons.
#include "Session.h"

#include "Controls.h"
#include "RoundButton.h"

#include <string>
#include <string_view>

namespace {

// Puts `text` into the text area and tells whether the text area now holds it. Wine's edit control
// faults inside gdi32 on some texts (a line that begins with U+02DC, byte 0x98, in fonts such as
// DejaVu Sans); where Wine swallows the fault, the message returns as if nothing had happened and
// the box may hold another text than it was given. A page holding a NUL byte is shown up to it.
bool putText(HWND textArea, const std::string& text) {
    tk::setControlText(textArea, text);
    return tk::getControlText(textArea) == std::string_view(text.c_str());
}

} // namespace

void Session::storeTextArea() {
    if (textArea && textAreaHoldsPage) notebook.pageText(notebook.currentPage) = tk::getControlText(textArea);
}

void Session::showFirstPage() {
    if (!textArea || textAreaHoldsPage) return;
    textAreaHoldsPage = putText(textArea, notebook.pageText(notebook.currentPage));
}

void Session::showPage(int page, std::optional<TextSelection> selection) {
    if (page < 1 || page > qp::kPageCount || !textArea) return;
    // What was typed into the text area is kept before another page replaces it.
    storeTextArea();
    // Until the new text is known to be in place the box holds no page. Where Wine swallows a fault
    // of the edit control it also abandons this function half-way, with the new text in the box or
    // the old one: the current page must not move before that is known, and no later store may
    // take the box into a page that is not its own.
    textAreaHoldsPage = false;
    if (!putText(textArea, notebook.pageText(page))) {
        // The page stays, with its own text back in the box when the box takes it.
        textAreaHoldsPage = putText(textArea, notebook.pageText(notebook.currentPage));
        return;
    }
    notebook.currentPage = page;
    textAreaHoldsPage = true;
    markPageButton(page);
    if (selection) revealSelection(*selection);
}

void Session::replaceTextArea(const std::string& text) {
    if (!textArea) return;
    const bool beyondLimit = text.size() > static_cast<std::size_t>(qp::kPageTextLimit);
    if (beyondLimit) SendMessageA(textArea, EM_LIMITTEXT, text.size(), 0);
    tk::selectText(textArea, 0, -1);
    SendMessageA(textArea, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    if (beyondLimit) SendMessageA(textArea, EM_LIMITTEXT, qp::kPageTextLimit, 0);
}

void Session::revealSelection(TextSelection selection) {
    SetFocus(textArea);
    tk::selectText(textArea, selection.start, selection.end);
    SendMessageA(textArea, EM_SCROLLCARET, 0, 0);
}

void Session::applyLabels(const qp::LabelList& labels) {
    for (int page = 1; page <= qp::kPageCount; ++page) {
        const std::string& label = labels[static_cast<std::size_t>(page - 1)];
        notebook.pageLabel(page) = label;
        // The caption first: a rounded button repaints on the colour message, not on new text.
        if (HWND button = pageButton(page)) {
            tk::setControlText(button, label);
            SendMessageA(button, RRBM_SETFACECOLOR,
                         page == notebook.currentPage ? qp::kPageFaceSelected : qp::kPageFaceNormal, 1);
        }
    }
}

void Session::markPageButton(int page) {
    // Each repaint of a button is a paint of its own, a trip to the display server under Wine: only
    // a button whose face colour changes is given it (on a page switch two of the twenty).
    const auto setFace = [](HWND button, COLORREF face) {
        if (static_cast<COLORREF>(SendMessageA(button, RRBM_GETFACECOLOR, 0, 0)) != face)
            SendMessageA(button, RRBM_SETFACECOLOR, face, 1);
    };
    for (int i = 1; i <= qp::kPageCount; ++i)
        if (i != page) setFace(pageButton(i), qp::kPageFaceNormal);
    setFace(pageButton(page), qp::kPageFaceSelected);
    // The marking as accessibility clients read it ("checked"); it changes nothing on screen.
    for (int i = 1; i <= qp::kPageCount; ++i)
        SendMessageA(pageButton(i), BM_SETCHECK, i == page ? BST_CHECKED : BST_UNCHECKED, 0);
}
