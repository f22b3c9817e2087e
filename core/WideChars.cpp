// The wide characters: a generated table of ranges, searched by halves.
#include "WideChars.h"

#include <algorithm>
#include <iterator>

namespace qp {
namespace {

struct WideRange {
    char32_t first;
    char32_t last;
};

#include "WideCharTable.inc"

} // namespace

bool isWideChar(char32_t c) {
    if (c < kWideRanges[0].first) return false;
    const auto* const after = std::upper_bound(std::begin(kWideRanges), std::end(kWideRanges), c,
                                               [](char32_t code, const WideRange& r) { return code < r.first; });
    return c <= std::prev(after)->last;
}

} // namespace qp
