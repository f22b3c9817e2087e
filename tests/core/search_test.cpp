// The search scan: its matches against the literal per-character rule, the snippet, the scan
// following page texts that change between two matches, and where a match lies in UTF-16 units.
#include "Search.h"
#include "SearchReference.h"
#include "TestData.h"
#include "Utf16.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using qp::LiteralSearchScan;
using qp::Match;
using qp::Notebook;
using qp::SearchScan;

namespace {

Notebook pages(const std::vector<std::string>& texts) {
    Notebook notebook;
    for (std::size_t i = 0; i < texts.size(); ++i)
        notebook.pageText(static_cast<int>(i + 1)) = texts[i];
    return notebook;
}

template <typename Scan> std::vector<Match> allMatches(const Notebook& notebook, const std::string& key) {
    Scan scan(key);
    std::vector<Match> matches;
    while (const auto match = scan.next(notebook))
        matches.push_back(*match);
    return matches;
}

// page:offset+bytes
std::string shown(const std::vector<Match>& matches) {
    std::string out = "{";
    for (const Match& m : matches)
        out += (out.size() > 1 ? " " : "") + std::to_string(m.page) + ":" + std::to_string(m.pos) + "+" +
               std::to_string(m.size);
    return out + "}";
}

std::string shown(const std::optional<Match>& match) {
    return match ? shown(std::vector<Match>{*match}) : "none";
}

// Both scans over the same notebook, one step at a time; the fast one's answer must be the literal one's.
struct BothScans {
    SearchScan fast;
    LiteralSearchScan literal;
    BothScans(const std::string& key) : fast(key), literal(key) {}
    std::optional<Match> next(const Notebook& notebook) {
        const auto expected = literal.next(notebook);
        const auto got = fast.next(notebook);
        CHECK(shown(got) == shown(expected));
        return got;
    }
};

// Letters in all their forms, each group folding to one letter: variants as long as the folded letter
// and variants of another length (the Kelvin sign, dotted and dotless i, capital sharp s, an old
// Cyrillic o), letters without case, and characters beyond the Basic Multilingual Plane.
const std::vector<std::vector<std::string>> kLetterGroups = {
    {"a", "A"},
    {"b", "B"},
    {"k", "K", "\u212A"},
    {"i", "I", "\u0130", "\u0131"},
    {"s", "S", "\u017F"},
    {"\u00E9", "\u00C9"},
    {"\u00DF", "\u1E9E"},
    {"\u03C3", "\u03C2", "\u03A3"},
    {"\u043E", "\u041E", "\u1C82"},
    {"\u4E2D"},
    {"\U0001F600"},
    {"\U00010428", "\U00010400"},
};
// Pieces that are no letters: blanks, line breaks, quotes, bars, a file byte that did not map as the
// page keeps it (a lone surrogate's three bytes), and bytes that are no UTF-8 on their own (a cut-off
// sequence, a stray continuation byte), which may join others.
const std::vector<std::string> kOtherPieces = {" ", "\r", "\n", "\"", "|", "\xED\xB2\xA9", "\xC3", "\xA9", "\xED"};

// A fixed-seed source of texts made of the pieces above, so that random keys do occur.
class RandomText {
public:
    explicit RandomText(std::uint32_t seed) : m_engine(seed) {}
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(m_engine() % n); }
    // One piece as a list index: letters far more often than the rest.
    std::string piece() {
        if (below(5) == 0) return kOtherPieces[below(kOtherPieces.size())];
        const auto& group = kLetterGroups[below(kLetterGroups.size())];
        return group[below(group.size())];
    }
    char byte() { return piece()[0]; }
    std::string text(std::size_t pieces) {
        std::string text;
        for (std::size_t i = 0; i < pieces; ++i)
            text += piece();
        return text;
    }
    // A piece of a page with letters changed to other forms of theirs at random, or random pieces.
    std::string key(const Notebook& notebook) {
        const std::size_t length = below(8) == 0 ? 20 + below(300) : 1 + below(8);
        const std::string& page = notebook.pageText(1 + static_cast<int>(below(qp::kPageCount)));
        if (page.size() < length || below(4) == 0) return text(1 + length / 2);
        const std::string piece = page.substr(below(page.size() - length + 1), length);
        std::string key;
        for (std::size_t at = 0; at < piece.size();) {
            const std::size_t from = at;
            qp::nextCodePoint(piece, at);
            const std::string character = piece.substr(from, at - from);
            key += below(2) ? otherForm(character) : character;
        }
        return key;
    }
    Notebook book() {
        Notebook notebook;
        for (int page = 1; page <= qp::kPageCount; ++page)
            notebook.pageText(page) = below(5) == 0 ? std::string() : text(below(200));
        return notebook;
    }

private:
    std::string otherForm(const std::string& character) {
        for (const auto& group : kLetterGroups)
            if (std::find(group.begin(), group.end(), character) != group.end()) return group[below(group.size())];
        return character;
    }

