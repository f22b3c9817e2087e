// The save's file steps: the dated backup of the previous "notedata.dat", writing the 20 pages and
// keeping the 50 newest backups; plus the message shown afterwards.
#pragma once

#include "LocalTime.h"

#include <cstddef>
#include <string>

namespace qp {

class CodePage;
class FileSystem;
class Notebook;

// Which button started the save: the Save button's notice tells the page's length, the one of the
// save at close does not.
enum class SaveMode { Button, Close };

// Steps of a save after the current page has been taken from the text area, the same for both
// saves (they differ only in their notice, saveMessage): when nb.dataFileUnread, first keeps the
// present "notedata.dat" as it is under "Unread_MM-DD-YYYY_HH-MM-SS.txt" (a name not yet taken)
// and clears the flag; then backs up the present "notedata.dat" under a name not yet taken,
// replaces "notedata.dat" with the 20 pages, and only then deletes the oldest backups beyond 50
// (never the one just made). Throws FileFailure at the
// first failing step. A failure before the pages are in place leaves "notedata.dat" as it was
// (the file is replaced in one step), removes the backup this save made and deletes no other, so
// failed saves never wear away the backup history. Once the pages are on disk they count as saved
// (nb.markSaved()), even if removing an old backup then fails.
//
// `buffer` is the caller's, kept from one save to the next: under Wine a fresh buffer of a full
// notebook's size costs a page fault for each 4 KiB written into it, more than building the bytes does.
void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time, std::string& buffer);

// Thrown by the guarded savePages when "notedata.dat" no longer holds what the program last read
// or wrote: another computer's Save has arrived, to be merged before the pages are written.
struct DataFileChangedOutside {};

struct FileSeen;

// A save beside other writers of the folder: right before the replace, "notedata.dat" is read again
// and must still hold `expected` (or be gone); otherwise the save throws DataFileChangedOutside
// having replaced nothing (its backup removed). Copies kept aside carry `computer` in their names.
struct SaveGuard {
    const FileSeen* expected = nullptr;
    std::string computer;
};
void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time, std::string& buffer, const SaveGuard& guard);

// The same with a buffer of its own, for a caller that saves once.
void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time);

// The notice after a successful save; in Button mode it tells the current page's length.
std::string saveMessage(SaveMode mode, std::size_t currentPageLength);

} // namespace qp
