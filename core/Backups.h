// The backups a save keeps: the number after " rnd" in their names, and which of them the retention
// of the 50 newest deletes. Their names' form is the folder layout's (FolderLayout.h).
#pragma once

#include "LocalTime.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qp {

// The number after " rnd": drawn from a generator seeded with the time of day, 0..99. It only
// makes two saves in the same second unlikely to pick the same name.
int drawBackupNumber(const LocalTime& time);

// Of the names listed, those of backups beyond the newest `keep`, oldest first. Names not of the
// backup form, and names dated after `now` by any amount (a clock set back by an hour for a time
// zone, a clock that was once wrong, files copied in), are neither counted nor chosen: they would
// otherwise push out the real backups. They count again once the clock has passed them.
std::vector<std::string> backupsToDelete(const std::vector<std::string>& names, std::size_t keep, const LocalTime& now);

} // namespace qp
