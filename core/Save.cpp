// The save's file steps and the backup names and retention.
#include "Save.h"

#include "Constants.h"
#include "DataFile.h"
#include "FileError.h"
#include "FileSystem.h"
#include "KeepAside.h"
#include "Notebook.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace qp {

namespace {

constexpr std::string_view kListPrefix = "Prev_data";
constexpr std::string_view kRndPart = " rnd ";
constexpr std::string_view kExtension = ".txt";
constexpr std::string_view kReminder =
    "Remember, if you ever accidently delete something and click Save, you can easily recover by going to the folder "
    "where the program is.  Open any of the last 50 saved data files. Then, copy your missing data from a previous "
    "save and paste it back into the program.";

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

// Reads `count` decimal digits at `pos` and advances; nothing when a byte is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t& pos, std::size_t count) {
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

bool Literal(std::string_view text, std::size_t& pos, std::string_view expected) {
    if (!StartsWithNoCase(text.substr(std::min(pos, text.size())), expected)) return false;
    pos += expected.size();
    return true;
}

// Copies "notedata.dat" to the first free backup name, starting at the drawn number; an existing
// backup is never overwritten. Returns the name.
std::string MakeBackup(FileSystem& fs, const std::string& dataPath, const std::string& programFolder,
                       const std::string& stamp, int drawn) {
    constexpr int kTries = 100000;
    for (int i = 0; i < kTries; ++i) {
        // The drawn number first, then the others of 0..99 in turn, then numbers beyond 99 (only
        // when all hundred were taken within one second).
        const int number = i < 100 ? (drawn + i) % 100 : i;
        std::string name = backupFileName(stamp, number);
        if (fs.CopyToNew(dataPath, programFolder + name)) return name;
    }
    throw FileFailure(FileError::PathFileAccessError);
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

namespace {

struct Stamp {
    int year, month, day, hour, minute, second;
};

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Seconds since 1 March of year 0 of the proleptic Gregorian calendar: a count in which one day is
// always 86400, so "a day after the clock" needs no calendar rules of its own.
std::int64_t SecondsOf(const Stamp& t) {
    const int year = t.month <= 2 ? t.year - 1 : t.year;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t days = std::int64_t{era} * 146097 + dayOfEra;
    return ((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
}

// "MM-DD-YYYY_HH-MM-SS" at `pos`, a real calendar date; advances past it.
std::optional<Stamp> ParseStamp(std::string_view name, std::size_t& pos) {
    const auto month = Digits(name, pos, 2);
    if (!month || !Literal(name, pos, "-")) return std::nullopt;
    const auto day = Digits(name, pos, 2);
    if (!day || !Literal(name, pos, "-")) return std::nullopt;
    const auto year = Digits(name, pos, 4);
    if (!year || !Literal(name, pos, "_")) return std::nullopt;
    const auto hour = Digits(name, pos, 2);
    if (!hour || !Literal(name, pos, "-")) return std::nullopt;
    const auto minute = Digits(name, pos, 2);
    if (!minute || !Literal(name, pos, "-")) return std::nullopt;
    const auto second = Digits(name, pos, 2);
    if (!second) return std::nullopt;
    // A name no save could have made (02-31, 02-29 of a common year) is not a backup either.
    if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    return Stamp{*year, *month, *day, *hour, *minute, *second};
}

std::optional<Stamp> ParseBackupName(std::string_view name) {
    std::size_t pos = 0;
    if (!Literal(name, pos, kBackupPrefix)) return std::nullopt;
    const auto stamp = ParseStamp(name, pos);
    if (!stamp || !Literal(name, pos, kRndPart)) return std::nullopt;
    std::size_t numberDigits = 0;
    while (pos + numberDigits < name.size() && name[pos + numberDigits] >= '0' && name[pos + numberDigits] <= '9') {
        ++numberDigits;
    }
    if (numberDigits == 0 || numberDigits > 9) return std::nullopt;
    pos += numberDigits;
    if (!Literal(name, pos, kExtension) || pos != name.size()) return std::nullopt;
    return stamp;
}

std::int64_t KeyOf(const Stamp& t) {
    std::int64_t key = t.year;
    for (const int part : {t.month, t.day, t.hour, t.minute, t.second})
        key = key * 100 + part;
    return key;
}

// Removes the backup this save made unless the save got as far as replacing "notedata.dat": the
// old file is then still in place, byte for byte, and the copy would only crowd out older ones.
class BackupOfThisSave {
public:
    BackupOfThisSave(FileSystem& fs, std::string path) : m_fs(fs), m_path(std::move(path)) {}
    BackupOfThisSave(const BackupOfThisSave&) = delete;
    BackupOfThisSave& operator=(const BackupOfThisSave&) = delete;
    ~BackupOfThisSave() {
        if (m_path.empty()) return;
        try {
            m_fs.Delete(m_path);
        } catch (...) {
            // The save's own failure is the one to report; a copy left over loses nothing.
        }
    }
    void Keep() { m_path.clear(); }

private:
    FileSystem& m_fs;
    std::string m_path;
};

} // namespace

std::optional<std::int64_t> backupTime(std::string_view name) {
    const auto stamp = ParseBackupName(name);
    if (!stamp) return std::nullopt;
    return KeyOf(*stamp);
}

std::optional<std::int64_t> keptAsideTime(std::string_view name, std::string_view prefix) {
    std::size_t pos = 0;
    if (!Literal(name, pos, prefix)) return std::nullopt;
    const auto stamp = ParseStamp(name, pos);
    if (!stamp || !Literal(name, pos, kExtension) || pos != name.size()) return std::nullopt;
    return KeyOf(*stamp);
}

std::vector<std::string> backupsToDelete(const std::vector<std::string>& names, std::size_t keep,
                                         const LocalTime& now) {
    constexpr std::int64_t kDay = 24 * 60 * 60;
    const std::int64_t latest = SecondsOf({now.year, now.month, now.day, now.hour, now.minute, now.second}) + kDay;
    struct Backup {
        std::int64_t time;
        std::string name;
    };
    std::vector<Backup> backups;
    for (const auto& name : names) {
        const auto stamp = ParseBackupName(name);
        if (stamp && SecondsOf(*stamp) <= latest) backups.push_back({KeyOf(*stamp), name});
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

void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time, std::string& buffer) {
    const std::string dataPath = programFolder + kDataFileName;
    const std::string stamp = backupStamp(time);

    const bool dataExists = fs.FileExists(dataPath);
    if (nb.dataFileUnread) {
        // Kept apart from the backups: never counted, never deleted by their retention.
        if (dataExists) keepAside(fs, dataPath, programFolder, kUnreadPrefix, time, KeepAsideMode::Copy);
        nb.dataFileUnread = false;
    }

    std::string made;
    if (dataExists) made = MakeBackup(fs, dataPath, programFolder, stamp, drawBackupNumber(time));
    BackupOfThisSave backup(fs, made.empty() ? std::string() : programFolder + made);

    noteDataBytes(nb, cp, buffer);
    fs.ReplaceWhole(dataPath, buffer);
    backup.Keep();
    // The file is replaced in one step, so the pages count as saved only once it has been.
    nb.markSaved();

    // Old backups go only now that the new pages are on disk. The backup just made holds the
    // latest notes before them: it is kept whatever the others' names say (several saves within
    // one second, a clock set back).
    std::vector<std::string> listed = fs.ListFiles(programFolder, kListPrefix);
    std::size_t keep = BACKUP_KEEP;
    if (!made.empty()) {
        const auto before = listed.size();
        listed.erase(std::remove(listed.begin(), listed.end(), made), listed.end());
        if (listed.size() < before) --keep;
    }
    for (const auto& name : backupsToDelete(listed, keep, time))
        fs.Delete(programFolder + name);
}

void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time) {
    std::string buffer;
    savePages(nb, fs, cp, programFolder, time, buffer);
}

std::string saveMessage(SaveMode mode, std::size_t currentPageLength) {
    if (mode == SaveMode::Close) return "Data has been saved!";
    // The number is written with a blank in front, after the blank that ends the first piece.
    return "Data has been saved!  This page has  " + std::to_string(currentPageLength) + " characters.\r\n\r\n" +
           std::string(kReminder);
}

} // namespace qp