    std::mt19937 m_engine;
};

} // namespace

TEST_CASE("the scan finds what trying every character finds, in the same order") {
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        std::string key;
        std::vector<Match> expected;
    };
    const std::vector<std::string> sparse = {"", "", "x", "", "", "", "", "", "", "",
                                             "", "", "",  "", "", "", "", "", "", "X"};
    const Case cases[] = {
        {"overlapping occurrences one by one", {"aaaa"}, "aa", {{1, 1, 2}, {1, 2, 2}, {1, 3, 2}}},
        {"letter case ignored", {"Milk MILK milk mIlK"}, "milk", {{1, 1, 4}, {1, 6, 4}, {1, 11, 4}, {1, 16, 4}}},
        {"accented capitals", {"caf\u00C9 caf\u00E9"}, "CAF\u00E9", {{1, 1, 5}, {1, 7, 5}}},
        {"y with diaeresis and its capital", {"\u0178\u00FF"}, "\u00FF", {{1, 1, 2}, {1, 3, 2}}},
        {"sharp s folds to its capital, not to ss",
         {"STRASSE stra\u00DF\u0065 STRA\u1E9EE"},
         "stra\u00DF\u0065",
         {{1, 9, 7}, {1, 17, 8}}},
        {"signs are compared as they are", {"\u20AC\u00A9\u00F7\u00D7"}, "\u00F7", {{1, 6, 2}}},
        {"Cyrillic",
         {"\u041F\u0440\u0438\u0432\u0435\u0442 \u041F\u0420\u0418\u0412\u0415\u0422 "
          "\u043F\u0440\u0438\u0432\u0435\u0442"},
         "\u043F\u0440\u0438\u0432\u0435\u0442",
         {{1, 1, 12}, {1, 14, 12}, {1, 27, 12}}},
        {"Greek with the final sigma",
         {"\u03A4\u0397\u03A3 \u03C4\u03B7\u03C2 \u03C4\u03B7\u03C3"},
         "\u03C4\u03B7\u03C2",
         {{1, 1, 6}, {1, 8, 6}, {1, 15, 6}}},
        {"Turkish dotted capital I", {"\u0130STANBUL \u0131rmak IRMAK istanbul"}, "istanbul", {{1, 1, 9}, {1, 24, 8}}},
        {"Turkish dotless small i", {"\u0130STANBUL \u0131rmak IRMAK istanbul"}, "IRMAK", {{1, 11, 6}, {1, 18, 5}}},
        {"the Kelvin sign, longer than its k", {"\u212A k K"}, "k", {{1, 1, 3}, {1, 5, 1}, {1, 7, 1}}},
        {"an old Cyrillic o, longer than its o",
         {"\u0434\u1C82\u043C \u0434\u043E\u043C"},
         "\u0414\u041E\u041C",
         {{1, 1, 7}, {1, 9, 6}}},
        {"characters beyond the Basic Multilingual Plane", {"a\U0001F600b\U00010400"}, "\U00010428", {{1, 7, 4}}},
        {"a Chinese character is not found in another", {"\u4F38\u4EBA"}, "\u4EBA", {{1, 4, 3}}},
        {"a byte that is no UTF-8 is no character of the key", {"\xC3\xA9\xA9 \xA9"}, "\u00E9", {{1, 1, 2}}},
        {"a search text that is no UTF-8 finds nothing", {"\xA9 \xA9"}, "\xA9", {}},
        {"a kept file byte is a character of its own",
         {"a\xED\xB2\xA9"
          "b \xA9"
          "b"},
         "\xED\xB2\xA9"
         "B",
         {{1, 2, 4}}},
        {"leading blank", {" milk milk"}, " milk", {{1, 1, 5}, {1, 6, 5}}},
        {"trailing blank", {"milk milk"}, "milk ", {{1, 1, 5}}},
        {"key longer than the page", {"mil", "milk"}, "milk", {{2, 1, 4}}},
        {"key is the whole page", {"milk"}, "MILK", {{1, 1, 4}}},
        {"match at the page's end", {"abcab"}, "ab", {{1, 1, 2}, {1, 4, 2}}},
        {"one character at the page's end", {"abcab"}, "b", {{1, 2, 1}, {1, 5, 1}}},
        {"line breaks inside the key", {"milk\r\nmilk\r\n"}, "k\r\nm", {{1, 4, 4}}},
        {"a line break as the key", {"milk\r\nmilk\r\n"}, "\r\n", {{1, 5, 2}, {1, 11, 2}}},
        {"near misses of a repeating key", {"abcabcabd abcabd"}, "abcabd", {{1, 4, 6}, {1, 11, 6}}},
        {"empty pages passed over, pages in order", sparse, "x", {{3, 1, 1}, {20, 1, 1}}},
        {"nothing found", {"abc", "def"}, "xyz", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const Notebook notebook = pages(c.pages);
        CHECK(shown(allMatches<SearchScan>(notebook, c.key)) == shown(c.expected));
        CHECK(shown(allMatches<LiteralSearchScan>(notebook, c.key)) == shown(c.expected));
    }
}

