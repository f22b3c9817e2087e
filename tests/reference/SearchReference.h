// The search rule taken literally, character by character: the reference the fast scan is checked
// and measured against. Not used by the program.
#pragma once

#include "Search.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qp {

// Same contract as SearchScan: for every page in order, L taken when the page's scan begins, every
// byte offset below L where a character starts tried in order; the candidate is the n characters
// from there (fewer where the page ends), case-folded one by one and compared with the case-folded
// search text. A byte that is no valid UTF-8 is a character that equals nothing of the search text.
class LiteralSearchScan {
public:
    explicit LiteralSearchScan(std::string_view key);
    std::optional<Match> next(const Notebook& notebook);

private:
    std::u32string m_key;       // folded
    std::u32string m_candidate; // the folded characters from the position tried, kept for its room
    int m_page = 1;
    bool m_pageBegun = false;
    std::size_t m_limit = 0;
    std::size_t m_next = 0; // 0-based offset to try next
};

} // namespace qp
