// The save's file steps: the dated backup of the previous "notedata.dat", keeping the 50 newest
// backups, and writing the 20 pages; plus the message shown afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

class FileSystem;
class Notebook;

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};

// Which button started the save: the Save button counts the pages it writes into
// savedCharCount and tells the page's length; the save at close does neither.
enum class SaveMode { Button, Close };

// "MM-DD-YYYY_HH-MM-SS" of the local date and time.
std::string backupStamp(const LocalTime& time);

// "Prev_Data_" + stamp + " rnd " + number + ".txt".
std::string backupFileName(const std::string& stamp, int number);

// The number after " rnd": drawn from a generator seeded with the time of day, 0..99. It only
// makes two saves in the same second unlikely to pick the same name.
int drawBackupNumber(const LocalTime& time);

// For a name of the backup form (letter case ignored), its date and time as YYYYMMDDHHMMSS, a
// number that sorts in time order; nothing for any other name.
std::optional<std::int64_t> backupTime(std::string_view name);

// Of the names listed, those of backups beyond the newest `keep`, oldest first. Names not of the
// backup form are neither counted nor chosen.
std::vector<std::string> backupsToDelete(const std::vector<std::string>& names, std::size_t keep);

// Steps of a save after the current page has been taken from the text area: backs up the present
// "notedata.dat" under a name not yet taken, deletes the oldest backups beyond 50 (never the one
// just made), then replaces
// "notedata.dat" with the 20 pages. Throws FileFailure at the first failing step; a failure before
// the last step leaves "notedata.dat" as it was, and so does a failure in it (the file is replaced
// in one step). In Button mode savedCharCount is 0 until the pages are on disk and then their
// total. On success the pages count as saved (nb.markSaved()).
void savePages(Notebook& nb, FileSystem& fs, const std::string& programFolder, const LocalTime& time, SaveMode mode);

// The notice after a successful save; in Button mode it tells the current page's length.
std::string saveMessage(SaveMode mode, std::size_t currentPageLength);

} // namespace qp
