// Notices, questions, failure reports and the wait cursor.
#include "Notices.h"

#include "MessageBoxFit.h"

#include <cstddef>

namespace tk {
namespace {

int ShowBox(HWND owner, const char* text, const char* caption, UINT style) {
    // The platform sizes a box to its text and buttons only; Wine's does not make room for a long
    // caption (the search question names the page there).
    MessageBoxFit fit;
    return MessageBoxA(owner, text, caption, style);
}

} // namespace

void showNotice(HWND owner, const char* text, const char* caption) {
    ShowBox(owner, text, caption, kNoticeStyle);
}

void showErrorNotice(HWND owner, const char* description, const char* caption) {
    // Room for a description that names a file as well as the reason.
    char text[512] = "Error!: ";
    std::size_t at = 8;
    for (; description && *description && at + 1 < sizeof text; ++description)
        text[at++] = *description;
    text[at] = '\0';
    showNotice(owner, text, caption);
}

Answer askQuestion(HWND owner, const char* text, const char* caption) {
    switch (ShowBox(owner, text, caption, kQuestionStyle)) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    default: return Answer::None;
    }
}

WaitCursor::WaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    SetCursor(m_previous ? m_previous : LoadCursorA(nullptr, IDC_ARROW));
}

} // namespace tk
