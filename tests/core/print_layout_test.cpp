// The printed layout: line breaks by character count, pages of 56 counted lines, header and trailer;
// which characters are wide.
#include "PrintLayout.h"
#include "WideChars.h"

#include <doctest/doctest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using qp::layoutPrint;
using qp::PrintedPage;

namespace {

std::string repeat(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

std::string letters(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// A sheet as printed: 4 blank header lines, then `lines`; the last sheet also gets 2 blank trailer lines.
PrintedPage sheet(std::vector<std::string> lines) {
    // A blank header line is a single space, not an empty string. Sheets are compared exactly, so
    // the two must not be mixed up: an empty buffer of text is expected as "".
    PrintedPage page(4, " ");
    page.insert(page.end(), lines.begin(), lines.end());
    return page;
}

PrintedPage lastSheet(std::vector<std::string> lines) {
    PrintedPage page = sheet(std::move(lines));
    page.insert(page.end(), {" ", " "});
    return page;
}

// One text and the whole result expected for it, with the header and trailer lines included.
struct LayoutCase {
    const char* name;
    std::string text;
    std::vector<PrintedPage> pages;
};

std::vector<LayoutCase> cases() {
    // Seven of these words make 70 characters. The space at 60 is too early for a break and the
    // one at 70 is the first past the 65th, so twenty words print as lines of 7, 7 and 6.
    const std::string word9 = letters('w', 9) + " "; // ten characters, the tenth a space
    const std::string line = "L\r\n";
    // A line ends right after its CR, and the LF opens the next one. So only the first line of the
    // page lacks a leading LF, and the LF after the 56th line spills onto the next sheet.
    std::vector<std::string> fullPage = {"L\r"};
    for (int i = 1; i < 56; ++i)
        fullPage.push_back("\nL\r");
    // Without spaces the only break is the cut at 75, so 56 * 75 letters fill a sheet exactly and
    // leave an empty buffer for a last one.
    std::vector<std::string> hardLines(56, letters('h', 75));

    // Two limits meet here: a space breaks the line from the 65th column on, and the cut comes
    // once 75 columns are reached. A line opened by an LF has one column less for letters, so LF
    // and 74 b's are cut at 75 before their CR is seen, and that CR prints alone. Wide characters
    // count two: 37 Chinese ones reach 74, so a 38th still goes in and the line ends at 76, while
    // "a" and 37 emoji reach 75 exactly.
    return {
        {"empty text: the last buffer is printed even when empty", "", {lastSheet({""})}},
        {"one short line", "Milk and eggs", {lastSheet({"Milk and eggs"})}},
        {"100 letters without spaces: cut at 75", letters('a', 100), {lastSheet({letters('a', 75), letters('a', 25)})}},
        {"a paragraph breaks after the first space at or past the 65th character",
         repeat(word9, 20),
         {lastSheet({repeat(word9, 7), repeat(word9, 7), repeat(word9, 6)})}},
        {"a space as 65th character breaks, as 64th it does not",
         letters('a', 64) + " " + letters('b', 63) + " " + letters('c', 20),
         {lastSheet({letters('a', 64) + " ", letters('b', 63) + " " + letters('c', 11), letters('c', 9)})}},
        {"a word running past 75 is cut",
         repeat(word9, 6) + letters('x', 20) + " tail",
         {lastSheet({repeat(word9, 6) + letters('x', 15), letters('x', 5) + " tail"})}},
        {"after a line break the line feed counts toward the next line",
         "x\r\n" + letters('a', 63) + " " + "y\r\n" + letters('b', 80),
         {lastSheet({"x\r", "\n" + letters('a', 63) + " ", "y\r", "\n" + letters('b', 74), letters('b', 6)})}},
        {"a carriage return past the 75th character prints as a line of its own",
         letters('a', 74) + "\r\n" + letters('b', 74) + "\r\n" + letters('c', 75) + "\r\nz",
         {lastSheet({letters('a', 74) + "\r", "\n" + letters('b', 74), "\r", "\n" + letters('c', 74), "c\r", "\nz"})}},
        {"empty lines print as a lone line feed", "a\r\n\r\n\r\nb", {lastSheet({"a\r", "\n\r", "\n\r", "\nb"})}},
        {"tabs and lone line feeds are ordinary characters",
         "a\tb\nc\r\n" + letters('\n', 74) + "z" + letters('\t', 64) + " ",
         {lastSheet({"a\tb\nc\r", letters('\n', 75), "z" + letters('\t', 64) + " ", ""})}},
        {"text ending on the 56th line gets a page of header, empty buffer and trailer",
         repeat(line, 56),
         {sheet(fullPage), lastSheet({"\n"})}},
        {"the 57th line goes on page 2 below its header",
         repeat(line, 56) + "last",
         {sheet(fullPage), lastSheet({"\nlast"})}},
        {"a page ended by its 56th hard break", letters('h', 56 * 75), {sheet(hardLines), lastSheet({""})}},
        {"Cyrillic letters count as characters, not as their two bytes",
         repeat("\u0436", 100),
         {lastSheet({repeat("\u0436", 75), repeat("\u0436", 25)})}},
        {"a Chinese character takes two columns: 37 fill 74, the 38th passes them",
         repeat("\u4E2D", 40),
         {lastSheet({repeat("\u4E2D", 38), repeat("\u4E2D", 2)})}},
        {"a space after 32 Chinese characters is past the 64th column",
         repeat("\u4E2D", 32) + " x",
         {lastSheet({repeat("\u4E2D", 32) + " ", "x"})}},
        {"a character beyond the Basic Multilingual Plane is never cut",
         "a" + repeat("\U0001F600", 40),
         {lastSheet({"a" + repeat("\U0001F600", 37), repeat("\U0001F600", 3)})}},
        {"a byte that is no UTF-8 counts as one character",
         repeat("\xE9", 80),
         {lastSheet({repeat("\xE9", 75), repeat("\xE9", 5)})}},
    };
}

} // namespace

TEST_CASE("print layout: lines and pages as the printer gets them") {
    for (const LayoutCase& c : cases()) {
        INFO(c.name);
        const std::vector<PrintedPage> pages = layoutPrint(c.text);
        CHECK(pages.size() == c.pages.size());
        // CHECK goes on after a failure, so a wrong number of pages must skip the comparison
        // below, which would otherwise index past the end of the expected pages.
        if (pages.size() != c.pages.size()) continue;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            INFO("page " << p + 1);
            CHECK(pages[p] == c.pages[p]);
        }
    }
}

TEST_CASE("print layout: a full page of text runs onto many pages of 56 counted lines") {
    // 64000 characters, the most a page holds: 1000 lines of 62 letters and a line break.
    const std::string text = repeat(letters('q', 62) + "\r\n", 1000);
    // Each line holds at most 64 columns (LF, 62 letters, CR) and no space, so neither the cut nor
    // the break at a space adds lines: the count comes from the line breaks alone.
    const std::vector<PrintedPage> pages = layoutPrint(text);
    // 1000 counted lines of text and the empty last buffer after the final line break.
    REQUIRE(pages.size() == 18); // 17 full pages hold 952 lines
    for (std::size_t p = 0; p + 1 < pages.size(); ++p)
        CHECK(pages[p].size() == 4 + 56);
    // 17 * 56 = 952 lines stand on the full sheets, which leaves 48 and the last buffer: 49,
    // between 4 header and 2 trailer lines.
    CHECK(pages.back().size() == 4 + 49 + 2);
    std::string joined;
    for (const PrintedPage& page : pages)
        for (std::size_t i = 4; i < page.size(); ++i)
            joined += page[i];
    CHECK(joined == text + "  "); // nothing lost or doubled; the trailer's two blanks at the end
}

TEST_CASE("wide characters: those of Chinese, Japanese and Korean text, full-width forms and emoji") {
    for (const char32_t wide :
         {U'\u1100', U'\u3042', U'\u30DD', U'\u4E2D', U'\uAC00', U'\uD7A3', U'\uFF21', U'\U0001F600', U'\U00020000'})
        CHECK(qp::isWideChar(wide));
    // Near misses of the wide ranges: U+FF61 is a half-width form beside the full-width U+FF21,
    // and U+10400 and U+10FFFF show that lying beyond the Basic Multilingual Plane does not make a
    // character wide. The combining accent U+0301 counts as narrow too.
    for (const char32_t narrow :
         {U'\0', U'a', U'\u00E9', U'\u0436', U'\u03A3', U'\u0301', U'\u2014', U'\uFF61', U'\U00010400', U'\U0010FFFF'})
        CHECK_FALSE(qp::isWideChar(narrow));
}
