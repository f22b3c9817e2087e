// Letter case as the search ignores it: Unicode's simple case folding, one character to one.
#pragma once

#include <cstddef>
#include <span>

namespace qp {

// The character that `c` folds to: its small letter for most letters with a case (Cyrillic, Greek
// with the final sigma, Latin with accents), `c` itself for everything without one. Dotted capital
// I and dotless small i fold to i too, as Turkish readers expect. Folding a folded character gives
// it back. Values beyond Unicode's fold to themselves.
char32_t foldCase(char32_t c);

// Every other character that folds to `folded` (itself a folded character), in code point order:
// for 'k' the capital K and the Kelvin sign. Empty for a character without case.
std::span<const char32_t> caseVariants(char32_t folded);

} // namespace qp
