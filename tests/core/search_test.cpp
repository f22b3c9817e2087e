// The search scan: its matches against the literal per-position rule, the snippet, and the scan
// following page texts that change between two matches.
#include "Search.h"
#include "SearchReference.h"
#include "TestData.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using qp::LiteralSearchScan;
using qp::Match;
using qp::Notebook;
using qp::SearchScan;

namespace {

// CharUpperBuffA under Windows-1252, byte by byte: a-z, the small letters 0xE0-0xFE (not the division
// sign 0xF7) and the small s, oe, z with caron and y with diaeresis (0x9A 0x9C 0x9E 0xFF) have
// capitals; sharp s (0xDF) and micro (0xB5) stay as they are.
constexpr qp::UpperTable kUpper1252 = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, // 0x00
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, // 0x10
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, // 0x20
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, // 0x30
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, // 0x40
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, // 0x50
    0x60, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, // 0x60
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, // 0x70
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, // 0x80
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x8A, 0x9B, 0x8C, 0x9D, 0x8E, 0x9F, // 0x90
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, // 0xA0
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, // 0xB0
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, // 0xC0
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, // 0xD0
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, // 0xE0
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xF7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0x9F, // 0xF0
};

Notebook Pages(const std::vector<std::string>& texts) {
    Notebook notebook;
    for (std::size_t i = 0; i < texts.size(); ++i)
        notebook.pageText(static_cast<int>(i + 1)) = texts[i];
    return notebook;
}

template <typename Scan>
std::vector<Match> AllMatches(const Notebook& notebook, const std::string& key,
                              const qp::UpperTable& upper = kUpper1252) {
    Scan scan(key, upper);
    std::vector<Match> matches;
    while (const auto match = scan.next(notebook))
        matches.push_back(*match);
    return matches;
}

std::string Shown(const std::vector<Match>& matches) {
    std::string out = "{";
    for (const Match& m : matches)
        out += (out.size() > 1 ? " " : "") + std::to_string(m.page) + ":" + std::to_string(m.pos);
    return out + "}";
}

std::string Shown(const std::optional<Match>& match) {
    return match ? Shown(std::vector<Match>{*match}) : "none";
}

// Both scans over the same notebook, one step at a time; the fast one's answer must be the literal one's.
struct BothScans {
    SearchScan fast;
    LiteralSearchScan literal;
    BothScans(const std::string& key) : fast(key, kUpper1252), literal(key, kUpper1252) {}
    std::optional<Match> Next(const Notebook& notebook) {
        const auto expected = literal.next(notebook);
        const auto got = fast.next(notebook);
        CHECK(Shown(got) == Shown(expected));
        return got;
    }
};

// A fixed-seed source of texts over a small alphabet, so that random keys do occur; it holds both
// cases of letters that have capitals, ones that have none, line breaks, blanks, quotes and bars.
class RandomText {
public:
    explicit RandomText(std::uint32_t seed) : m_engine(seed) {}
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(m_engine() % n); }
    char Byte() {
        static const std::string alphabet = "aAbB \r\n\"|\xE9\xC9\xDF\xFF\x9F\xB5";
        return alphabet[Below(alphabet.size())];
    }
    std::string Text(std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += Byte();
        return text;
    }
    // A piece of the text with letters flipped to the other case at random, or random bytes.
    std::string Key(const Notebook& notebook) {
        const std::size_t length = Below(8) == 0 ? 20 + Below(300) : 1 + Below(6);
        const std::string& page = notebook.pageText(1 + static_cast<int>(Below(qp::PAGE_COUNT)));
        if (page.size() < length || Below(4) == 0) return Text(length);
        std::string key = page.substr(Below(page.size() - length + 1), length);
        for (char& c : key) {
            if (Below(2)) continue;
            if (c == 'a')
                c = 'A';
            else if (c == 'B')
                c = 'b';
            else if (c == '\xE9')
                c = '\xC9';
            else if (c == '\x9F')
                c = '\xFF';
        }
        return key;
    }
    Notebook Book() {
        Notebook notebook;
        for (int page = 1; page <= qp::PAGE_COUNT; ++page)
            notebook.pageText(page) = Below(5) == 0 ? std::string() : Text(Below(300));
        return notebook;
    }

