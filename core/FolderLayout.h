// The program folder's layout: the name of every file the program reads or writes beside the
// program file, the grammar of the dated names, and the matchers that tell those names apart.
// The folder is flat; every path is the program folder (with its trailing backslash) + a name.
#pragma once

#include "LocalTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qp {

// The 20 page texts.
inline constexpr const char* kDataFileName = "notedata.dat";
// The 20 page button labels.
inline constexpr const char* kLabelFileName = "notepages.dat";
// The pages typed since the last load or save, kept while the program runs.
inline constexpr const char* kRecoveryFileName = "notedata.recovery";

// A backup a save makes of the previous "notedata.dat": kBackupPrefix + stamp + " rnd " + number
// + ".txt", e.g. "Prev_Data_12-19-2026_14-02-11 rnd 7.txt".
inline constexpr const char* kBackupPrefix = "Prev_Data_";
// What a folder listing asks for to find the backups: the prefix matched ignoring letter case, so
// that "Prev_data..." and "PREV_DATA..." files are seen too (only names of the full backup form
// count, see backupTime).
inline constexpr const char* kBackupListPrefix = "Prev_data";

// Files kept aside under prefix + stamp + ".txt", never counted, deleted or written over:
// a "notedata.dat" the program could not read (or read something it would not write back), kept
// as it was by the first save ...
inline constexpr const char* kUnreadPrefix = "Unread_";
// ... and a recovery file the user chose not to restore, or that was not offered.
inline constexpr const char* kUnsavedPrefix = "Unsaved_";

// The stamp of the dated names: "MM-DD-YYYY_HH-MM-SS" of the local date and time.
std::string backupStamp(const LocalTime& time);

// kBackupPrefix + stamp + " rnd " + number + ".txt".
std::string backupFileName(const std::string& stamp, int number);

// The date and time in a name of the backup form (letter case ignored) that holds a real calendar
// date; nothing for any other name.
std::optional<LocalTime> backupMoment(std::string_view name);

// The same as YYYYMMDDHHMMSS, a number that sorts in time order.
std::optional<std::int64_t> backupTime(std::string_view name);

// The name of a file kept aside: prefix + backupStamp(time) + ".txt", e.g.
// "Unsaved_12-18-2026_20-41-07.txt"; with a computer's name, " on " and the name before ".txt"
// ("Unsaved_12-18-2026_20-41-07 on DESKTOP.txt"), so that two computers sharing the folder through
// a sync program never make the same name.
std::string keptAsideName(std::string_view prefix, const LocalTime& time, std::string_view computer = {});

// For a name of either form with the given prefix (letter case ignored), its date and time as
// YYYYMMDDHHMMSS; nothing for any other name.
std::optional<std::int64_t> keptAsideTime(std::string_view name, std::string_view prefix);

// A folder kept in sync between computers (by Syncthing, Dropbox, OneDrive, ...) holds these too:
// each computer's own recovery file, the other computer's pages kept apart after a merge, and the
// copies a sync program leaves when two computers changed a file before it could copy it.

// The prefix of another computer's notebook kept beside this one after a merge that found pages
// changed on both sides: "Other_computer_12-19-2026_14-02-11 on DESKTOP.txt". Never a backup, so
// no retention takes it; the program never deletes it.
inline constexpr const char* kOtherComputerPrefix = "Other_computer_";

// A computer's name as it goes into file names: letters A-Z and a-z, digits, "-" and "_" kept, any
// other byte "_" (at most 63 of them); "computer" when nothing is left.
std::string computerFilePart(std::string_view name);

// This computer's recovery file: "notedata-DESKTOP.recovery"; "notedata.recovery", the name every
// computer used before, for an empty name.
std::string recoveryFileName(std::string_view computer);

// Which file a sync program's conflict copy is a copy of.
enum class SyncCopyOf { Notebook, Labels };

struct SyncCopy {
    SyncCopyOf of = SyncCopyOf::Notebook;
    // YYYYMMDDHHMMSS when the name holds a date and a time; otherwise the file's own time tells.
    std::optional<std::int64_t> time;
};

// For the name of a conflict copy of "notedata.dat" or "notepages.dat" (letter case ignored):
// Syncthing's "notedata.sync-conflict-20261219-140211-ABCDEFG.dat", the "notedata (... conflicted
// copy ...).dat" forms of Dropbox, Nextcloud and ownCloud, OneDrive's "notedata-LAPTOP.dat" and
// Google Drive's "notedata (1).dat". Nothing for any other name.
std::optional<SyncCopy> syncCopyOf(std::string_view name);

} // namespace qp
