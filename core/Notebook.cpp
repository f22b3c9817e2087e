// The Notebook's totals and its record of what is on disk.
#include "Notebook.h"

#include "Labels.h"
#include "Utf16.h"

namespace qp {

// Page texts and saved texts both start empty, so a new notebook reports no changes.
Notebook::Notebook() {
    for (int page = 1; page <= kPageCount; ++page)
        pageLabel(page) = defaultLabel(page);
}

std::int32_t Notebook::totalCharCount() const {
    std::int32_t total = 0;
    for (const auto& text : m_text)
        total += static_cast<std::int32_t>(utf16Length(text));
    return total;
}

bool Notebook::hasChanges() const {
    return m_text != m_savedText;
}

bool Notebook::hasChanges(int page, std::string_view text) const {
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        // Every other page is still compared with its own saved text, so an unsaved edit on page 2
        // counts even when `text` equals page 5's saved text.
        if ((i == index(page) ? text : std::string_view(m_text[i])) != m_savedText[i]) return true;
    }
    return false;
}

void Notebook::markSaved() {
    m_savedText = m_text;
}

} // namespace qp
