// The literal search rule.
#include "SearchReference.h"

#include <utility>

namespace qp {

LiteralSearchScan::LiteralSearchScan(std::string key, const UpperTable& upper) : m_upper(upper), m_key(std::move(key)) {
    for (char& c : m_key)
        c = static_cast<char>(m_upper[static_cast<unsigned char>(c)]);
}

std::optional<Match> LiteralSearchScan::next(const Notebook& notebook) {
    while (!m_key.empty() && m_page <= PAGE_COUNT) {
        const std::string& text = notebook.pageText(m_page);
        if (!m_pageBegun) {
            m_pageBegun = true;
            m_limit = text.size();
            m_pos = 1;
        }
        while (m_pos <= m_limit) {
            const std::size_t pos = m_pos++;
            std::string candidate = pos <= text.size() ? text.substr(pos - 1, m_key.size()) : std::string();
            for (char& c : candidate)
                c = static_cast<char>(m_upper[static_cast<unsigned char>(c)]);
            if (candidate == m_key) return Match{m_page, static_cast<int>(pos)};
        }
        ++m_page;
        m_pageBegun = false;
    }
    return std::nullopt;
}

} // namespace qp
