// The case-folding table: the letters a reader expects to be one, checked by hand, and every
// character checked against the platform's own upper and lower case where it has them.
#include "CaseFold.h"
#include "Utf16.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <clocale>
#include <cwctype>
#endif

using qp::caseVariants;
using qp::foldCase;

namespace {

char32_t only(const std::string& utf8) {
    std::size_t size = 0;
    const char32_t c = qp::nextCodePoint(utf8, size, true);
    REQUIRE(size == utf8.size());
    return c;
}

bool isScalarValue(char32_t c) {
    return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}

} // namespace

TEST_CASE("letters that fold together, and characters that stay apart") {
    // Each group folds to its first member.
    const std::vector<std::vector<std::string>> together = {
        {"a", "A"},
        {"i", "I", "\u0130", "\u0131"}, // Turkish dotted capital and dotless small i
        {"k", "K", "\u212A"},           // the Kelvin sign
        {"s", "S", "\u017F"},           // long s
        {"\u00E9", "\u00C9"},           // e acute
        {"\u00FF", "\u0178"},           // y with diaeresis
        {"\u0142", "\u0141"},           // Polish l with stroke
        {"\u0159", "\u0158"},           // r with caron
        {"\u00DF", "\u1E9E"},           // sharp s and its capital
        {"\u03C3", "\u03A3", "\u03C2"}, // sigma and the final sigma
        {"\u03C9", "\u03A9", "\u2126"}, // omega and the ohm sign
        {"\u03AD", "\u0388"},           // Greek epsilon with tonos
        {"\u0451", "\u0401"},           // Cyrillic io
        {"\u0436", "\u0416"},           // Cyrillic zhe
        {"\u043E", "\u041E", "\u1C82"}, // Cyrillic o and its old narrow form
        {"\u0457", "\u0407"},           // Ukrainian yi
        {"\u01C6", "\u01C4", "\u01C5"}, // the dz digraph, title case too
        {"\u13A0", "\uAB70"},           // Cherokee
        {"\U00010428", "\U00010400"},   // Deseret, beyond the Basic Multilingual Plane
    };
    for (const auto& group : together) {
        const char32_t folded = only(group[0]);
        for (const std::string& member : group) {
            CAPTURE(member);
            CHECK(foldCase(only(member)) == folded);
        }
        std::vector<char32_t> variants(caseVariants(folded).begin(), caseVariants(folded).end());
        CHECK(variants.size() == group.size() - 1);
        for (std::size_t i = 1; i < group.size(); ++i)
            CHECK(std::find(variants.begin(), variants.end(), only(group[i])) != variants.end());
    }
    // Letters without case, signs, and letters whose folding would take more than one character.
    for (const std::string alone : {"\u4EBA", "\u4F38", "\u30DD", "\uD55C", "1", "|", "\"", "\u00F7", "\u20AC",
                                    "\U0001F600", "\uFB00", "\u0149"}) {
        CAPTURE(alone);
        CHECK(foldCase(only(alone)) == only(alone));
        CHECK(caseVariants(only(alone)).empty());
    }
    CHECK(foldCase(only("\u00DF")) != foldCase(U's'));
    CHECK(foldCase(only("\u00E9")) != foldCase(U'e'));
    CHECK(foldCase(0x110000) == 0x110000);
}

TEST_CASE("the table is one folding: the variants are exactly what folds to each letter") {
    std::size_t folding = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (!isScalarValue(c)) continue;
        const char32_t folded = foldCase(c);
        REQUIRE(isScalarValue(folded));
        CHECK(foldCase(folded) == folded);
        if (folded == c) continue;
        ++folding;
        const auto variants = caseVariants(folded);
        CHECK(std::find(variants.begin(), variants.end(), c) != variants.end());
        CHECK(std::find(variants.begin(), variants.end(), folded) == variants.end());
    }
    CHECK(folding > 1400);
}

#if !defined(_WIN32)
TEST_CASE("letter case as the platform's Unicode upper and lower case give it") {
    // The C library's UTF-8 locale maps each letter to its one-character upper and lower case:
    // folding must ignore those mappings, and fold each character only to one of its cases.
    REQUIRE(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (!isScalarValue(c)) continue;
        const auto upper = static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
        const auto lower = static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
        const auto lowerOfUpper = static_cast<char32_t>(std::towlower(static_cast<wint_t>(upper)));
        const char32_t folded = foldCase(c);
        CAPTURE(static_cast<unsigned>(c));
        CHECK(foldCase(upper) == folded);
        CHECK(foldCase(lower) == folded);
        if (folded != c) CHECK((folded == lower || folded == upper || folded == lowerOfUpper));
    }
    std::setlocale(LC_CTYPE, "C");
}
#endif