TEST_CASE("the scan and the literal rule agree over random texts") {
    RandomText random(20240611);
    std::size_t matches = 0;
    for (int round = 0; round < 400; ++round) {
        const Notebook notebook = random.book();
        const std::string key = random.key(notebook);
        CAPTURE(round);
        CAPTURE(qp::test::escaped(key));
        const auto expected = allMatches<LiteralSearchScan>(notebook, key);
        CHECK(shown(allMatches<SearchScan>(notebook, key)) == shown(expected));
        matches += expected.size();
    }
    CHECK(matches > 2000); // the rounds did meet many matches, overlapping ones included
}

TEST_CASE("the scan goes on over the page texts as they are stored at each step") {
    SUBCASE("a page that grew is tried only up to its length when its scan began") {
        Notebook notebook = pages({"abxa", "ab"});
        BothScans scan("ab");
        CHECK(shown(scan.next(notebook)) == "{1:1+2}");
        notebook.pageText(1) = "abxabab";
        CHECK(shown(scan.next(notebook)) == "{1:4+2}"); // starts within the first 4, runs into new text
        CHECK(shown(scan.next(notebook)) == "{2:1+2}"); // position 6 is beyond that length
    }
    SUBCASE("an edit of the same length ahead of the last match") {
        Notebook notebook = pages({"ab ab ab"});
        BothScans scan("AB");
        CHECK(shown(scan.next(notebook)) == "{1:1+2}");
        notebook.pageText(1)[3] = 'x';
        CHECK(shown(scan.next(notebook)) == "{1:7+2}");
        notebook.pageText(1) = "ab ab ab";
        CHECK(shown(scan.next(notebook)) == "none");
    }
    SUBCASE("an edit of the same length that makes a new match ahead") {
        Notebook notebook = pages({"ab xb ab"});
        BothScans scan("ab");
        CHECK(shown(scan.next(notebook)) == "{1:1+2}");
        notebook.pageText(1)[3] = 'A';
        CHECK(shown(scan.next(notebook)) == "{1:4+2}");
        CHECK(shown(scan.next(notebook)) == "{1:7+2}");
    }
    SUBCASE("a page that shrank or was emptied, a later page that changed before its turn") {
        Notebook notebook = pages({"ab ab ab", "", "ab ab"});
        BothScans scan("ab");
        CHECK(shown(scan.next(notebook)) == "{1:1+2}");
        notebook.pageText(1) = "ab";
        notebook.pageText(2) = "xab";
        notebook.pageText(3).clear();
        CHECK(shown(scan.next(notebook)) == "{2:2+2}");
        notebook.pageText(1) = "ab ab ab ab"; // already passed: not scanned again
        CHECK(shown(scan.next(notebook)) == "none");
    }
    SUBCASE("random edits between the steps") {
        RandomText random(77);
        for (int round = 0; round < 300; ++round) {
            CAPTURE(round);
            Notebook notebook = random.book();
            BothScans scan(random.key(notebook));
            int page = 1;
            for (int step = 0; step < 200; ++step) {
                const auto match = scan.next(notebook);
                if (!match) break;
                // Mostly the page being scanned, sometimes another one.
                if (random.below(3) != 0)
                    page = random.below(4) == 0 ? 1 + static_cast<int>(random.below(20)) : match->page;
                std::string& text = notebook.pageText(page);
                switch (random.below(5)) {
                case 0: break;
                case 1:
                    if (!text.empty()) text[random.below(text.size())] = random.byte();
                    break;
                case 2: text.insert(random.below(text.size() + 1), random.text(1 + random.below(5))); break;
                case 3:
                    if (!text.empty()) text.erase(random.below(text.size()), 1 + random.below(5));
                    break;
                default: text = random.text(random.below(200)); break;
                }
            }
        }
    }
}

