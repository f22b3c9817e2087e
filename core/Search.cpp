// The search scan: a Horspool search over the stored page texts that ignores letter case.
#include "Search.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qp {

namespace {

constexpr std::size_t npos = std::string::npos;

// Beyond this many byte forms of a one-character key, one pass with the table beats a memchr per form.
constexpr std::size_t kMaxByteForms = 4;

} // namespace

std::string matchSnippet(const std::string& text, int pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size()) return {};
    return text.substr(static_cast<std::size_t>(pos - 1), SNIPPET_LENGTH);
}

SearchScan::SearchScan(std::string key, const UpperTable& upper) : m_upper(upper), m_key(std::move(key)) {
    for (char& c : m_key)
        c = static_cast<char>(m_upper[static_cast<unsigned char>(c)]);
    const std::size_t n = m_key.size();

    // The shift when the window's last byte is c: how far back the upper-cased c last occurs in the
    // key before its last position (n when it does not).
    std::array<std::size_t, 256> folded;
    folded.fill(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        folded[static_cast<unsigned char>(m_key[i])] = n - 1 - i;
    for (std::size_t b = 0; b < 256; ++b)
        m_shift[b] = folded[m_upper[b]];

    if (n == 1)
        for (std::size_t b = 0; b < 256; ++b)
            if (m_upper[b] == static_cast<unsigned char>(m_key[0]))
                m_byteForms.push_back(static_cast<unsigned char>(b));
}

std::size_t SearchScan::FindByte(const std::string& text, std::size_t from, std::size_t end) const {
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    if (m_byteForms.size() > kMaxByteForms) {
        for (std::size_t s = from; s < end; ++s)
            if (m_upper[hay[s]] == static_cast<unsigned char>(m_key[0])) return s;
        return npos;
    }
    // Each form is looked for only before the nearest hit so far, so a call costs the distance to its
    // result once per form, however many matches the page holds.
    std::size_t best = end;
    for (const unsigned char form : m_byteForms) {
        const void* hit = std::memchr(hay + from, form, best - from);
        if (hit) best = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - hay);
    }
    return best < end ? best : npos;
}

std::size_t SearchScan::Find(const std::string& text, std::size_t from, std::size_t end) const {
    const std::size_t n = m_key.size();
    if (n == 1) return FindByte(text, from, end);

    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
    const unsigned char last = key[n - 1];
    for (std::size_t s = from; s < end;) {
        const unsigned char c = hay[s + n - 1];
        if (m_upper[c] == last) {
            std::size_t i = 0;
            while (i + 1 < n && m_upper[hay[s + i]] == key[i])
                ++i;
            if (i + 1 == n) return s;
        }
        s += m_shift[c];
    }
    return npos;
}

std::optional<Match> SearchScan::next(const Notebook& notebook) {
    const std::size_t n = m_key.size();
    while (n > 0 && m_page <= PAGE_COUNT) {
        const std::string& text = notebook.pageText(m_page);
        if (!m_pageBegun) {
            m_pageBegun = true;
            m_limit = text.size();
            m_next = 0;
        }
        // Starts beyond L are not tried, and a candidate cut short by the page's end cannot match.
        const std::size_t end = text.size() < n ? 0 : std::min(m_limit, text.size() - n + 1);
        if (m_next < end) {
            const std::size_t found = Find(text, m_next, end);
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
