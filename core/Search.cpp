// The search scan: upper-cased page copies and a Horspool search over them.
#include "Search.h"

#include <algorithm>
#include <cstring>

namespace qp {

namespace {

constexpr std::size_t npos = std::string::npos;

void Fold(const UpperTable& upper, const std::string& from, std::string& to) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        to[i] = static_cast<char>(upper[static_cast<unsigned char>(from[i])]);
}

} // namespace

std::string matchSnippet(const std::string& text, int pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size()) return {};
    return text.substr(static_cast<std::size_t>(pos - 1), SNIPPET_LENGTH);
}

SearchScan::SearchScan(std::string key, const UpperTable& upper) : m_upper(upper) {
    Fold(m_upper, key, m_key);
    // Horspool's shift: how far the window may move when its last byte is c.
    const std::size_t n = m_key.size();
    m_shift.fill(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        m_shift[static_cast<unsigned char>(m_key[i])] = n - 1 - i;
}

void SearchScan::BeginPage(const std::string& text) {
    m_pageBegun = true;
    m_limit = text.size();
    m_next = 0;
    Refresh(text);
}

void SearchScan::Refresh(const std::string& text) {
    m_seen = text;
    Fold(m_upper, m_seen, m_folded);
}

std::size_t SearchScan::Find(std::size_t from) const {
    const std::size_t n = m_key.size();
    if (n == 0 || m_folded.size() < n) return npos;
    // Starts beyond L are not tried, and a candidate cut short by the page's end cannot match.
    const std::size_t end = std::min(m_limit, m_folded.size() - n + 1);
    if (from >= end) return npos;

    const auto* hay = reinterpret_cast<const unsigned char*>(m_folded.data());
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
    if (n == 1) {
        const void* hit = std::memchr(hay + from, key[0], end - from);
        return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - hay) : npos;
    }
    const unsigned char last = key[n - 1];
    for (std::size_t s = from; s < end;) {
        const unsigned char c = hay[s + n - 1];
        if (c == last && std::memcmp(hay + s, key, n - 1) == 0) return s;
        s += m_shift[c];
    }
    return npos;
}

std::optional<Match> SearchScan::next(const Notebook& notebook) {
    const std::size_t n = m_key.size();
    while (n > 0 && m_page <= PAGE_COUNT) {
        const std::string& text = notebook.pageText(m_page);
        if (!m_pageBegun)
            BeginPage(text);
        else if (text.size() != m_seen.size())
            Refresh(text);

        if (m_next < m_limit) {
            std::size_t found = Find(m_next);
            // The bytes from the next position up to the end of the last candidate looked at decided
            // the result; if the stored text differs there from the copy, fold it again and look again.
            // Bytes before the next position are never looked at again, so a change there costs nothing.
            const std::size_t end = found != npos ? found + n : std::min(text.size(), m_limit - 1 + n);
            if (end > m_next && std::memcmp(text.data() + m_next, m_seen.data() + m_next, end - m_next) != 0) {
                Refresh(text);
                found = Find(m_next);
            }
            if (found != npos) {
                m_next = found + 1;
                return Match{m_page, static_cast<int>(found + 1)};
            }
        }
        ++m_page;
        m_pageBegun = false;
    }
    return std::nullopt;
}

} // namespace qp
