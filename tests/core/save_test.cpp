// The save's file steps with a fake folder: backups, retention, the data file, and the notice.
#include "Backups.h"
#include "Calendar.h"
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "FolderLayout.h"
#include "Notebook.h"
#include "Records.h"
#include "Save.h"
#include "TestData.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <set>
using qp::FileError;
using qp::FileFailure;
using qp::LocalTime;
using qp::Notebook;
using qp::SaveMode;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

// The milliseconds matter: the stamp leaves them out, but the number after rnd is drawn from the
// time of day with them.
constexpr LocalTime kNow{2025, 3, 14, 9, 5, 7, 321};
// Written out by hand rather than made with backupStamp, so the checks that look for it do not
// lean on the code under test. It must be changed together with kNow.
const std::string kNowStamp = "03-14-2025_09-05-07";

// Gives the exact name for a time and number, which lets a test put a file in the way of a save or
// make the copy to it fail.
std::string backupName(const LocalTime& t, int number) {
    return qp::backupFileName(qp::backupStamp(t), number);
}

// `count` backups a day apart, the oldest first, starting in December 2024 and running into 2025.
std::vector<std::string> dailyBackups(int count) {
    // Days run from 1 to 28 so that they exist in every month. For example, i = 0 gives
    // 12-01-2024, i = 28 gives month index 12 and so 01-01-2025, and i = 59 gives 02-04-2025. The
    // counts used here all end before kNow; a backup dated after it would not be counted by
    // retention.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const int day = i % 28 + 1;
        const int monthIndex = 11 + i / 28; // 11 is December 2024
        names.push_back(backupName({2024 + monthIndex / 12, monthIndex % 12 + 1, day, 23, 59, 58, 0}, i % 100));
    }
    return names;
}

// Goes by backupTime, the rule retention uses, so Unread_ copies and the user's own files drop
// out. Hidden files are in the list too.
std::vector<std::string> backupsIn(const FakeFileSystem& fs) {
    std::vector<std::string> names;
    for (const auto& name : fs.names()) {
        if (qp::backupTime(name)) names.push_back(name);
    }
    return names;
}

// Searches by stamp, so the caller need not know the number. It returns the first match, or an
// empty name when this second has no backup.
std::string backupMadeNow(const FakeFileSystem& fs) {
    for (const auto& name : fs.names()) {
        if (name.rfind("Prev_Data_" + kNowStamp + " rnd ", 0) == 0) return name;
    }
    return {};
}

// Only a FileFailure is caught; anything else thrown ends the test as an error. FAIL ends the test
// case too, so the return after it just gives the function a value on every path.
FileError failureOf(Notebook& nb, FakeFileSystem& fs) {
    try {
        qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    } catch (const FileFailure& failure) {
        return failure.error();
    }
    FAIL("the save did not fail");
    return FileError::PathFileAccessError;
}

} // namespace

