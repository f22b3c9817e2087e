// The Session's steps on the text area and the page buttons.
#include "Session.h"

#include "Controls.h"
#include "Notices.h"
#include "PageParts.h"
#include "Paste.h"
#include "RoundButton.h"
#include "Wide.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Puts `text` into the text area and tells whether the text area now holds it. Wine's edit control
// faults inside gdi32 on some texts (a line that begins with U+02DC, byte 0x98, in fonts such as
// DejaVu Sans); where Wine swallows the fault, the message returns as if nothing had happened and
// the box may hold another text than it was given. A page holding a NUL byte is shown up to it.
bool putText(HWND textArea, std::string_view text) {
    tk::setControlText(textArea, text);
    const std::string held = tk::getControlText(textArea);
    return held == text.substr(0, text.find('\0'));
}

} // namespace

std::string Session::pageWith(std::string shown) const {
    if (m_replaced && shown == m_replaced->part) return m_replaced->before + shown + m_replaced->after;
    if (m_partBefore.empty() && m_partAfter.empty()) return shown;
    return m_partBefore + shown + m_partAfter;
}

void Session::storeTextArea() {
    if (textArea && textAreaHoldsPage) notebook.pageText(notebook.currentPage) = pageWith(tk::getControlText(textArea));
}

void Session::textAreaChanged() {
    if (!m_replaced || !textArea || tk::getControlText(textArea) != m_replaced->part) return;
    m_partBefore = std::move(m_replaced->before);
    m_partAfter = std::move(m_replaced->after);
    m_partStart = m_replaced->start;
    m_replaced.reset();
}

std::string Session::pageOnScreen() const {
    if (!textArea || !textAreaHoldsPage) return notebook.pageText(notebook.currentPage);
    return pageWith(tk::getControlText(textArea));
}

std::size_t Session::shownFrom() const {
    if (m_replaced && textArea && tk::getControlText(textArea) == m_replaced->part) return m_replaced->start;
    return m_partStart;
}

bool Session::showPageText(int page, std::size_t at) {
    const std::string& text = notebook.pageText(page);
    const qp::PagePart part = qp::partAround(text, at);
    m_replaced.reset();
    m_partBefore.clear();
    m_partAfter.clear();
    m_partStart = 0;
    if (!putText(textArea, std::string_view(text).substr(part.begin, part.end - part.begin))) return false;
    m_partBefore.assign(text, 0, part.begin);
    m_partAfter.assign(text, part.end);
    m_partStart = part.unitsBefore;
    return true;
}

void Session::showFirstPage() {
    if (!textArea || textAreaHoldsPage) return;
    textAreaHoldsPage = showPageText(notebook.currentPage);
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
    if (!showPageText(page, selection ? static_cast<std::size_t>(selection->start) : 0)) {
        // The page stays, with its own text back in the box when the box takes it.
        textAreaHoldsPage = showPageText(notebook.currentPage);
        return;
    }
    notebook.currentPage = page;
    textAreaHoldsPage = true;
    markPageButton(page);
    if (selection) revealSelection(*selection);
}