private:
    std::mt19937 m_engine;
};

} // namespace

TEST_CASE("the scan finds what trying every position finds, in the same order") {
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        std::string key;
        std::vector<Match> expected;
    };
    const std::vector<std::string> sparse = {"", "", "x", "", "", "", "", "", "", "",
                                             "", "", "",  "", "", "", "", "", "", "X"};
    const Case cases[] = {
        {"overlapping occurrences one by one", {"aaaa"}, "aa", {{1, 1}, {1, 2}, {1, 3}}},
        {"letter case ignored", {"Milk MILK milk mIlK"}, "milk", {{1, 1}, {1, 6}, {1, 11}, {1, 16}}},
        {"accented capitals", {"caf\xC9 caf\xE9"}, "CAF\xE9", {{1, 1}, {1, 6}}},
        {"y with diaeresis and its capital", {"\x9F\xFF"}, "\xFF", {{1, 1}, {1, 2}}},
        {"sharp s has no capital", {"STRASSE stra\xDF\x65"}, "stra\xDF\x65", {{1, 9}}},
        {"signs above 0x7F are compared as they are", {"\x80\xA9\xF7\xD7"}, "\xF7", {{1, 3}}},
        {"leading blank", {" milk milk"}, " milk", {{1, 1}, {1, 6}}},
        {"trailing blank", {"milk milk"}, "milk ", {{1, 1}}},
        {"key longer than the page", {"mil", "milk"}, "milk", {{2, 1}}},
        {"key is the whole page", {"milk"}, "MILK", {{1, 1}}},
        {"match at the page's end", {"abcab"}, "ab", {{1, 1}, {1, 4}}},
        {"one character at the page's end", {"abcab"}, "b", {{1, 2}, {1, 5}}},
        {"line breaks inside the key", {"milk\r\nmilk\r\n"}, "k\r\nm", {{1, 4}}},
        {"a line break as the key", {"milk\r\nmilk\r\n"}, "\r\n", {{1, 5}, {1, 11}}},
        {"near misses of a repeating key", {"abcabcabd abcabd"}, "abcabd", {{1, 4}, {1, 11}}},
        {"empty pages passed over, pages in order", sparse, "x", {{3, 1}, {20, 1}}},
        {"nothing found", {"abc", "def"}, "xyz", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const Notebook notebook = Pages(c.pages);
        CHECK(Shown(AllMatches<SearchScan>(notebook, c.key)) == Shown(c.expected));
        CHECK(Shown(AllMatches<LiteralSearchScan>(notebook, c.key)) == Shown(c.expected));
    }
}

TEST_CASE("the scan and the literal rule agree over random texts") {
    RandomText random(20240611);
    std::size_t matches = 0;
    for (int round = 0; round < 400; ++round) {
        const Notebook notebook = random.Book();
        const std::string key = random.Key(notebook);
        CAPTURE(round);
        CAPTURE(qp::test::Escaped(key));
        const auto expected = AllMatches<LiteralSearchScan>(notebook, key);
        CHECK(Shown(AllMatches<SearchScan>(notebook, key)) == Shown(expected));
        matches += expected.size();
    }
    CHECK(matches > 5000); // the rounds did meet many matches, overlapping ones included
}

TEST_CASE("a code page whose upper-casing gives one capital to many bytes") {
    // Every byte of the random texts becomes one of two, so one-character keys have many forms.
    qp::UpperTable upper = kUpper1252;
    for (std::size_t b = 0; b < 256; ++b)
        upper[b] = b % 2 ? 'X' : 'Y';
    RandomText random(5);
    for (int round = 0; round < 50; ++round) {
        const Notebook notebook = random.Book();
        const std::string key = round % 2 ? "x" : random.Key(notebook);
        CAPTURE(round);
        CHECK(Shown(AllMatches<SearchScan>(notebook, key, upper)) ==
              Shown(AllMatches<LiteralSearchScan>(notebook, key, upper)));
    }
}