// The stamp drops the milliseconds, 999 included, and pads its parts with zeros, while the number
// after rnd is not padded.
TEST_CASE("backup names: the stamp, the name, and which names count as backups") {
    CHECK(qp::backupStamp({2025, 3, 14, 9, 5, 7, 999}) == "03-14-2025_09-05-07");
    CHECK(qp::backupStamp({2031, 12, 1, 23, 59, 0, 0}) == "12-01-2031_23-59-00");
    CHECK(qp::backupFileName("03-14-2025_09-05-07", 42) == "Prev_Data_03-14-2025_09-05-07 rnd 42.txt");
    CHECK(qp::backupFileName("03-14-2025_09-05-07", 0) == "Prev_Data_03-14-2025_09-05-07 rnd 0.txt");

    struct Case {
        std::string name;
        // The digits are year, month, day, hour, minute, second, so comparing two numbers compares
        // two times. The names start with the month and do not sort that way.
        std::int64_t time; // 0: not a backup
    };
    // Letter case does not matter and the number may have more than two digits, which a save needs
    // once a second's hundred numbers are used up. The refused names each miss one part of the
    // form: no number, text after .txt, no space before rnd, a one-digit month, month 13 or hour
    // 24.
    const Case cases[] = {
        {"Prev_Data_03-14-2025_09-05-07 rnd 42.txt", 20250314090507},
        {"prev_data_12-31-2024_23-59-59 RND 7.TXT", 20241231235959},
        {"Prev_Data_01-01-2025_00-00-00 rnd 123.txt", 20250101000000},
        {"Prev_data_notes.txt", 0},
        {"Prev_Data_03-14-2025_09-05-07 rnd .txt", 0},
        {"Prev_Data_03-14-2025_09-05-07 rnd 4.txt.bak", 0},
        {"Prev_Data_03-14-2025_09-05-07rnd 4.txt", 0},
        {"Prev_Data_3-14-2025_09-05-07 rnd 4.txt", 0},
        {"Prev_Data_13-14-2025_09-05-07 rnd 4.txt", 0},
        {"Prev_Data_03-14-2025_24-05-07 rnd 4.txt", 0},
        {"Prev_Data_03-14-2025_09-05-07 rnd 4", 0},
        {"Prev_Data_", 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        const auto time = qp::backupTime(c.name);
        CHECK(time.value_or(0) == c.time);
    }
}

TEST_CASE("the number after rnd lies in 0..99 and follows the time of day") {
    std::set<int> seen;
    // Steps of 7 ms from 0 to 994 make 143 draws, from at most 100 numbers. More than 50 different
    // ones shows a spread without fixing the formula.
    for (int ms = 0; ms < 1000; ms += 7) {
        const int number = qp::drawBackupNumber({2025, 3, 14, 9, 5, 7, ms});
        CHECK(number >= 0);
        CHECK(number <= 99);
        seen.insert(number);
    }
    CHECK(seen.size() > 50); // saves a few milliseconds apart draw different numbers
    // The number depends on the time of day alone, not on a source of its own.
    CHECK(qp::drawBackupNumber(kNow) == qp::drawBackupNumber(kNow));
}

// With no notedata.dat there is nothing to copy, so the save must pass over the backup step
// instead of failing on the missing file.
TEST_CASE("the first save writes notedata.dat and makes no backup") {
    FakeFileSystem fs;
    Notebook nb;
    nb.pageText(1) = "milk\r\neggs";
    nb.pageText(3) = "say \"hi\"";
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    CHECK(fs.names() == std::vector<std::string>{"notedata.dat"});
    CHECK(fs.count("copy") == 0);
    CHECK(fs.count("delete") == 0);
    // Page 1 takes 14 bytes: two quotes, 4 letters, a line break of 2, 4 letters, and the 2 bytes
    // that end the record. The line break inside the page is kept as it is.
    CHECK(fs.bytes("notedata.dat").substr(0, 14) == "\"milk\r\neggs\"\r\n");
    // Page 2 is empty and takes 4 bytes, 14 to 17, so page 3 starts at 18. Its own quotes are
    // written as |, since a quote ends a record; the notebook keeps the quotes, as the next check
    // shows.
    CHECK(fs.bytes("notedata.dat").substr(18, 12) == "\"say |hi|\"\r\n");
    CHECK(nb.pageText(3) == "say \"hi\"");
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("a save backs up the previous file, then writes the pages") {
    FakeFileSystem fs;
    fs.put("notedata.dat", qp::test::fixture("milk_eggs.dat"));
    Notebook nb;
    nb.pageText(2) = "bread";
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    const std::string backup = backupMadeNow(fs);
    // The number comes from the time alone and nothing of that name was there, so the test can
    // work out the full name in advance.
    CHECK(backup == backupName(kNow, qp::drawBackupNumber(kNow)));
    CHECK(fs.bytes(backup) == qp::test::fixture("milk_eggs.dat"));
    CHECK(fs.bytes("notedata.dat") == qp::noteDataBytes(nb, qp::test::cp1252()));
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("retention keeps the 50 newest backups by the date in their names") {
    struct Case {
        int present;
        int deleted;
    };
    // The save adds its own backup before the count: 49 + 1 leaves 50 and none goes, 50 + 1 loses
    // 1, and 60 + 1 loses 11.
    for (const auto c : {Case{49, 0}, Case{50, 1}, Case{60, 11}}) {
        CAPTURE(c.present);
        FakeFileSystem fs;
        fs.put("notedata.dat", "\"old\"\r\n");
        // December and January backups: by name every January one sorts before every December one.
        const auto existing = dailyBackups(c.present);
        for (const auto& name : existing)
            fs.put(name, "b");
        // Neither this name nor the next has a stamp, so they are not backups although they begin
        // like one. The hidden file has a proper backup name from 2000 and would be the first to
        // go if retention saw it.
        fs.put("Prev_data_notes.txt", "my own file");
        fs.put("PREV_DATA_old copy.txt", "another");
        fs.put("Prev_Data_01-01-2000_00-00-00 rnd 5.txt", "a hidden backup", /*hidden=*/true);

        Notebook nb;
        qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);

        // dailyBackups lists the oldest first, so the ones that must go are simply the first
        // c.deleted names.
        std::vector<std::string> expected(existing.begin() + c.deleted, existing.end());
        expected.push_back(backupMadeNow(fs));
        expected.push_back("Prev_Data_01-01-2000_00-00-00 rnd 5.txt");
        // The names come from the folder in sorted order, while expected was put together by date.
        std::sort(expected.begin(), expected.end());
        CHECK(qp::test::shown(backupsIn(fs)) == qp::test::shown(expected));
        CHECK(fs.count("delete") == static_cast<std::size_t>(c.deleted));
        CHECK(fs.has("Prev_data_notes.txt"));
        CHECK(fs.has("PREV_DATA_old copy.txt"));
    }

    // One is to be kept, the backup of 1 February 2025. The other two are returned oldest first,
    // so January 2024 comes before January 2025 though their names differ only in the year and the
    // hour. The file without a stamp is passed over.
    CHECK(qp::backupsToDelete({"Prev_Data_02-01-2025_00-00-00 rnd 1.txt", "Prev_Data_01-31-2025_00-00-00 rnd 1.txt",
                               "Prev_Data_01-31-2024_23-00-00 rnd 1.txt", "Prev_data_notes.txt"},
                              1, kNow) == std::vector<std::string>{"Prev_Data_01-31-2024_23-00-00 rnd 1.txt",
                                                                   "Prev_Data_01-31-2025_00-00-00 rnd 1.txt"});
}

TEST_CASE("backups two computers made in one folder count together: the 50 newest of all are kept") {
    FakeFileSystem fs;
    fs.put("notedata.dat", "\"old\"\r\n");
    // Each day one backup of this computer and, in the same second, one of the laptop's, which a
    // sync program brought in: the same stamp, another number.
    std::vector<std::string> ours;
    std::vector<std::string> laptops;
    for (int day = 1; day <= 28; ++day) {
        // All 28 dates lie before kNow, so each of them counts.
        const LocalTime t{2025, 2, day, 8, 0, 0, 0};
        ours.push_back(qp::backupFileName(qp::backupStamp(t), 7));
        laptops.push_back(qp::backupFileName(qp::backupStamp(t), 42));
        fs.put(ours.back(), "ours");
        fs.put(laptops.back(), "laptop's");
    }
    Notebook nb;
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    // 56 and the new one: the 7 oldest go, whichever computer made them (within a second the name
    // decides: " rnd 42" before " rnd 7"); the rest are untouched.
    CHECK(backupsIn(fs).size() == 50);
    // Seven go in order of time: both backups of days 1, 2 and 3 make six, and the seventh is the
    // laptop's of day 4. So ours stay from day 4 on and the laptop's from day 5 on.
    for (int day = 1; day <= 28; ++day) {
        const auto i = static_cast<std::size_t>(day - 1);
        CHECK(fs.has(ours[i]) == (day > 3));
        CHECK(fs.has(laptops[i]) == (day > 4));
        if (fs.has(laptops[i])) CHECK(fs.bytes(laptops[i]) == "laptop's");
    }
}

TEST_CASE("an existing backup is never overwritten") {
    const int drawn = qp::drawBackupNumber(kNow);
    FakeFileSystem fs;
    fs.put("notedata.dat", "\"new data\"\r\n");
    fs.put(backupName(kNow, drawn), "an earlier save in the same second");
    Notebook nb;
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    CHECK(fs.bytes(backupName(kNow, drawn)) == "an earlier save in the same second");
    // The save takes the next number and wraps from 99 to 0, hence the % 100.
    CHECK(fs.bytes(backupName(kNow, (drawn + 1) % 100)) == "\"new data\"\r\n");

    // All hundred numbers of this second taken: the next free number beyond them.
    FakeFileSystem full;
    full.put("notedata.dat", "\"new data\"\r\n");
    for (int n = 0; n < 100; ++n)
        full.put(backupName(kNow, n), "taken");
    qp::savePages(nb, full, qp::test::cp1252(), kFolder, kNow);
    // This needs retention to spare the backup just made. In name order " rnd 100" comes fourth,
    // behind 0, 1 and 10, so going by the name alone would count it among the oldest of that
    // second.
    CHECK(full.bytes(backupName(kNow, 100)) == "\"new data\"\r\n");
    // (Retention then removed the surplus of that second; none of the rest was written over.)
    for (const auto& name : backupsIn(full)) {
        if (name != backupName(kNow, 100)) CHECK(full.bytes(name) == "taken");
    }
}

TEST_CASE("a save that fails before the pages are in place leaves the folder exactly as it was, however often") {
    const std::string before = qp::test::fixture("milk_eggs.dat");
    // The whole path, as failReplace and heldByOther expect it. The cases refer to it by
    // reference, so it must outlive them.
    const std::string data = kFolder + std::string("notedata.dat");
    struct Case {
        std::string name;
        std::function<void(FakeFileSystem&)> fault;
        FileError error;
    };
    const Case cases[] = {
        {"the folder may not be written to",
         [](FakeFileSystem& fs) {
             // Only the copy to this exact name fails. That works because the drawn number can be
             // repeated and none of the 50 backups has this stamp.
             fs.failCopyTo[kFolder + backupName(kNow, qp::drawBackupNumber(kNow))] = FileError::PermissionDenied;
         },
         FileError::PermissionDenied},
        {"notedata.dat is held by another program", [&](FakeFileSystem& fs) { fs.heldByOther.insert(data); },
         FileError::PermissionDenied},
        {"notedata.dat is read-only", [&](FakeFileSystem& fs) { fs.failReplace[data] = FileError::PermissionDenied; },
         FileError::PermissionDenied},
        {"the disk has room for the backup only",
         [&](FakeFileSystem& fs) { fs.failReplace[data] = FileError::DiskFull; }, FileError::DiskFull},
        {"the backup of this save cannot be removed again",
         [&](FakeFileSystem& fs) {
             fs.failReplace[data] = FileError::DiskFull;
             // The save's own backup is refused at the moment of its deletion, when its path is
             // known. The save must still report DiskFull, the failure that stopped it, and not
             // the PermissionDenied from the clean-up.
             fs.beforeDelete = [&fs](const std::string& path) {
                 if (path.find(kNowStamp) != std::string::npos) fs.failDelete[path] = FileError::PermissionDenied;
             };
         },
         FileError::DiskFull},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.put("notedata.dat", before);
        // Exactly 50, so a save that removed old backups before the pages were in place would lose
        // one and be caught. Each file holds its own name, so a swap of contents would show too.
        for (const auto& name : dailyBackups(50))
            fs.put(name, "b " + name);
        c.fault(fs);
        const bool leavesCopy = c.name == "the backup of this save cannot be removed again";
        // A copy taken after the fault is set up and before the first click, to compare the folder
        // with.
        const auto files = fs.files;
        Notebook nb;
        nb.pageText(1) = "changed";
        // Each failed click used to delete one old backup and add a copy of the same file.
        for (int click = 1; click <= 5; ++click) {
            CAPTURE(click);
            CHECK(failureOf(nb, fs) == c.error);
            CHECK(nb.hasChanges()); // nothing of this save reached notedata.dat
            // From here the left-over copy stands in the folder, and a further click would leave
            // another one, so the comparison with the untouched folder no longer fits.
            if (leavesCopy) break;
            CHECK(fs.files.size() == files.size());
            for (const auto& kept : files) {
                const std::string& path = kept.first;
                CAPTURE(path);
                // REQUIRE, because at() on the next line would throw for a missing path. With the
                // equal count above, each old path being there means that no new one is.
                REQUIRE(fs.files.count(path) == 1);
                CHECK(fs.files.at(path).bytes == kept.second.bytes);
            }
        }
        if (leavesCopy) {
            // The copy that could not be removed holds the old file; no other backup went.
            CHECK(fs.bytes(backupMadeNow(fs)) == before);
            // The one file more is that copy; all 50 old backups are still there, since retention
            // was never reached.
            CHECK(fs.files.size() == files.size() + 1);
        }
        CHECK(fs.bytes("notedata.dat") == before);
    }
}

TEST_CASE("old backups are removed only once the pages are on disk; a failure then still counts the pages saved") {
    struct Case {
        std::string name;
        std::function<void(FakeFileSystem&)> fault;
        FileError error;
    };
    const Case cases[] = {
        {"a backup disappears between the listing and its deletion",
         [](FakeFileSystem& fs) { fs.beforeDelete = [&fs](const std::string& path) { fs.files.erase(path); }; },
         FileError::FileNotFound},
        {"a backup cannot be deleted",
         [](FakeFileSystem& fs) { fs.failDelete[kFolder + dailyBackups(1)[0]] = FileError::PermissionDenied; },
         FileError::PermissionDenied},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.put("notedata.dat", "\"old\"\r\n");
        for (const auto& name : dailyBackups(50))
            fs.put(name, "b");
        c.fault(fs);
        Notebook nb;
        nb.pageText(1) = "changed";
        // The save throws although the pages are already on disk. A caller must not read the
        // failure as "not saved", and hasChanges() at the end tells the two apart.
        CHECK(failureOf(nb, fs) == c.error);
        CHECK(fs.bytes("notedata.dat") == qp::noteDataBytes(nb, qp::test::cp1252()));
        CHECK(fs.bytes(backupMadeNow(fs)) == "\"old\"\r\n");
        const auto replaced =
            std::find(fs.calls.begin(), fs.calls.end(), std::string("replace ") + kFolder + "notedata.dat");
        const auto firstDelete = std::find_if(fs.calls.begin(), fs.calls.end(),
                                              [](const std::string& call) { return call.rfind("delete ", 0) == 0; });
        // If the replace were missing, replaced would be end() and this could not hold, so it
        // proves that the write took place as well as that it came first.
        CHECK(replaced < firstDelete);
        CHECK_FALSE(nb.hasChanges());
    }
}

TEST_CASE("backups dated after the clock or on no real date are neither counted nor deleted") {
    // The clock of this save: 14 March 2025, 09:05:07. A name dated after it by any amount is left
    // alone (a clock set back for a time zone, a clock that was once wrong, files copied in).
    const std::vector<std::string> notCounted = {
        "Prev_Data_03-14-2025_09-05-08 rnd 1.txt", // a second after the clock
        "Prev_Data_03-14-2025_11-05-07 rnd 1.txt", // two hours after
        "Prev_Data_03-15-2025_09-05-08 rnd 1.txt", "Prev_Data_03-14-2026_09-05-07 rnd 1.txt",
        "Prev_Data_01-01-2099_00-00-00 rnd 1.txt",
        "Prev_Data_02-31-2024_10-00-00 rnd 1.txt", // no 31 February
        "Prev_Data_02-29-2023_10-00-00 rnd 1.txt", // 2023 is a common year
        "Prev_Data_04-31-2024_10-00-00 rnd 1.txt", "Prev_Data_02-29-1900_10-00-00 rnd 1.txt",
        "Prev_Data_13-01-2024_10-00-00 rnd 1.txt", "Prev_Data_01-01-2024_24-00-00 rnd 1.txt",
    };
    // Each name stands beside one ordinary backup with one to be kept. If the name counted there
    // would be two, and one would be listed for deletion; an empty list shows that it did not.
    for (const auto& name : notCounted) {
        CAPTURE(name);
        CHECK(qp::backupsToDelete({name, "Prev_Data_01-01-2025_00-00-00 rnd 1.txt"}, 1, kNow) ==
              std::vector<std::string>{});
    }
    CHECK_FALSE(qp::backupTime("Prev_Data_02-29-2023_10-00-00 rnd 1.txt"));
    CHECK(qp::backupTime("Prev_Data_02-29-2024_10-00-00 rnd 1.txt") == 20240229100000);
    // A century is a leap year only when 400 divides it: 2000 has a 29 February, and 1900 in the
    // list above has none.
    CHECK(qp::backupTime("Prev_Data_02-29-2000_10-00-00 rnd 1.txt") == 20000229100000);
    // Dated at the clock's own second: counted (the oldest goes).
    CHECK(qp::backupsToDelete({"Prev_Data_03-14-2025_09-05-07 rnd 1.txt", "Prev_Data_01-01-2025_00-00-00 rnd 1.txt"}, 1,
                              kNow) == std::vector<std::string>{"Prev_Data_01-01-2025_00-00-00 rnd 1.txt"});
    // The clock at the end of a year and of February of a leap year.
    CHECK(qp::backupsToDelete({"Prev_Data_12-31-2025_12-00-00 rnd 1.txt", "Prev_Data_01-01-2025_00-00-00 rnd 1.txt"}, 1,
                              {2026, 1, 1, 0, 0, 0, 0}) ==
          std::vector<std::string>{"Prev_Data_01-01-2025_00-00-00 rnd 1.txt"});
    // At 23:59:59 on 29 February the backup of 1 March 00:00:00 is one second ahead and does not
    // count, which leaves a single one and nothing to delete.
    CHECK(qp::backupsToDelete({"Prev_Data_03-01-2024_00-00-00 rnd 1.txt", "Prev_Data_01-01-2024_00-00-00 rnd 1.txt"}, 1,
                              {2024, 2, 29, 23, 59, 59, 0}) == std::vector<std::string>{});

    // A clock set back by two hours: 50 backups named one to two hours ahead, then three saves.
    // Every save's backup stays and none of the 50 goes; once the clock passes them they count.
    {
        FakeFileSystem fs;
        fs.put("notedata.dat", "\"old\"\r\n");
        std::vector<std::string> ahead;
        for (int i = 0; i < 50; ++i) {
            // From 10:06 to 10:55, all after the 09:05:07 of kNow.
            ahead.push_back(backupName({2025, 3, 14, 10, 6 + i, 0, 0}, i));
            fs.put(ahead.back(), "ahead");
        }
        Notebook nb;
        LocalTime clock = kNow;
        // The clock moves on a second for each save, so the three backups have three different
        // stamps.
        for (int save = 0; save < 3; ++save, clock = qp::nextSecond(clock)) {
            nb.pageText(1) = "save " + std::to_string(save);
            qp::savePages(nb, fs, qp::test::cp1252(), kFolder, clock);
        }
        CHECK(fs.count("delete") == 0);
        CHECK(backupsIn(fs).size() == 53);
        qp::savePages(nb, fs, qp::test::cp1252(), kFolder, {2025, 3, 14, 12, 0, 0, 0});
        const auto left = backupsIn(fs);
        CHECK(left.size() == 50);
        // At 12:00 all 50 count, with the three saves and the new backup: 54, so 4 go. The oldest
        // are the three saves from 09:05 and then ahead[0] of 10:06. Had the files ahead been
        // treated as oldest, ahead[3] would be gone as well.
        CHECK(std::count(left.begin(), left.end(), ahead[0]) == 0);
        CHECK(std::count(left.begin(), left.end(), ahead[3]) == 1);
    }

    // 50 backups dated years ahead and 2 real ones: a save keeps all of them.
    FakeFileSystem fs;
    fs.put("notedata.dat", "\"old\"\r\n");
    std::vector<std::string> future;
    for (int i = 0; i < 50; ++i) {
        // Fifty different dates: the month turns fastest and the day rises after every 12, so i =
        // 49 gives 5 February 2031.
        future.push_back(backupName({2031, 1 + i % 12, 1 + i / 12, 10, 0, 0, 0}, i));
        fs.put(future.back(), "future");
    }
    fs.put(backupName({2025, 3, 1, 8, 0, 0, 0}, 1), "real");
    fs.put(backupName({2025, 3, 2, 8, 0, 0, 0}, 2), "real");
    Notebook nb;
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    CHECK(fs.count("delete") == 0);
    // 50 ahead, 2 real ones and the new one. Only three of them count, far below the limit;
    // counting the others would have pushed out the real ones.
    CHECK(backupsIn(fs).size() == 53);
}

TEST_CASE("the first save after a start-up that did not read notedata.dat exactly keeps the file aside first") {
    // The bytes start with a UTF-8 byte order mark. The copy must keep it, so the file is copied
    // as it stands and not written anew from the pages.
    const std::string original = "\xEF\xBB\xBF\"a page the start-up could not read\"\r\n";
    const std::string unread = "Unread_" + kNowStamp + ".txt";
    FakeFileSystem fs;
    fs.put("notedata.dat", original);
    for (const auto& name : dailyBackups(50))
        fs.put(name, "b");
    Notebook nb;
    // Set by hand here to stand for a start-up that could not read the file exactly. The save
    // clears it once the copy is made and the pages are written.
    nb.dataFileUnread = true;
    nb.pageText(1) = "typed";
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    CHECK(fs.bytes(unread) == original);
    // The copy kept aside comes first, then the backup.
    const auto firstCopy = std::find_if(fs.calls.begin(), fs.calls.end(),
                                        [](const std::string& call) { return call.rfind("copy ", 0) == 0; });
    REQUIRE(firstCopy != fs.calls.end());
    CHECK(firstCopy->find(unread) != std::string::npos);
    // One copy to the Unread_ name and one to the backup name. Retention may later delete the
    // backup, but not the other, which has no backup name.
    CHECK(fs.count("copy") == 2);
    CHECK(fs.bytes(backupMadeNow(fs)) == original);
    CHECK(fs.bytes("notedata.dat") == qp::noteDataBytes(nb, qp::test::cp1252()));
    CHECK_FALSE(nb.dataFileUnread);
    // Not a backup: the retention neither counted nor removed it.
    CHECK(backupsIn(fs).size() == 50);

    // Later saves make no other copy.
    nb.pageText(1) = "typed again";
    // A minute later, so another copy would have another name and would raise the count below to
    // 2.
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, {2025, 3, 14, 9, 6, 0, 0});
    std::size_t kept = 0;
    for (const auto& name : fs.names())
        kept += name.rfind("Unread_", 0) == 0;
    CHECK(kept == 1);
    CHECK(fs.bytes(unread) == original);

    // Nothing there to keep: nothing kept, and the flag is done with.
    FakeFileSystem empty;
    Notebook fresh;
    // The flag is set but there is no file to copy. The save must neither fail nor leave the flag
    // on, or the next save would keep aside a file this program wrote itself.
    fresh.dataFileUnread = true;
    qp::savePages(fresh, empty, qp::test::cp1252(), kFolder, kNow);
    CHECK(empty.names() == std::vector<std::string>{"notedata.dat"});
    CHECK_FALSE(fresh.dataFileUnread);
}

TEST_CASE("when the file cannot be kept aside the save fails before anything else and tries again next time") {
    const std::string original = "\"unread\"\r\n";
    FakeFileSystem fs;
    fs.put("notedata.dat", original);
    // Only the copy to the Unread_ name fails; a backup could still be made. That none is there
    // afterwards shows that the save stopped at its first step.
    fs.failCopyTo[kFolder + std::string("Unread_") + kNowStamp + ".txt"] = FileError::DiskFull;
    Notebook nb;
    nb.dataFileUnread = true;
    CHECK(failureOf(nb, fs) == FileError::DiskFull);
    CHECK(fs.names() == std::vector<std::string>{"notedata.dat"});
    CHECK(fs.bytes("notedata.dat") == original);
    // The flag must outlive the failure. If it were cleared, the next save would replace the
    // unread file without keeping it aside, and only a backup that retention can delete would be
    // left.
    CHECK(nb.dataFileUnread);
    fs.failCopyTo.clear();
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, kNow);
    CHECK(fs.bytes("Unread_" + kNowStamp + ".txt") == original);
}

TEST_CASE("the notice after a save, byte for byte") {
    // The text states the number 50 itself, so it has to change together with the number of
    // backups that retention keeps.
    const std::string reminder =
        "Remember, if you ever accidently delete something and click Save, you can easily recover by going to the "
        "folder where the program is.  Open any of the last 50 saved data files. Then, copy your missing data from a "
        "previous save and paste it back into the program.";
    // The two spaces before the number and the plural, for 0 as well, are part of the expected
    // text.
    CHECK(qp::saveMessage(SaveMode::Button, 57) ==
          "Data has been saved!  This page has  57 characters.\r\n\r\n" + reminder);
    CHECK(qp::saveMessage(SaveMode::Button, 0) ==
          "Data has been saved!  This page has  0 characters.\r\n\r\n" + reminder);
    // On closing, the text is the first sentence alone: the number passed in is not used and the
    // reminder is left out.
    CHECK(qp::saveMessage(SaveMode::Close, 57) == "Data has been saved!");
}