void Session::refreshCurrentPage() {
    if (!textArea || !textAreaHoldsPage) return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(textArea, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto firstLine = static_cast<int>(SendMessageW(textArea, EM_GETFIRSTVISIBLELINE, 0, 0));
    // Offsets in the page, for a page shown in parts too.
    const std::size_t from = shownFrom();
    textAreaHoldsPage = false;
    if (!showPageText(notebook.currentPage, from + start)) return;
    textAreaHoldsPage = true;
    const auto length = static_cast<std::size_t>(tk::controlTextLength(textArea));
    const std::size_t newFrom = shownFrom();
    const auto inBox = [&](DWORD offset) {
        const std::size_t inPage = from + offset;
        return static_cast<int>(inPage < newFrom ? 0 : std::min(inPage - newFrom, length));
    };
    tk::selectText(textArea, inBox(start), inBox(end));
    SendMessageW(textArea, EM_LINESCROLL, 0, firstLine);
}

void Session::replaceTextArea(const std::string& text) {
    if (!textArea) return;
    if (qp::shownInParts(text)) {
        // Too long for one edit of the text area: the page takes it and shows its first part.
        storeTextArea();
        notebook.pageText(notebook.currentPage) = text;
        textAreaHoldsPage = false;
        textAreaHoldsPage = showPageText(notebook.currentPage);
        return;
    }
    if (!m_partBefore.empty() || !m_partAfter.empty()) {
        // The edit replaces the whole page, not only its part on screen; Ctrl+Z brings the part back
        // into the text area, and with it the page around it.
        m_replaced =
            Replaced{std::move(m_partBefore), tk::getControlText(textArea), std::move(m_partAfter), m_partStart};
        m_partBefore.clear();
        m_partAfter.clear();
        m_partStart = 0;
    }
    // Through the wide call: the ANSI one would have the system read the UTF-8 in the ANSI code page.
    const std::wstring wide = platform::widen(text);
    const bool beyondLimit = wide.size() > static_cast<std::size_t>(qp::kPageTextLimit);
    if (beyondLimit) SendMessageW(textArea, EM_LIMITTEXT, wide.size(), 0);
    tk::selectText(textArea, 0, -1);
    SendMessageW(textArea, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
    if (beyondLimit) SendMessageW(textArea, EM_LIMITTEXT, qp::kPageTextLimit, 0);
}

void Session::pasteIntoTextArea() {
    if (!textArea) return;
    const std::optional<std::wstring> pasted = tk::getClipboardText(window);
    if (!pasted || pasted->empty()) return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(textArea, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto limit = static_cast<std::size_t>(SendMessageW(textArea, EM_GETLIMITTEXT, 0, 0));
    const auto kept = static_cast<std::size_t>(tk::controlTextLength(textArea)) - (end > start ? end - start : 0);
    const std::u16string_view units(reinterpret_cast<const char16_t*>(pasted->data()), pasted->size());
    const qp::PasteFit fit = qp::fitPaste(units, limit > kept ? limit - kept : 0);
    // One edit, with undo, as the text area's own paste.
    SendMessageW(textArea, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(fit.text.c_str()));
    const std::string notice = qp::pasteNotice(fit, static_cast<int>(limit));
    if (!notice.empty()) tk::showNotice(window, notice.c_str(), tk::kProgramCaption);
}

void Session::revealSelection(TextSelection selection) {
    std::size_t from = shownFrom();
    const auto start = static_cast<std::size_t>(std::max(selection.start, 0));
    if (start < from || start > from + static_cast<std::size_t>(tk::controlTextLength(textArea))) {
        // Another part of the page holds it.
        storeTextArea();
        textAreaHoldsPage = false;
        textAreaHoldsPage = showPageText(notebook.currentPage, start);
        if (!textAreaHoldsPage) return;
        from = shownFrom();
    }
    const int offset = static_cast<int>(from);
    SetFocus(textArea);
    tk::selectText(textArea, selection.start - offset, selection.end - offset);
    SendMessageW(textArea, EM_SCROLLCARET, 0, 0);
}

void Session::applyLabels(const qp::LabelList& labels) {
    for (int page = 1; page <= qp::kPageCount; ++page) {
        const std::string& label = labels[static_cast<std::size_t>(page - 1)];
        notebook.pageLabel(page) = label;
        // The caption first: a rounded button repaints on the colour message, not on new text.
        if (HWND button = pageButton(page)) {
            tk::setControlText(button, label);
            SendMessageW(button, RRBM_SETFACECOLOR,
                         page == notebook.currentPage ? qp::kPageFaceSelected : qp::kPageFaceNormal, 1);
        }
    }
}

void Session::markPageButton(int page) {
    // Each repaint of a button is a paint of its own, a trip to the display server under Wine: only
    // a button whose face colour changes is given it (on a page switch two of the twenty).
    const auto setFace = [](HWND button, COLORREF face) {
        if (static_cast<COLORREF>(SendMessageW(button, RRBM_GETFACECOLOR, 0, 0)) != face)
            SendMessageW(button, RRBM_SETFACECOLOR, face, 1);
    };
    for (int i = 1; i <= qp::kPageCount; ++i)
        if (i != page) setFace(pageButton(i), qp::kPageFaceNormal);
    setFace(pageButton(page), qp::kPageFaceSelected);
    // The marking as accessibility clients read it ("checked"); it changes nothing on screen.
    for (int i = 1; i <= qp::kPageCount; ++i)
        SendMessageW(pageButton(i), BM_SETCHECK, i == page ? BST_CHECKED : BST_UNCHECKED, 0);
}
