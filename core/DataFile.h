// The note data file "notedata.dat": the 20 page texts as quoted records, double quotes kept as "|".
#pragma once

#include <string>
#include <string_view>

namespace qp {

class Notebook;

// The file's bytes for the notebook's 20 pages. A double quote cannot stand inside a record, so
// each one is written as "|"; the notebook keeps its double quotes.
std::string noteDataBytes(const Notebook& nb);

// The same bytes in `out`, which is emptied first: a caller that keeps one buffer for every save
// builds them without allocating anew.
void noteDataBytes(const Notebook& nb, std::string& out);

// Reads up to 20 records into pages 1.. in order, each "|" turned back into a double quote. A
// UTF-8 byte-order mark in front of the first record is skipped. Reading stops at the end of the
// data or at a 0x1A; pages after that point are left alone. Throws FileFailure(InputPastEnd) when a
// record cannot be read; the pages read before it stay.
//
// Returns whether the pages, shown in the text area and saved, would give back exactly `bytes`:
// 20 quoted records, each followed by CR LF alone, nothing after them, and no page holding a NUL
// byte (the text area ends a text at the first one). False for a file with records beyond the
// 20th, bytes after an end mark, a byte-order mark, hand-written unquoted lines, and the like.
bool readNoteData(std::string_view bytes, Notebook& nb);

// One page of a note data file, read by the same rules as readNoteData and judged by the same
// test, the other records passed over without being copied.
struct NotePage {
    std::string text;        // empty when the file ends before the page's record
    bool writesBack = false; // what readNoteData returns for the file
};
NotePage readNotePage(std::string_view bytes, int page);

} // namespace qp
