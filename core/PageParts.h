// A page far longer than the text area can lay out in good time is shown one part at a time.
//
// The text area lays a page out whole when its text is set: about 1.2 s for 200,000 characters
// of short lines, over a minute for five million, and with the square of a line's length within
// one line (7.7 s for 50,000 characters without a break). A page of up to kWholePageLimit UTF-16
// units (all a user can type or paste, and a little more) goes in whole, as it always has; a
// longer one, which only a file written elsewhere holds, is cut into parts, each laid out in a
// fraction of a second: at most kPartUnitLimit units (half of what the text area takes from
// typing: lines of Chinese or Cyrillic, which it lays out through linked fonts, cost it several
// times what Latin lines do), ending after a line break where the part
// has one in its second half, and shorter where its lines are long (the cost of a line counts
// with the square of its length). The parts tile the page from its start, so the part that
// holds a given place is always the same for the same text.
#pragma once

#include <cstddef>
#include <string_view>

namespace qp {

inline constexpr std::size_t kWholePageLimit = 70000;
inline constexpr std::size_t kPartUnitLimit = 32000;
// The longest line that lays out in about half a second; a part's lines together cost no more
// than it, each by the square of its length.
inline constexpr std::size_t kPartLineBudget = 12000;

// A stretch of a page: bytes [begin, end) of its UTF-8 text, and where it starts in UTF-16 units.
struct PagePart {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t unitsBefore = 0; // UTF-16 units of the page before `begin`
};

// Whether `page` is shown in parts rather than whole.
bool shownInParts(std::string_view page);

// The part of `page` that holds UTF-16 offset `at`; at or past the page's end, its last part. The
// whole page for a page that is not shown in parts.
PagePart partAround(std::string_view page, std::size_t at);

} // namespace qp
