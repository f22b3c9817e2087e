// Backup names: the dated form a save gives them, the number after " rnd", the dates in them and
// in the names of files kept aside, and which backups the retention of the 50 newest deletes.
#pragma once

#include "LocalTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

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
// backup form, and names dated after `now` by any amount (a clock set back by an hour for a time
// zone, a clock that was once wrong, files copied in), are neither counted nor chosen: they would
// otherwise push out the real backups. They count again once the clock has passed them.
std::vector<std::string> backupsToDelete(const std::vector<std::string>& names, std::size_t keep, const LocalTime& now);

} // namespace qp
