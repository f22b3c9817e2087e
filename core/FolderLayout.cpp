// The dated names of the program folder: how a save and a kept-aside file are named, and how such a
// name is read back.
#include "FolderLayout.h"

#include "Calendar.h"

#include <algorithm>
#include <cstdio>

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

std::optional<LocalTime> backupMoment(std::string_view name) {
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

std::optional<std::int64_t> backupTime(std::string_view name) {
    const auto stamp = backupMoment(name);
    if (!stamp) return std::nullopt;
    return timeKey(*stamp);
}

std::string keptAsideName(std::string_view prefix, const LocalTime& time) {
    return std::string(prefix) + backupStamp(time) + std::string(kExtension);
}

std::optional<std::int64_t> keptAsideTime(std::string_view name, std::string_view prefix) {
    std::size_t pos = 0;
    if (!literal(name, pos, prefix)) return std::nullopt;
    const auto stamp = parseStamp(name, pos);
    if (!stamp || !literal(name, pos, kExtension) || pos != name.size()) return std::nullopt;
    return timeKey(*stamp);
}

} // namespace qp
