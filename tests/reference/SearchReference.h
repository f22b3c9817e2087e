// The search rule taken literally, position by position: the reference the fast scan is checked and
// measured against. Not used by the program.
#pragma once

#include "Search.h"

#include <cstddef>
#include <optional>
#include <string>

namespace qp {

// Same contract as SearchScan: for every page in order, L taken when the page's scan begins, every
// position 1..L tried in order; the candidate is the n characters from the position (fewer where the
// page ends), upper-cased one by one through the table and compared with the upper-cased key.
class LiteralSearchScan {
public:
    LiteralSearchScan(std::string key, const UpperTable& upper);
    std::optional<Match> next(const Notebook& notebook);

private:
    UpperTable m_upper;
    std::string m_key; // upper-cased
    int m_page = 1;
    bool m_pageBegun = false;
    std::size_t m_limit = 0;
    std::size_t m_pos = 1; // 1-based position to try next
};

} // namespace qp
