// A paste at the page's limit: what goes in, what is left out, and what the user is told.
#include "Paste.h"

#include <doctest/doctest.h>

#include <string>

// Checks how a paste is fitted to the room on a page and how the user hears of it. fitPaste takes
// UTF-16 text and the room in units, and returns the text to insert, the number of units left out
// and whether a lone half was replaced. pasteNotice turns that result and the page limit into a
// message, so the second test feeds one into the other. The notices about mended pages are built
// from page numbers alone.
TEST_CASE("a paste is cut to the room left, never between the halves of a pair, and lone halves become U+FFFD") {
    const std::u16string emoji = u"😀";
    std::u16string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += emoji;
    struct Case {
        const char* name;
        std::u16string pasted;
        std::size_t room;
        std::u16string text;
        std::size_t leftOut;
        bool mended;
    };
    // leftOut counts UTF-16 units: twenty emoji are 40, a room of 9 takes 8 of them, and 32 are
    // left out. Lone low halves differ by value: 0xDC83 is a kept byte and stays, 0xDC41 becomes
    // U+FFFD.
    const Case cases[] = {
        {"it fits", u"café 😀", 10, u"café 😀", 0, false},
        {"cut at the room", u"abcdef", 4, u"abcd", 2, false},
        // 63,991 characters on the page leave 9 units: four emoji, not four and a half.
        {"twenty emoji into 9 units", twenty, 9, twenty.substr(0, 8), 32, false},
        {"a pair whose first half would fit", u"a😀", 2, u"a", 2, false},
        {"no room at all", u"abc", 0, u"", 3, false},
        {"half a pair alone", std::u16string{u'x', 0xD83D, u'y'}, 10, u"x\uFFFDy", 0, true},
        {"a lone low half that is no kept byte", std::u16string{0xDC41}, 10, u"\uFFFD", 0, true},
        {"a high half at the end", std::u16string{u'x', 0xDBFF}, 10, u"x\uFFFD", 0, true},
        {"a kept byte stays", std::u16string{u'x', 0xDC83}, 10, std::u16string{u'x', 0xDC83}, 0, false},
        {"a high half before a kept byte is a pair", std::u16string{0xD83D, 0xDC83}, 10, std::u16string{0xD83D, 0xDC83},
         0, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const qp::PasteFit fit = qp::fitPaste(c.pasted, c.room);
        CHECK(fit.text == c.text);
        CHECK(fit.leftOut == c.leftOut);
        CHECK(fit.halvesMended == c.mended);
    }
}

TEST_CASE("the notices of a cut or mended paste and of pages a save mended") {
    CHECK(qp::pasteNotice(qp::fitPaste(u"abc", 3), 64000).empty());
    CHECK(qp::pasteNotice(qp::fitPaste(u"abcdef", 1), 64000) ==
          "A page holds at most 64000 characters: the last 5 pasted characters were left out.");
    CHECK(qp::pasteNotice(qp::fitPaste(u"ab", 1), 64000) ==
          "A page holds at most 64000 characters: the last pasted character was left out.");
    // The lone 0xD800 becomes one U+FFFD that still takes a unit, so with "a" it fills the room of
    // 2 and "b" is left out. Both messages appear, the cut first.
    CHECK(qp::pasteNotice(qp::fitPaste(std::u16string{0xD800, u'a', u'b'}, 2), 64000) ==
          "A page holds at most 64000 characters: the last pasted character was left out.  The pasted text held "
          "half of a character (a lone surrogate), which no file can keep: the page shows it as \"\uFFFD\".");
    // rfind from position 0 can match only at the start, so a result of 0 means the notice begins
    // with this text.
    CHECK(qp::mendedPagesNotice({3}).rfind("Page 3 held characters that no file can keep", 0) == 0);
    CHECK(qp::mendedPagesNotice({3}).find("as the page now shows them.") != std::string::npos);
    CHECK(qp::mendedPagesNotice({1, 2, 3}).rfind("Pages 1, 2 and 3 held", 0) == 0);
    CHECK(qp::pageListText({3, 6}) == "Pages 3 and 6");
}
