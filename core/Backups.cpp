// The backup names' form, the number after " rnd" and the retention's choice.
#include "Backups.h"

#include "Calendar.h"
#include "Constants.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace qp {

namespace {

constexpr std::string_view kRndPart = " rnd ";
constexpr std::string_view kExtension = ".txt";

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// Reads `count` decimal digits at `pos` and advances; nothing when a byte is not a digit.
std::optional<int> digits(std::string_view text, std::size_t& pos, std::size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
}

bool literal(std::string_view text, std::size_t& pos, std::string_view expected) {
    if (!startsWithNoCase(text.substr(std::min(pos, text.size())), expected)) return false;
    pos += expected.size();
    return true;
}

// "MM-DD-YYYY_HH-MM-SS" at `pos`, a real calendar date; advances past it.
std::optional<LocalTime> parseStamp(std::string_view name, std::size_t& pos) {
    const auto month = digits(name, pos, 2);
    if (!month || !literal(name, pos, "-")) return std::nullopt;
    const auto day = digits(name, pos, 2);
    if (!day || !literal(name, pos, "-")) return std::nullopt;
    const auto year = digits(name, pos, 4);
    if (!year || !literal(name, pos, "_")) return std::nullopt;
    const auto hour = digits(name, pos, 2);
    if (!hour || !literal(name, pos, "-")) return std::nullopt;
    const auto minute = digits(name, pos, 2);
    if (!minute || !literal(name, pos, "-")) return std::nullopt;
    const auto second = digits(name, pos, 2);
    if (!second) return std::nullopt;
    // A name no save could have made (02-31, 02-29 of a common year) is not a backup either.
    if (!isCalendarMoment(*year, *month, *day, *hour, *minute, *second)) return std::nullopt;
    return LocalTime{*year, *month, *day, *hour, *minute, *second, 0};
}

std::optional<LocalTime> parseBackupName(std::string_view name) {
    std::size_t pos = 0;
    if (!literal(name, pos, kBackupPrefix)) return std::nullopt;
    const auto stamp = parseStamp(name, pos);
    if (!stamp || !literal(name, pos, kRndPart)) return std::nullopt;
    std::size_t numberDigits = 0;
    while (pos + numberDigits < name.size() && name[pos + numberDigits] >= '0' && name[pos + numberDigits] <= '9') {
        ++numberDigits;
    }
    if (numberDigits == 0 || numberDigits > 9) return std::nullopt;
    pos += numberDigits;
    if (!literal(name, pos, kExtension) || pos != name.size()) return std::nullopt;
    return stamp;
}

std::int64_t keyOf(const LocalTime& t) {
    std::int64_t key = t.year;
    for (const int part : {t.month, t.day, t.hour, t.minute, t.second})
        key = key * 100 + part;
    return key;
}

} // namespace

std::string backupStamp(const LocalTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d_%02d-%02d-%02d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string backupFileName(const std::string& stamp, int number) {
    return std::string(kBackupPrefix) + stamp + std::string(kRndPart) + std::to_string(number) +
           std::string(kExtension);
}

int drawBackupNumber(const LocalTime& t) {
    const auto msOfDay = static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond);
    // The seed sequence spreads neighbouring seeds apart: saves a few milliseconds apart draw
    // unrelated numbers.
    std::seed_seq seed{msOfDay};
    std::mt19937 generator(seed);
    const double value = std::generate_canonical<double, 32>(generator);
    return std::clamp(static_cast<int>(value * 100.0), 0, 99);
}

std::optional<std::int64_t> backupTime(std::string_view name) {
    const auto stamp = parseBackupName(name);
    if (!stamp) return std::nullopt;
    return keyOf(*stamp);
}

std::optional<std::int64_t> keptAsideTime(std::string_view name, std::string_view prefix) {
    std::size_t pos = 0;
    if (!literal(name, pos, prefix)) return std::nullopt;
    const auto stamp = parseStamp(name, pos);
    if (!stamp || !literal(name, pos, kExtension) || pos != name.size()) return std::nullopt;
    return keyOf(*stamp);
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
        const auto stamp = parseBackupName(name);
        if (stamp && secondsOf(*stamp) <= latest) backups.push_back({keyOf(*stamp), name});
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
