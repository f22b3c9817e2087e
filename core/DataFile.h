// The note data file "notedata.dat": the 20 page texts as quoted records, in one of two forms.
//
// Today's form: each record in the system's code page, double quotes kept as "|". It is written
// whenever the bytes it would write read back as every page exactly: every character has its own
// form in the code page, no page holds a "|", and no kept byte joins a neighbour into another
// character. Otherwise the Unicode form (UnicodeRecords.h) is written, and the next save returns to
// today's form once no page needs the other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qp {

class CodePage;
class Notebook;

// The file's bytes for the notebook's 20 pages, in the form the pages need. Either form reads back as
// the pages, except that the Unicode form, UTF-8 that any reader takes, holds U+FFFD for a kept
// byte and for half a surrogate pair (a save calls makeSavable first, so that nothing changes
// unseen).
std::string noteDataBytes(const Notebook& nb, const CodePage& cp);

// The same bytes in `out`, which is emptied first: a caller that keeps one buffer for every save
// builds them without allocating anew.
void noteDataBytes(const Notebook& nb, const CodePage& cp, std::string& out);

// Reads up to 20 records into pages 1.. in order. Bytes that begin with the UTF-8 byte-order mark
// are read in the Unicode form; any others in today's form, each record decoded from the code page
// as a whole and each "|" of it turned back into a double quote. Reading stops at the end of the
// data or, in today's form, at a 0x1A; pages after that point are left alone. Returns false when a
// byte sequence mapped to no character (it is kept as its escape). Throws
// FileFailure(InputPastEnd) when a record cannot be read; the pages read before it stay.
bool readNoteData(std::string_view bytes, const CodePage& cp, Notebook& nb);

// True when the notebook's 20 pages, shown in the text area and saved in the form `bytes` are in,
// would give back exactly `bytes`: the writer of that form (today's or the Unicode form, whichever
// this computer's code page would choose for the pages) makes these bytes of them, and no page holds
// a NUL byte (the text area ends a text at the first one). False for a file with records beyond the
// 20th, bytes after an end mark, a byte-order mark in front of today's form, hand-written unquoted
// lines, and the like.
bool noteDataWritesBack(const Notebook& nb, const CodePage& cp, std::string_view bytes);

// Reads the bytes into `nb`'s pages and tells whether they were read whole and exactly: every byte
// mapped to a character and the pages would be written back as these bytes. Never throws a
// FileFailure (a record that cannot be read gives false).
bool readNoteDataExactly(std::string_view bytes, const CodePage& cp, Notebook& nb);

// Makes the pages what a save can give back exactly, before it writes them: half a surrogate pair
// that stands alone (pasted from another program) becomes U+FFFD; and when the pages need the
// Unicode form, where a lone byte has no place, every kept byte becomes U+FFFD too. Returns the
// pages changed, in order, so that the user can be told.
std::vector<int> makeSavable(Notebook& nb, const CodePage& cp);

// One page of a note data file, read by the same rules as readNoteData and judged by the same
// tests (every byte mapped, and the pages written back as `bytes`).
struct NotePage {
    std::string text;        // empty when the file ends before the page's record
    bool writesBack = false; // whether the whole file reads exactly and would be written back so
};
NotePage readNotePage(std::string_view bytes, const CodePage& cp, int page);

} // namespace qp
