// The case-folding table: two stages of deltas for folding, and the reverse pairs for the variants.
#include "CaseFold.h"

#include <algorithm>
#include <iterator>

namespace qp {
namespace {

#include "CaseFoldTable.inc"

} // namespace

char32_t foldCase(char32_t c) {
    if (c >= kFoldEnd) return c;
    const int delta = kFoldDelta[kFoldStage1[c / kFoldBlock]][c % kFoldBlock];
    return static_cast<char32_t>(static_cast<int>(c) + delta);
}

std::span<const char32_t> caseVariants(char32_t folded) {
    const auto range = std::equal_range(std::begin(kVariantFolded), std::end(kVariantFolded), folded);
    const auto first = static_cast<std::size_t>(range.first - std::begin(kVariantFolded));
    return {kVariant + first, static_cast<std::size_t>(range.second - range.first)};
}

} // namespace qp
