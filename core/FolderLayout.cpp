// The dated names of the program folder: how a save and a kept-aside file are named, and how such a
// name is read back.
#include "FolderLayout.h"

#include "Calendar.h"

#include <algorithm>
#include <cstdio>

namespace qp {

namespace {

// Builds file names that carry a local time, reads them back, and recognises the names that sync
// programs give to copies of the two data files. The stamped names are read by a chain of small
// steps sharing one position, which moves past a part only when that part matches; a name counts
// only if the chain ends exactly at its end. Sync copies are recognised from what is left once
// extension and stem are cut off. Times come out as YYYYMMDDHHMMSS numbers, so both kinds can be
// compared directly.
constexpr std::string_view kRndPart = " rnd ";
constexpr std::string_view kExtension = ".txt";
constexpr std::string_view kComputerPart = " on ";

// Folds A to Z alone, whatever the locale; the bytes of other UTF-8 characters pass unchanged.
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
    // Tested before any byte is read, so a name that ends early gives nothing, and `pos` stays
    // where it was.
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
    // substr throws when its start lies beyond the text, hence the min. A refusal leaves `pos`
    // alone, which lets keptAsideTime try an optional part and go on.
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
    // A stamp with a four-digit year takes 19 characters and the closing NUL; snprintf would cut a
    // longer one rather than overrun.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d_%02d-%02d-%02d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string backupFileName(const std::string& stamp, int number) {
    return std::string(kBackupPrefix) + stamp + std::string(kRndPart) + std::to_string(number) +
           std::string(kExtension);
}

// Accepts exactly what backupFileName builds, apart from letter case; anything before, between or
// after the parts makes it no backup.
std::optional<LocalTime> backupMoment(std::string_view name) {
    std::size_t pos = 0;
    if (!literal(name, pos, kBackupPrefix)) return std::nullopt;
    const auto stamp = parseStamp(name, pos);
    if (!stamp || !literal(name, pos, kRndPart)) return std::nullopt;
    std::size_t numberDigits = 0;
    while (pos + numberDigits < name.size() && name[pos + numberDigits] >= '0' && name[pos + numberDigits] <= '9') {
        ++numberDigits;
    }
    // The number's value is not used, only its length of one to nine digits is tested.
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

std::string keptAsideName(std::string_view prefix, const LocalTime& time, std::string_view computer) {
    std::string name = std::string(prefix) + backupStamp(time);
    if (!computer.empty()) name += std::string(kComputerPart) + std::string(computer);
    return name + std::string(kExtension);
}

std::optional<std::int64_t> keptAsideTime(std::string_view name, std::string_view prefix) {
    std::size_t pos = 0;
    if (!literal(name, pos, prefix)) return std::nullopt;
    const auto stamp = parseStamp(name, pos);
    if (!stamp) return std::nullopt;
    // The computer that made the copy may follow: "Unsaved_12-18-2026_20-41-07 on DESKTOP.txt".
    if (literal(name, pos, kComputerPart)) {
        // The computer's name is skipped unread by jumping to where the extension must begin. In
        // the example above, `pos` is 31 after " on " and `end` is 38, which leaves the seven
        // letters of DESKTOP between them.
        const std::size_t end = name.size() >= kExtension.size() ? name.size() - kExtension.size() : 0;
        // Refuses " on " with no name after it, where both are 31.
        if (end <= pos) return std::nullopt;
        pos = end;
    }
    if (!literal(name, pos, kExtension) || pos != name.size()) return std::nullopt;
    return timeKey(*stamp);
}

// The names a folder kept in sync between computers adds.
namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNameCharacter(char c) {
    return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '-' || c == '_';
}

// The number of `count` digits at `at`, or -1.
int number(std::string_view text, std::size_t at, std::size_t count) {
    // -1 can stand for failure because digits alone never give a negative value. The callers ask
    // for at most eight digits, which fit an int.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!isDigit(text[at + i])) return -1;
        value = value * 10 + (text[at + i] - '0');
    }
    return value;
}

std::optional<std::int64_t> moment(int year, int month, int day, int hour, int minute, int second) {
    if (!isCalendarMoment(year, month, day, hour, minute, second)) return std::nullopt;
    // The same layout as timeKey, so these times compare with those of backups and kept-aside
    // files.
    std::int64_t key = year;
    for (const int part : {month, day, hour, minute, second})
        key = key * 100 + part;
    return key;
}

// syncthingCopy: ".sync-conflict-YYYYMMDD-HHMMSS-" and a device's short name, nothing else.
std::optional<SyncCopy> syncthingCopy(std::string_view rest) {
    constexpr std::string_view kMark = ".sync-conflict-";
    if (rest.size() < kMark.size() || !equalNoCase(rest.substr(0, kMark.size()), kMark)) return std::nullopt;
    rest.remove_prefix(kMark.size());
    // In "20261219-140211-ABC" the date takes places 0 to 7, the time 9 to 14, and the device
    // begins at 16.
    const int date = number(rest, 0, 8);
    const int time = number(rest, 9, 6);
    // The order matters: a time that was read proves at least 15 characters, which makes rest[8]
    // readable, and the size test comes before rest[15].
    if (date < 0 || time < 0 || rest[8] != '-' || rest.size() < 17 || rest[15] != '-') return std::nullopt;
    const std::string_view device = rest.substr(16);
    if (device.empty()) return std::nullopt;
    for (const char c : device)
        if (!isNameCharacter(c)) return std::nullopt;
    SyncCopy copy;
    // 20261219 splits into 2026, 12 and 19. An impossible date still leaves a sync copy, only one
    // without a time.
    copy.time = moment(date / 10000, date / 100 % 100, date % 100, time / 10000, time / 100 % 100, time % 100);
    return copy;
}

// " (...)": Google Drive's " (1)", or a "conflicted copy" of Dropbox, Nextcloud and ownCloud with
// its date ("2026-12-19") and, in some forms, its time after a blank ("140211").
std::optional<SyncCopy> bracketedCopy(std::string_view rest) {
    // Four characters are the least: blank, bracket, one character, bracket.
    if (rest.size() < 4 || rest.substr(0, 2) != " (" || rest.back() != ')') return std::nullopt;
    const std::string_view inside = rest.substr(2, rest.size() - 3);
    if (inside.empty()) return std::nullopt;
    bool digits = true;
    for (const char c : inside)
        digits = digits && isDigit(c);
    // A bare number of up to four digits is a copy without a time; a longer one is no copy at all.
    if (digits) return inside.size() <= 4 ? std::optional<SyncCopy>(SyncCopy{}) : std::nullopt;
    constexpr std::string_view kMark = "conflicted copy";
    std::size_t mark = std::string_view::npos;
    // Runs on after a match, so the last mark in the brackets wins and a computer or user name
    // containing the same words does not mislead the search for the date.
    for (std::size_t at = 0; at + kMark.size() <= inside.size(); ++at)
        if (equalNoCase(inside.substr(at, kMark.size()), kMark)) mark = at;
    if (mark == std::string_view::npos) return std::nullopt;
    SyncCopy copy;
    // Slides along until ten characters read as a date, whatever words lie between; the bound
    // keeps inside[at + 7] and the day's digits in range.
    for (std::size_t at = mark + kMark.size(); at + 10 <= inside.size(); ++at) {
        const int year = number(inside, at, 4);
        const int month = number(inside, at + 5, 2);
        const int day = number(inside, at + 8, 2);
        if (year < 0 || month < 0 || day < 0 || inside[at + 4] != '-' || inside[at + 7] != '-') continue;
        // 17 is the date's ten characters, a blank and six digits. Without them the time is -1 and
        // the copy keeps no time, even though its date was found.
        const int time = at + 17 <= inside.size() && inside[at + 10] == ' ' ? number(inside, at + 11, 6) : -1;
        if (time >= 0) copy.time = moment(year, month, day, time / 10000, time / 100 % 100, time % 100);
        // The first date found decides, with or without a time.
        break;
    }
    return copy;
}

// OneDrive: "-" and the name of the computer whose copy it is.
std::optional<SyncCopy> computerSuffixCopy(std::string_view rest) {
    // A lone "-" names no computer, so at least one character must follow it.
    if (rest.size() < 2 || rest[0] != '-') return std::nullopt;
    for (const char c : rest.substr(1))
        if (!isNameCharacter(c)) return std::nullopt;
    return SyncCopy{};
}

} // namespace

