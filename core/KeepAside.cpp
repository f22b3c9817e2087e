// Keeping a file aside: the move or copy under the first dated name not taken.
#include "KeepAside.h"

#include "Calendar.h"
#include "FileError.h"
#include "FileSystem.h"
#include "FolderLayout.h"

namespace qp {

std::string keepAside(FileSystem& fs, const std::string& path, const std::string& folder, std::string_view prefix,
                      const LocalTime& time, KeepAsideMode mode) {
    // A day's worth of names taken is far beyond any real folder; the bound only keeps a folder
    // that refuses every name from looping for ever.
    constexpr int kTries = 24 * 60 * 60;
    LocalTime stamp = time;
    for (int i = 0; i < kTries; ++i, stamp = nextSecond(stamp)) {
        std::string name = keptAsideName(prefix, stamp);
        const std::string target = folder + name;
        const bool kept = mode == KeepAsideMode::Move ? fs.moveToNew(path, target) : fs.copyToNew(path, target);
        if (kept) return name;
    }
    throw FileFailure(FileError::PathFileAccessError);
}

} // namespace qp