TEST_CASE("the scan goes on over the page texts as they are stored at each step") {
    SUBCASE("a page that grew is tried only up to its length when its scan began") {
        Notebook notebook = Pages({"abxa", "ab"});
        BothScans scan("ab");
        CHECK(Shown(scan.Next(notebook)) == "{1:1}");
        notebook.pageText(1) = "abxabab";
        CHECK(Shown(scan.Next(notebook)) == "{1:4}"); // starts within the first 4, runs into new text
        CHECK(Shown(scan.Next(notebook)) == "{2:1}"); // position 6 is beyond that length
    }
    SUBCASE("an edit of the same length ahead of the last match") {
        Notebook notebook = Pages({"ab ab ab"});
        BothScans scan("AB");
        CHECK(Shown(scan.Next(notebook)) == "{1:1}");
        notebook.pageText(1)[3] = 'x';
        CHECK(Shown(scan.Next(notebook)) == "{1:7}");
        notebook.pageText(1) = "ab ab ab";
        CHECK(Shown(scan.Next(notebook)) == "none");
    }
    SUBCASE("an edit of the same length that makes a new match ahead") {
        Notebook notebook = Pages({"ab xb ab"});
        BothScans scan("ab");
        CHECK(Shown(scan.Next(notebook)) == "{1:1}");
        notebook.pageText(1)[3] = 'A';
        CHECK(Shown(scan.Next(notebook)) == "{1:4}");
        CHECK(Shown(scan.Next(notebook)) == "{1:7}");
    }
    SUBCASE("a page that shrank or was emptied, a later page that changed before its turn") {
        Notebook notebook = Pages({"ab ab ab", "", "ab ab"});
        BothScans scan("ab");
        CHECK(Shown(scan.Next(notebook)) == "{1:1}");
        notebook.pageText(1) = "ab";
        notebook.pageText(2) = "xab";
        notebook.pageText(3).clear();
        CHECK(Shown(scan.Next(notebook)) == "{2:2}");
        notebook.pageText(1) = "ab ab ab ab"; // already passed: not scanned again
        CHECK(Shown(scan.Next(notebook)) == "none");
    }
    SUBCASE("random edits between the steps") {
        RandomText random(77);
        for (int round = 0; round < 300; ++round) {
            CAPTURE(round);
            Notebook notebook = random.Book();
            BothScans scan(random.Key(notebook));
            int page = 1;
            for (int step = 0; step < 200; ++step) {
                const auto match = scan.Next(notebook);
                if (!match) break;
                // Mostly the page being scanned, sometimes another one.
                if (random.Below(3) != 0)
                    page = random.Below(4) == 0 ? 1 + static_cast<int>(random.Below(20)) : match->page;
                std::string& text = notebook.pageText(page);
                switch (random.Below(5)) {
                case 0: break;
                case 1:
                    if (!text.empty()) text[random.Below(text.size())] = random.Byte();
                    break;
                case 2: text.insert(random.Below(text.size() + 1), random.Text(1 + random.Below(5))); break;
                case 3:
                    if (!text.empty()) text.erase(random.Below(text.size()), 1 + random.Below(5));
                    break;
                default: text = random.Text(random.Below(200)); break;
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
    struct Case {
        int pos;
        std::string expected;
    };
    const Case cases[] = {
        {1, page.substr(0, 100)},   // 100 characters from the match
        {20, page.substr(19, 100)}, // holds line breaks unchanged
        {31, page.substr(30)},      // exactly 100 to the page's end
        {100, page.substr(99)},     // shorter where the page ends
        {130, "\n"},
        {131, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pos);
        CHECK(qp::test::Escaped(qp::matchSnippet(page, c.pos)) == qp::test::Escaped(c.expected));
    }
    CHECK(qp::matchSnippet(page, 20).find("\r\n") != std::string::npos);
    CHECK(qp::matchSnippet(page, 31).size() == 100);
}