std::string computerFilePart(std::string_view name) {
    std::string part;
    // Works on bytes: at most 63 are taken, and a character of two UTF-8 bytes becomes two
    // underscores. The result is never empty and holds only what isNameCharacter accepts.
    for (const char c : name.substr(0, 63))
        part += isNameCharacter(c) ? c : '_';
    return part.empty() ? "computer" : part;
}

std::string recoveryFileName(std::string_view computer) {
    if (computer.empty()) return "notedata.recovery";
    return "notedata-" + std::string(computer) + ".recovery";
}

std::optional<SyncCopy> syncCopyOf(std::string_view name) {
    constexpr std::string_view kExtension = ".dat";
    if (name.size() <= kExtension.size() || !equalNoCase(name.substr(name.size() - kExtension.size()), kExtension))
        return std::nullopt;
    name.remove_suffix(kExtension.size());
    for (const auto& [stem, of] : {std::pair{std::string_view("notedata"), SyncCopyOf::Notebook},
                                   std::pair{std::string_view("notepages"), SyncCopyOf::Labels}}) {
        // A name equal to the stem is the data file itself, not a copy, so something must follow
        // the stem.
        if (name.size() <= stem.size() || !equalNoCase(name.substr(0, stem.size()), stem)) continue;
        const std::string_view rest = name.substr(stem.size());
        // The three forms begin with ".", a blank and "-", so at most one can match.
        std::optional<SyncCopy> copy = syncthingCopy(rest);
        if (!copy) copy = bracketedCopy(rest);
        if (!copy) copy = computerSuffixCopy(rest);
        if (copy) copy->of = of;
        // Returned even when empty: neither stem begins the other, so the second could not match
        // any more.
        return copy;
    }
    return std::nullopt;
}

} // namespace qp
