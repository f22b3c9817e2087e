// The literal search rule.
#include "SearchReference.h"

#include "CaseFold.h"
#include "Utf8.h"

namespace qp {
namespace {

// Beyond every Unicode value: what a byte that is no valid UTF-8 stands for in the text, and in the
// search text, so that neither equals anything of the other.
constexpr char32_t kInvalidInText = 0x110000;
constexpr char32_t kInvalidInKey = 0x120000;

// Whether a character of the text starts at `at`: no well-formed sequence begun before it covers it.
bool StartsCharacter(std::string_view text, std::size_t at) {
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        const Utf8Char c = decodeUtf8(text, at - back);
        if (c.valid && c.size > back) return false;
    }
    return true;
}

} // namespace

LiteralSearchScan::LiteralSearchScan(std::string_view key) {
    for (std::size_t at = 0; at < key.size();) {
        const Utf8Char c = decodeUtf8(key, at);
        m_key += c.valid ? foldCase(c.code) : kInvalidInKey + c.code;
        at += c.size;
    }
}

std::optional<Match> LiteralSearchScan::next(const Notebook& notebook) {
    while (!m_key.empty() && m_page <= PAGE_COUNT) {
        const std::string& text = notebook.pageText(m_page);
        if (!m_pageBegun) {
            m_pageBegun = true;
            m_limit = text.size();
            m_next = 0;
        }
        while (m_next < m_limit) {
            const std::size_t start = m_next++;
            if (start >= text.size() || !StartsCharacter(text, start)) continue;
            std::u32string& candidate = m_candidate;
            candidate.clear();
            std::size_t at = start;
            while (candidate.size() < m_key.size() && at < text.size()) {
                const Utf8Char c = decodeUtf8(text, at);
                candidate += c.valid ? foldCase(c.code) : kInvalidInText + c.code;
                at += c.size;
            }
            if (candidate == m_key) return Match{m_page, static_cast<int>(start + 1), static_cast<int>(at - start)};
        }
        ++m_page;
        m_pageBegun = false;
    }
    return std::nullopt;
}

} // namespace qp
