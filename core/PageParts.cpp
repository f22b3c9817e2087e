// Cutting a long page into the parts the text area shows.
#include "PageParts.h"

#include "Utf16.h"

namespace qp {

namespace {

std::size_t unitsOf(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

// The end (in bytes) of the part that begins at byte `begin`.
std::size_t partEnd(std::string_view page, std::size_t begin) {
    std::size_t at = begin;
    std::size_t units = 0;
    std::size_t lineUnits = 0;  // of the line that `at` is in, up to `at`
    std::size_t cost = 0;       // the sum of the squares of the part's line lengths
    std::size_t afterBreak = 0; // the byte after the part's last line feed, 0 for none
    constexpr std::size_t kBudget = kPartLineBudget * kPartLineBudget;
    while (at < page.size()) {
        std::size_t next = at;
        const char32_t c = nextCodePoint(page, next);
        const std::size_t n = unitsOf(c);
        const std::size_t added = n * (2 * lineUnits + n);
        if (units + n > kPartUnitLimit || cost + added > kBudget) break;
        units += n;
        cost += added;
        lineUnits = c == U'\n' ? 0 : lineUnits + n;
        at = next;
        if (c == U'\n') afterBreak = at;
    }
    if (at >= page.size()) return page.size();
    // A part ends after a line break when it has one in its second half.
    if (afterBreak > begin && afterBreak - begin >= (at - begin) / 2) return afterBreak;
    // Never between the CR and the LF of a line break.
    if (at > begin + 1 && page[at - 1] == '\r' && page[at] == '\n') --at;
    return at;
}

} // namespace

bool shownInParts(std::string_view page) {
    // Two UTF-8 bytes or more make one unit at most: a short text needs no count.
    if (page.size() <= kWholePageLimit) return false;
    return utf16Length(page) > kWholePageLimit;
}

PagePart partAround(std::string_view page, std::size_t at) {
    if (!shownInParts(page)) return {0, page.size(), 0};
    PagePart part;
    for (;;) {
        part.end = partEnd(page, part.begin);
        const std::size_t units = utf16Length(page.substr(part.begin, part.end - part.begin));
        if (part.end >= page.size() || at < part.unitsBefore + units) return part;
        part.unitsBefore += units;
        part.begin = part.end;
    }
}

} // namespace qp
