// Cutting a long page into the parts the text area shows.
#include "PageParts.h"
#include "Utf16.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using qp::partAround;
using qp::shownInParts;

namespace {

// Lines of `line` repeated (each followed by CR LF) until the page holds at least `units` units.
std::string lines(const std::string& line, std::size_t units) {
    std::string page;
    const std::size_t perLine = qp::utf16Length(line) + 2;
    for (std::size_t have = 0; have < units; have += perLine)
        page += line + "\r\n";
    return page;
}

std::string bareLines() {
    std::string page;
    while (page.size() < 200000)
        page += "plain line\n";
    return page;
}

// Every part from the start on, as partAround gives them.
std::vector<qp::PagePart> parts(const std::string& page) {
    std::vector<qp::PagePart> pieces;
    for (std::size_t at = 0;;) {
        pieces.push_back(partAround(page, at));
        const qp::PagePart& part = pieces.back();
        REQUIRE(part.end > part.begin);
        if (part.end == page.size()) return pieces;
        at = part.unitsBefore + qp::utf16Length(std::string_view(page).substr(part.begin, part.end - part.begin));
    }
}

std::size_t unitsOf(const std::string& page, const qp::PagePart& part) {
    return qp::utf16Length(std::string_view(page).substr(part.begin, part.end - part.begin));
}

} // namespace

TEST_CASE("a page of up to 70,000 units is shown whole; a longer one in parts") {
    const std::string ascii(qp::kWholePageLimit, 'a');
    CHECK_FALSE(shownInParts(ascii));
    CHECK_FALSE(shownInParts(""));
    CHECK(shownInParts(ascii + "b"));
    // Counted in UTF-16 units, not bytes: 40,000 Cyrillic letters are 80,000 bytes.
    std::string cyrillic;
    for (int i = 0; i < 40000; ++i)
        cyrillic += "ж";
    CHECK_FALSE(shownInParts(cyrillic));
    const qp::PagePart whole = partAround(cyrillic, 39999);
    CHECK(whole.begin == 0);
    CHECK(whole.end == cyrillic.size());
    CHECK(whole.unitsBefore == 0);
    // An emoji counts two.
    std::string emoji;
    for (int i = 0; i < 35001; ++i)
        emoji += "😀";
    CHECK(shownInParts(emoji));
}

TEST_CASE("the parts of a long page tile it, each within the limit and cut where a line ends") {
    struct Case {
        const char* name;
        std::string page;
        std::size_t longestPart; // in units
        bool afterLineBreaks;
    };
    const std::string longLine(300000, 'x');
    std::string emojiLine;
    for (int i = 0; i < 40000; ++i)
        emojiLine += "a😀";
    const Case cases[] = {
        {"short Cyrillic and Chinese lines", lines("Сегодня встреча 今天的会议记录", 400000), qp::kPartUnitLimit, true},
        // A line without a break costs with the square of its length: the parts are shorter.
        {"one line without a break", longLine, qp::kPartLineBudget, false},
        {"a line of emoji", emojiLine, qp::kPartLineBudget, false},
        {"lines ended by a bare LF", bareLines(), qp::kPartUnitLimit, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        REQUIRE(shownInParts(c.page));
        std::string joined;
        std::size_t units = 0;
        const auto pieces = parts(c.page);
        CHECK(pieces.size() > 1);
        for (const qp::PagePart& part : pieces) {
            CHECK(part.begin == joined.size());
            CHECK(part.unitsBefore == units);
            const std::string text = c.page.substr(part.begin, part.end - part.begin);
            joined += text;
            units += unitsOf(c.page, part);
            CHECK(unitsOf(c.page, part) <= c.longestPart);
            // Whole characters: the part's UTF-16 form holds no half of a pair.
            CHECK(qp::utf16ToUtf8(qp::utf8ToUtf16(text)) == text);
            CHECK(text.find("\xED\xA0") == std::string::npos);
            if (part.end == c.page.size()) continue;
            if (c.afterLineBreaks) CHECK(text.back() == '\n');
            // A line break's CR and LF stay together.
            CHECK_FALSE((text.back() == '\r' && c.page[part.end] == '\n'));
        }
        CHECK(joined == c.page);
    }
}

TEST_CASE("the part around a place holds it; at or past the end, the last part") {
    const std::string page = lines("0123456789 abcdefghij", 500000);
    const std::size_t length = qp::utf16Length(page);
    for (const std::size_t at :
         {std::size_t{0}, std::size_t{63999}, std::size_t{64000}, std::size_t{250001}, length - 1}) {
        CAPTURE(at);
        const qp::PagePart part = partAround(page, at);
        CHECK(part.unitsBefore <= at);
        CHECK(at < part.unitsBefore + unitsOf(page, part));
    }
    for (const std::size_t at : {length, length + 10}) {
        const qp::PagePart last = partAround(page, at);
        CHECK(last.end == page.size());
        CHECK(last.begin > 0);
    }
    // The same place always falls in the same part.
    const qp::PagePart a = partAround(page, 300000);
    const qp::PagePart b = partAround(page, 300000);
    CHECK(a.begin == b.begin);
    CHECK(a.end == b.end);
}

TEST_CASE("a part never ends between the CR and the LF of a line break") {
    // A line as long as a part's lines may cost, ended by CR LF: the cost runs out on the LF.
    const std::string page = std::string(qp::kPartLineBudget - 1, 'x') + "\r\n" + std::string(100000, 'y');
    const qp::PagePart first = partAround(page, 0);
    CHECK(first.end == qp::kPartLineBudget - 1);
    for (const qp::PagePart& part : parts(page))
        if (part.end < page.size()) CHECK_FALSE((page[part.end - 1] == '\r' && page[part.end] == '\n'));
}
