// The number after " rnd" in a backup's name, and which backups the retention deletes.
#include "Backups.h"

#include "Calendar.h"
#include "FolderLayout.h"

#include <algorithm>
#include <random>

namespace qp {

int drawBackupNumber(const LocalTime& t) {
    const auto msOfDay = static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond);
    // The seed sequence spreads neighbouring seeds apart: saves a few milliseconds apart draw
    // unrelated numbers.
    std::seed_seq seed{msOfDay};
    std::mt19937 generator(seed);
    const double value = std::generate_canonical<double, 32>(generator);
    return std::clamp(static_cast<int>(value * 100.0), 0, 99);
}

std::vector<std::string> backupsToDelete(const std::vector<std::string>& names, std::size_t keep,
                                         const LocalTime& now) {
    const std::int64_t latest = secondsOf(now);
    struct Backup {
        std::int64_t time;
        std::string name;
    };
    std::vector<Backup> backups;
    for (const auto& name : names) {
        const auto stamp = backupMoment(name);
        if (stamp && secondsOf(*stamp) <= latest) backups.push_back({timeKey(*stamp), name});
    }
    if (backups.size() <= keep) return {};
    // Ties within one second fall back to the name, so that the choice does not depend on the
    // order of the folder listing.
    std::sort(backups.begin(), backups.end(),
              [](const Backup& a, const Backup& b) { return a.time != b.time ? a.time < b.time : a.name < b.name; });
    std::vector<std::string> surplus;
    for (std::size_t i = 0; i < backups.size() - keep; ++i)
        surplus.push_back(std::move(backups[i].name));
    return surplus;
}

} // namespace qp
