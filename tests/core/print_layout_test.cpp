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

std::string Repeat(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

std::string Letters(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// A sheet as printed: 4 blank header lines, then `lines`; the last sheet also gets 2 blank trailer lines.
PrintedPage Sheet(std::vector<std::string> lines) {
    PrintedPage page(4, " ");
    page.insert(page.end(), lines.begin(), lines.end());
    return page;
}

PrintedPage LastSheet(std::vector<std::string> lines) {
    PrintedPage page = Sheet(std::move(lines));
    page.insert(page.end(), {" ", " "});
    return page;
}

struct LayoutCase {
    const char* name;
    std::string text;
    std::vector<PrintedPage> pages;
};

std::vector<LayoutCase> Cases() {
    const std::string word9 = Letters('w', 9) + " "; // ten characters, the tenth a space
    const std::string line = "L\r\n";
    std::vector<std::string> fullPage = {"L\r"};
    for (int i = 1; i < 56; ++i)
        fullPage.push_back("\nL\r");
    std::vector<std::string> hardLines(56, Letters('h', 75));

    return {
        {"empty text: the last buffer is printed even when empty", "", {LastSheet({""})}},
        {"one short line", "Milk and eggs", {LastSheet({"Milk and eggs"})}},
        {"100 letters without spaces: cut at 75", Letters('a', 100), {LastSheet({Letters('a', 75), Letters('a', 25)})}},
        {"a paragraph breaks after the first space at or past the 65th character",
         Repeat(word9, 20),
         {LastSheet({Repeat(word9, 7), Repeat(word9, 7), Repeat(word9, 6)})}},
        {"a space as 65th character breaks, as 64th it does not",
         Letters('a', 64) + " " + Letters('b', 63) + " " + Letters('c', 20),
         {LastSheet({Letters('a', 64) + " ", Letters('b', 63) + " " + Letters('c', 11), Letters('c', 9)})}},
        {"a word running past 75 is cut",
         Repeat(word9, 6) + Letters('x', 20) + " tail",
         {LastSheet({Repeat(word9, 6) + Letters('x', 15), Letters('x', 5) + " tail"})}},
        {"after a line break the line feed counts toward the next line",
         "x\r\n" + Letters('a', 63) + " " + "y\r\n" + Letters('b', 80),
         {LastSheet({"x\r", "\n" + Letters('a', 63) + " ", "y\r", "\n" + Letters('b', 74), Letters('b', 6)})}},
        {"a carriage return past the 75th character prints as a line of its own",
         Letters('a', 74) + "\r\n" + Letters('b', 74) + "\r\n" + Letters('c', 75) + "\r\nz",
         {LastSheet({Letters('a', 74) + "\r", "\n" + Letters('b', 74), "\r", "\n" + Letters('c', 74), "c\r", "\nz"})}},
        {"empty lines print as a lone line feed", "a\r\n\r\n\r\nb", {LastSheet({"a\r", "\n\r", "\n\r", "\nb"})}},
        {"tabs and lone line feeds are ordinary characters",
         "a\tb\nc\r\n" + Letters('\n', 74) + "z" + Letters('\t', 64) + " ",
         {LastSheet({"a\tb\nc\r", Letters('\n', 75), "z" + Letters('\t', 64) + " ", ""})}},
        {"text ending on the 56th line gets a page of header, empty buffer and trailer",
         Repeat(line, 56),
         {Sheet(fullPage), LastSheet({"\n"})}},
        {"the 57th line goes on page 2 below its header",
         Repeat(line, 56) + "last",
         {Sheet(fullPage), LastSheet({"\nlast"})}},
        {"a page ended by its 56th hard break", Letters('h', 56 * 75), {Sheet(hardLines), LastSheet({""})}},
        {"Cyrillic letters count as characters, not as their two bytes",
         Repeat("\u0436", 100),
         {LastSheet({Repeat("\u0436", 75), Repeat("\u0436", 25)})}},
        {"a Chinese character takes two columns: 37 fill 74, the 38th passes them",
         Repeat("\u4E2D", 40),
         {LastSheet({Repeat("\u4E2D", 38), Repeat("\u4E2D", 2)})}},
        {"a space after 32 Chinese characters is past the 64th column",
         Repeat("\u4E2D", 32) + " x",
         {LastSheet({Repeat("\u4E2D", 32) + " ", "x"})}},
        {"a character beyond the Basic Multilingual Plane is never cut",
         "a" + Repeat("\U0001F600", 40),
         {LastSheet({"a" + Repeat("\U0001F600", 37), Repeat("\U0001F600", 3)})}},
        {"a byte that is no UTF-8 counts as one character",
         Repeat("\xE9", 80),
         {LastSheet({Repeat("\xE9", 75), Repeat("\xE9", 5)})}},
    };
}

} // namespace

TEST_CASE("print layout: lines and pages as the printer gets them") {
    for (const LayoutCase& c : Cases()) {
        INFO(c.name);
        const std::vector<PrintedPage> pages = layoutPrint(c.text);
        CHECK(pages.size() == c.pages.size());
        if (pages.size() != c.pages.size()) continue;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            INFO("page " << p + 1);
            CHECK(pages[p] == c.pages[p]);
        }
    }
}

TEST_CASE("print layout: a full page of text runs onto many pages of 56 counted lines") {
    // 64000 characters, the most a page holds: 1000 lines of 62 letters and a line break.
    const std::string text = Repeat(Letters('q', 62) + "\r\n", 1000);
    const std::vector<PrintedPage> pages = layoutPrint(text);
    // 1000 counted lines of text and the empty last buffer after the final line break.
    REQUIRE(pages.size() == 18); // 17 full pages hold 952 lines
    for (std::size_t p = 0; p + 1 < pages.size(); ++p)
        CHECK(pages[p].size() == 4 + 56);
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
    for (const char32_t narrow :
         {U'\0', U'a', U'\u00E9', U'\u0436', U'\u03A3', U'\u0301', U'\u2014', U'\uFF61', U'\U00010400', U'\U0010FFFF'})
        CHECK_FALSE(qp::isWideChar(narrow));
}
