// Keeping a file aside: the move or copy under the first dated name not taken.
#include "KeepAside.h"

#include "Calendar.h"
#include "FileError.h"
#include "FileSystem.h"
#include "FolderLayout.h"

namespace qp {

namespace {

// Gives `keep` the first free dated name, one second later each time a name is taken.
template <typename Keep>
std::string firstFreeName(std::string_view prefix, const LocalTime& time, std::string_view computer, Keep keep) {
    // A day's worth of names taken is far beyond any real folder; the bound only keeps a folder
    // that refuses every name from looping for ever.
    constexpr int kTries = 24 * 60 * 60;
    LocalTime stamp = time;
    for (int i = 0; i < kTries; ++i, stamp = nextSecond(stamp)) {
        std::string name = keptAsideName(prefix, stamp, computer);
        if (keep(name)) return name;
    }
    throw FileFailure(FileError::PathFileAccessError);
}

} // namespace

std::string keepAside(FileSystem& fs, const std::string& path, const std::string& folder, std::string_view prefix,
                      const LocalTime& time, KeepAsideMode mode, std::string_view computer) {
    return firstFreeName(prefix, time, computer, [&](const std::string& name) {
        const std::string target = folder + name;
        return mode == KeepAsideMode::Move ? fs.moveToNew(path, target) : fs.copyToNew(path, target);
    });
}

std::string keepBytesAside(FileSystem& fs, std::string_view bytes, const std::string& folder, std::string_view prefix,
                           const LocalTime& time, std::string_view computer) {
    // Named after no pattern the program reads, and after this computer, so that another one
    // never writes the same temporary file.
    const std::string temporary = folder + std::string(prefix) + "writing on " + std::string(computer) + ".tmp";
    fs.replaceWhole(temporary, bytes);
    try {
        return firstFreeName(prefix, time, computer,
                             [&](const std::string& name) { return fs.moveToNew(temporary, folder + name); });
    } catch (...) {
        try {
            fs.deleteFile(temporary);
        } catch (const FileFailure&) {
            // The failure to report is the one above.
        }
        throw;
    }
}

} // namespace qp
