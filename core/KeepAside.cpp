// Dated names for files kept aside, and the move or copy under the first name not taken.
#include "KeepAside.h"

#include "FileError.h"
#include "FileSystem.h"

#include <chrono>

namespace qp {

std::string keptAsideName(std::string_view prefix, const LocalTime& time) {
    return std::string(prefix) + backupStamp(time) + ".txt";
}

LocalTime nextSecond(const LocalTime& t) {
    using namespace std::chrono;
    const sys_days date{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
    const sys_seconds moment = date + hours{t.hour} + minutes{t.minute} + seconds{t.second} + seconds{1};
    const sys_days newDate = floor<days>(moment);
    const year_month_day ymd{newDate};
    const auto ofDay = static_cast<int>((moment - newDate).count());
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            ofDay / 3600,
            ofDay / 60 % 60,
            ofDay % 60,
            t.millisecond};
}

std::string keepAside(FileSystem& fs, const std::string& path, const std::string& folder, std::string_view prefix,
                      const LocalTime& time, KeepAsideMode mode) {
    // A day's worth of names taken is far beyond any real folder; the bound only keeps a folder
    // that refuses every name from looping for ever.
    constexpr int kTries = 24 * 60 * 60;
    LocalTime stamp = time;
    for (int i = 0; i < kTries; ++i, stamp = nextSecond(stamp)) {
        std::string name = keptAsideName(prefix, stamp);
        const std::string target = folder + name;
        const bool kept = mode == KeepAsideMode::Move ? fs.MoveToNew(path, target) : fs.CopyToNew(path, target);
        if (kept) return name;
    }
    throw FileFailure(FileError::PathFileAccessError);
}

} // namespace qp
