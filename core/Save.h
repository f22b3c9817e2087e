// The save's file steps: the dated backup of the previous "notedata.dat", keeping the 50 newest
// backups, and writing the 20 pages; plus the message shown afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

class CodePage;
class FileSystem;
class Notebook;

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};

// Which button started the save: the Save button's notice tells the page's length, the one of the
// save at close does not.
enum class SaveMode { Button, Close };

// "MM-DD-YYYY_HH-MM-SS" of the local date and time.
std::string backupStamp(const LocalTime& time);

// "Prev_Data_" + stamp + " rnd " + number + ".txt".
std::string backupFileName(const std::string& stamp, int number);

// The number after " rnd": drawn from a generator seeded with the time of day, 0..99. It only
// makes two saves in the same second unlikely to pick the same name.
int drawBackupNumber(const LocalTime& time);

// For a name of the backup form (letter case ignored) that holds a real calendar date, its date
// and time as YYYYMMDDHHMMSS, a number that sorts in time order; nothing for any other name.
std::optional<std::int64_t> backupTime(std::string_view name);

// The same for the name of a file kept aside, `prefix` + "MM-DD-YYYY_HH-MM-SS" + ".txt" (letter
// case ignored), e.g. "Unsaved_12-18-2026_20-41-07.txt".
std::optional<std::int64_t> keptAsideTime(std::string_view name, std::string_view prefix);

// Of the names listed, those of backups beyond the newest `keep`, oldest first. Names not of the
// backup form, and names dated more than a day after `now` (a clock that was once wrong, or files
// copied in), are neither counted nor chosen: they would otherwise push out the real backups.
std::vector<std::string> backupsToDelete(const std::vector<std::string>& names, std::size_t keep, const LocalTime& now);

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

// The same with a buffer of its own, for a caller that saves once.
void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time);

// The notice after a successful save; in Button mode it tells the current page's length.
std::string saveMessage(SaveMode mode, std::size_t currentPageLength);

} // namespace qp
