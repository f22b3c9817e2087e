// The search across pages: which occurrences of a search text exist, one at a time, in page order.
#pragma once

#include "Notebook.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qp {

// The platform's upper-casing of each byte of the ANSI code page, taken once from the platform.
using UpperTable = std::array<unsigned char, 256>;

// An occurrence: page 1..PAGE_COUNT, position 1-based in that page's text.
struct Match {
    int page = 0;
    int pos = 0;
    bool operator==(const Match&) const = default;
};

// The SNIPPET_LENGTH characters of the text from `pos` (1-based) on, fewer where the text ends first.
std::string matchSnippet(const std::string& text, int pos);

// A search in progress. Every call of next() goes on from the last match over the page texts as they
// are stored at that moment: the notebook may change between two calls (the user switches pages or
// renames them while a question is open), and what is scanned next is the text as it is then.
//
// The result is that of trying every position: page p's length L is taken when the scan of page p
// begins; positions 1..L are tried in order; a position matches when the n characters from it,
// upper-cased through the table, equal the upper-cased search text. Overlapping occurrences are all
// reported. The scan reads the stored text itself, upper-casing only the bytes it looks at, with a
// Horspool search whose shifts are those of the upper-cased bytes; so it keeps no copy that could
// go stale, and it looks at far fewer than n bytes per position.
class SearchScan {
public:
    // `key` must not be empty (an empty search box means no search).
    SearchScan(std::string key, const UpperTable& upper);

    // The next match, or nothing once page PAGE_COUNT has been passed (then always nothing).
    std::optional<Match> next(const Notebook& notebook);

    // n, the number of characters a match covers.
    int keyLength() const { return static_cast<int>(m_key.size()); }

private:
    // First 0-based start in [from, end) of the key in the text, or npos; end + n - 1 <= text size.
    std::size_t Find(const std::string& text, std::size_t from, std::size_t end) const;
    std::size_t FindByte(const std::string& text, std::size_t from, std::size_t end) const;

    UpperTable m_upper;
    std::string m_key; // upper-cased
    // Horspool's shift for each byte of the page as it is stored (that is, of its upper-cased form).
    std::array<std::size_t, 256> m_shift{};
    // For a one-character key: the bytes whose upper-cased form it is (for 'A': 'A' and 'a').
    std::vector<unsigned char> m_byteForms;

    int m_page = 1;
    bool m_pageBegun = false;
    std::size_t m_limit = 0; // L of the page being scanned
    std::size_t m_next = 0;  // 0-based position to try next
};

} // namespace qp
