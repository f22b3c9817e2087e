// Notices, failure reports and the wait cursor.
#include "Notices.h"

#include <cstddef>

namespace tk {

void showNotice(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, kNoticeStyle);
}

void showErrorNotice(const char* description, const char* caption) {
    char text[128] = "Error!: ";
    std::size_t at = 8;
    for (; description && *description && at + 1 < sizeof text; ++description)
        text[at++] = *description;
    text[at] = '\0';
    showNotice(text, caption);
}

WaitCursor::WaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    SetCursor(m_previous ? m_previous : LoadCursorA(nullptr, IDC_ARROW));
}

} // namespace tk