TEST_CASE("the match snippet") {
    std::string page;
    for (int i = 0; i < 25; ++i)
        page += "word" + std::string(i % 5 == 4 ? "\r\n" : " ");
    REQUIRE(page.size() == 130);
    // 130 Cyrillic letters of two bytes, and a page where a character of two UTF-16 units falls on
    // the 100th unit.
    std::string cyrillic;
    for (int i = 0; i < 130; ++i)
        cyrillic += i % 2 ? "\u0436" : "\u0416";
    const std::string emoji = std::string(98, 'a') + "\U0001F600\U0001F600b";
    struct Case {
        const std::string& text;
        int pos;
        std::string expected;
    };
    const Case cases[] = {
        {page, 1, page.substr(0, 100)},   // 100 characters from the match
        {page, 20, page.substr(19, 100)}, // holds line breaks unchanged
        {page, 31, page.substr(30)},      // exactly 100 to the page's end
        {page, 100, page.substr(99)},     // shorter where the page ends
        {page, 130, "\n"},
        {page, 131, ""},
        {cyrillic, 1, cyrillic.substr(0, 200)}, // characters, not bytes
        {cyrillic, 61, cyrillic.substr(60)},
        {emoji, 1, std::string(98, 'a') + "\U0001F600"}, // 98 + 2 units; the next one would pass 100
        {emoji, 2, std::string(97, 'a') + "\U0001F600"}, // 97 + 2, and half of the second is left out
        {emoji, 3, std::string(96, 'a') + "\U0001F600\U0001F600"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pos);
        CHECK(qp::test::escaped(qp::matchSnippet(c.text, c.pos)) == qp::test::escaped(c.expected));
    }
}

TEST_CASE("a match as the text area counts characters") {
    const std::string page = "a\u00E9\u4E2D\U0001F600 \u212A\u0130x";
    SearchScan scan("\u00C9\u4E2D\U0001F600 KI");
    Notebook notebook;
    notebook.pageText(1) = page;
    const auto match = scan.next(notebook);
    REQUIRE(match);
    // a | e acute, the Chinese character, the emoji (two units), the blank, the Kelvin sign, dotted I
    CHECK(qp::matchInUtf16(page, *match) == std::pair<std::size_t, std::size_t>{1, 8});
    CHECK(qp::matchInUtf16("abc", Match{1, 2, 1}) == std::pair<std::size_t, std::size_t>{1, 2});
}
