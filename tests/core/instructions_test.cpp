// The instructions text, byte for byte: what the instructions window shows.
#include "Instructions.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The 24 paragraphs as a reader sees them, continued pieces already joined.
constexpr std::array<const char*, 24> kParagraphs{
    "Quillmoor Pagewick 3.1 - Instructions",
    "Purpose of this program:",
    "This program now gives you 20 different pages where you can write and save notes.  When you "
    "click a page button to view a specific page, the button for that page becomes darker to show "
    "you which page was selected.  The text on each page's button may be customized with text up to "
    "12 characters (letters, numbers and spaces only).  Each page can display and save up to 64000 "
    "characters each.  This program allows you to easily write, save, and update notes during your "
    "day.  This makes it an excellent tool for keeping track of and changing information that you "
    "use each day.  The program saves the last 50 revisions of text data so you can recover if you "
    "erase anything important.  You can also search your pages for quick access to what you need.",
    "The search functionality will find each occurrence of what you search for on each page (if one "
    "exists).  If you stop the search when prompted, the first 300 characters appearing on that page "
    "where the match occurred will be copied to the Windows Clipboard, and you will be taken to that "
    "page.",
    "Changes that were made in version 1.9:",
    "Printing functionality was added.",
    "Changes that were made in version 2.0:",
    "A rare printing issue was addressed.",
    "Changes that were made in version 2.5:",
    "A resizing ability was added so that the program can be maximized to display the data/text "
    "section of the program larger so it can display more information.",
    "Additionally, the program separately saves the last 9 saves you made.  If you accidently delete "
    "something within the program and click Save, you can check your last 9 saves for this "
    "previously-saved information in files that begin with Notedata.* in the directory where you run "
    "the program from.",
    "Changes that were made in version 2.6:",
    "The font size of the letters on the buttons were increased.",
    "Changes that were made in version 2.8:",
    "Ten more page tabs were added.  You now have 20 long pages of data to switch between!",
    "The program now determines when data has been added, and when you exit, it now only prompts you "
    "to save your data if changes/additions were made.",
    "A new button has been added to jump to the bottom of a page without needing to scroll down.   "
    "Remember, you can jump back to the top by clicking the page's original button.",
    "A change was made to the Save button to remind you that if you ever delete data and click Save, "
    "you can go to the program's directory/folder and find the last 10 saved files.  Simply open "
    "those files, select and copy your previously saved data, and then paste it back into the "
    "program!",
    "When you click the button to delete an entire page of data, the program now asks you to confirm "
    "the deletion before it continues.",
    "Changes that were made in version 3.0:",
    "Some button colors were changed.  The program now retains the last 50 saves in the directory "
    "where the program is.  The font size of the instructions was made larger.",
    "Changes that were made in version 3.1:",
    "We changed the way previous data is saved.  The files containing backups of previously saved "
    "data now have the time and date they were originally saved in their names.",
    "Another quality product by the Quillmoor Pagewick authors - see the README that comes with the "
    "program",
};

// The search goes on behind each match, so matches never overlap: three line breaks in a row hold
// "\r\n\r\n" once, not twice. The text searched for must not be empty, or the position would never
// advance.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace

TEST_CASE("the instructions text is its 24 paragraphs joined by empty lines") {
    std::string expected;
    for (const char* paragraph : kParagraphs) {
        // The separator goes in front of each paragraph but the first, so 24 paragraphs get 23
        // separators and none stands at either end. This relies on the first paragraph not being
        // empty.
        if (!expected.empty()) expected += "\r\n\r\n";
        expected += paragraph;
    }
    // One comparison covers wording, order, blanks and line breaks together. The next test case
    // checks single properties, so a failure there points more closely at the cause.
    CHECK(qp::buildInstructionsText() == expected);
}

TEST_CASE("the instructions text has exactly 23 empty lines and no other line break") {
    // The text is built once and examined as a whole, without the paragraph table. A mistake made
    // in both the table and the program's text can therefore still be caught here.
    const std::string text = qp::buildInstructionsText();
    // 23 pairs hold 46 CRs and 46 LFs, so any further CR or LF is a stray line break.
    CHECK(count(text, "\r\n\r\n") == 23);
    // The pair count alone would miss a single line break inside a paragraph. One stray CR LF
    // there leaves 23 pairs but raises this count and the next to 47.
    CHECK(count(text, "\r") == 46);
    CHECK(count(text, "\n") == 46);
    // A line break added after the last paragraph would fail here as well as in the counts above.
    CHECK(text.ends_with("comes with the program")); // the credit line, no final break
    // The separator in front makes sure that the credit line is a paragraph of its own and not the
    // tail of the one before it.
    CHECK(text.rfind("\r\n\r\nAnother quality product by ") != std::string::npos);

    // Pieces that continue a paragraph keep their blanks and hyphen at the joint.
    CHECK(text.find("save notes.  When you click") != std::string::npos);
    // Two blanks follow the full stop here. A joint that dropped one, or doubled them, would still
    // read almost the same on screen, so the exact spacing is searched for.
    CHECK(text.find("use each day.  The program saves") != std::string::npos);
    // The hyphenated word has to come through in one piece, with neither a blank nor a line break
    // next to the hyphen.
    CHECK(text.find("for this previously-saved information") != std::string::npos);
    CHECK(text.find("appearing on that page where") != std::string::npos);
    // Three blanks are right at this place, unlike the two after other sentences, and tidying them
    // up would fail the test.
    CHECK(text.find("scroll down.   Remember") != std::string::npos);
    // Plain ASCII: the same bytes in every ANSI code page.
    CHECK(std::all_of(text.begin(), text.end(),
                      [](unsigned char c) { return c < 0x80 && (c >= 0x20 || c == '\r' || c == '\n'); }));
}
