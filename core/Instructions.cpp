// The built-in instructions text: a fixed explanation of the program and its version history.
#include "Instructions.h"

#include <array>
#include <string_view>

namespace qp {

namespace {

// One piece of the text and whether an empty line follows it. A piece without one runs straight
// into the next: it ends with the blank or hyphen the paragraph needs there.
struct Piece {
    // A view of a string literal, which lives as long as the program, so the table owns no text
    // and no view dangles. The compiler joins adjacent literals inside one entry without a blank,
    // so a sentence wrapped in the source carries its own blank before the closing quote.
    std::string_view text;
    // Where this is false, the blanks between two sentences may also stand at the head of the next
    // piece: the one ending in "each day." is followed by a piece that opens with two blanks.
    bool endsParagraph;
};

// The order here is the reading order. Element type and count are deduced from the entries, so
// each must be spelled as Piece, and adding one needs no number changed here. Of the 31 pieces 23
// end a paragraph; with the credit line that makes the 24 paragraphs the header promises, a number
// to keep in step when paragraphs come or go.
constexpr std::array kPieces{
    Piece{"Quillmoor Pagewick 3.1 - Instructions", true},
    Piece{"Purpose of this program:", true},
    Piece{"This program now gives you 20 different pages where you can write and save notes.  ", false},
    Piece{"When you click a page button to view a specific page, the button for that page becomes darker to show "
          "you which page was selected.  ",
          false},
    Piece{"The text on each page's button may be customized with text up to 12 characters (letters, numbers and "
          "spaces only).  Each page can display and save up to 64000 characters each.  ",
          false},
    Piece{"This program allows you to easily write, save, and update notes during your day.  This makes it an "
          "excellent tool for keeping track of and changing information that you use each day.",
          false},
    Piece{"  The program saves the last 50 revisions of text data so you can recover if you erase anything "
          "important.  You can also search your pages for quick access to what you need.",
          true},
    Piece{"The search functionality will find each occurrence of what you search for on each page (if one "
          "exists).  If you stop the search when prompted, the first 300 characters appearing on that ",
          false},
    Piece{"page where the match occurred will be copied to the Windows Clipboard, and you will be taken to that "
          "page.",
          true},
    Piece{"Changes that were made in version 1.9:", true},
    Piece{"Printing functionality was added.", true},
    Piece{"Changes that were made in version 2.0:", true},
    Piece{"A rare printing issue was addressed.", true},
    Piece{"Changes that were made in version 2.5:", true},
    Piece{"A resizing ability was added so that the program can be maximized to display the data/text section of "
          "the program larger so it can display more information.",
          true},
    Piece{"Additionally, the program separately saves the last 9 saves you made.  If you accidently delete "
          "something within the program and click Save, you can check your last 9 saves for this previously-",
          false},
    Piece{"saved information in files that begin with Notedata.* in the directory where you run the program "
          "from.",
          true},
    Piece{"Changes that were made in version 2.6:", true},
    Piece{"The font size of the letters on the buttons were increased.", true},
    Piece{"Changes that were made in version 2.8:", true},
    Piece{"Ten more page tabs were added.  You now have 20 long pages of data to switch between!", true},
    Piece{"The program now determines when data has been added, and when you exit, it now only prompts you to "
          "save your data if changes/additions were made.",
          true},
    Piece{"A new button has been added to jump to the bottom of a page without needing to scroll down.   "
          "Remember, you can jump back to the top by clicking the page's original button.",
          true},
    Piece{"A change was made to the Save button to remind you that if you ever delete data and click Save, you "
          "can go to the program's directory/folder and find the last 10 saved files.  Simply open ",
          false},
    Piece{"those files, select and copy your previously saved data, and then paste it back into the program!", true},
    Piece{"When you click the button to delete an entire page of data, the program now asks you to confirm the "
          "deletion before it continues.",
          true},
    Piece{"Changes that were made in version 3.0:", true},
    Piece{"Some button colors were changed.  The program now retains the last 50 saves in the directory where "
          "the program is.  The font size of the instructions was made larger.",
          true},
    Piece{"Changes that were made in version 3.1:", true},
    Piece{"We changed the way previous data is saved.  The files containing backups of previously saved data now "
          "have the time and date they were originally saved in their names.",
          true},
    // The credit line ends the text: no line break after it.
    Piece{"Another quality product by the Quillmoor Pagewick authors - see the README that comes with the program",
          false},
};

} // namespace

// Builds a new string from the constant table on each call and keeps nothing between calls, so the
// result is the same every time and belongs to the caller.
std::string buildInstructionsText() {
    std::string text;
    for (const Piece& piece : kPieces) {
        text += piece.text;
        // The first CR LF ends the line, the second leaves the empty one. A piece with false gets
        // neither, so "previously-" and "saved information" meet as "previously-saved
        // information".
        if (piece.endsParagraph) text += "\r\n\r\n";
    }
    // Nothing is trimmed here: the text ends without a line break because the last entry has
    // endsParagraph false. An entry added after the credit line would run on in the same line
    // unless that flag changes.
    return text;
}

} // namespace qp
