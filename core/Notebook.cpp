// The Notebook's totals and its record of what is on disk.
#include "Notebook.h"

#include "Labels.h"

namespace qp {

Notebook::Notebook() {
    for (int page = 1; page <= PAGE_COUNT; ++page) pageLabel(page) = defaultLabel(page);
}

std::int32_t Notebook::totalCharCount() const {
    std::int32_t total = 0;
    for (const auto& text : m_text) total += static_cast<std::int32_t>(text.size());
    return total;
}

bool Notebook::hasChanges() const { return m_text != m_savedText; }

void Notebook::markSaved() { m_savedText = m_text; }

} // namespace qp
