// The literal search rule.
#include "SearchReference.h"

#include "CaseFold.h"
#include "Utf16.h"

namespace qp {
namespace {

// Beyond every Unicode value: what a byte that is no valid UTF-8 stands for in the text, and in the
// search text, so that neither equals anything of the other.
constexpr char32_t kInvalidInText = 0x110000;
constexpr char32_t kInvalidInKey = 0x120000;

// The character at `at` (advancing `at`), folded; a byte that starts no sequence stands for itself.
char32_t folded(std::string_view text, std::size_t& at, char32_t invalid) {
    const std::size_t from = at;
    const char32_t c = nextCodePoint(text, at);
    return at - from == 1 && c >= 0x80 ? invalid + static_cast<unsigned char>(text[from]) : foldCase(c);
}

// Whether a character of the text starts at `at`: no sequence begun before it covers it.
bool startsCharacter(std::string_view text, std::size_t at) {
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        std::size_t next = at - back;
        nextCodePoint(text, next);
        if (next > at) return false;
    }
    return true;
}

} // namespace

LiteralSearchScan::LiteralSearchScan(std::string_view key) {
    for (std::size_t at = 0; at < key.size();)
        m_key += folded(key, at, kInvalidInKey);
}

std::optional<Match> LiteralSearchScan::next(const Notebook& notebook) {
    while (!m_key.empty() && m_page <= kPageCount) {
        const std::string& text = notebook.pageText(m_page);
        if (!m_pageBegun) {
            m_pageBegun = true;
            m_limit = text.size();
            m_next = 0;
        }
        while (m_next < m_limit) {
            const std::size_t start = m_next++;
            if (start >= text.size() || !startsCharacter(text, start)) continue;
            std::u32string& candidate = m_candidate;
            candidate.clear();
            std::size_t at = start;
            while (candidate.size() < m_key.size() && at < text.size())
                candidate += folded(text, at, kInvalidInText);
            if (candidate == m_key) return Match{m_page, static_cast<int>(start + 1), static_cast<int>(at - start)};
        }
        ++m_page;
        m_pageBegun = false;
    }
    return std::nullopt;
}

} // namespace qp
