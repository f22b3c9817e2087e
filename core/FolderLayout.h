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
// "Unsaved_12-18-2026_20-41-07.txt".
std::string keptAsideName(std::string_view prefix, const LocalTime& time);

// For a name of that form with the given prefix (letter case ignored), its date and time as
// YYYYMMDDHHMMSS; nothing for any other name.
std::optional<std::int64_t> keptAsideTime(std::string_view name, std::string_view prefix);

} // namespace qp
