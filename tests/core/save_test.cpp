// The save's file steps with a fake folder: backups, retention, the data file, and the notice.
#include "DataFile.h"
#include "FakeFileSystem.h"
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

constexpr LocalTime kNow{2025, 3, 14, 9, 5, 7, 321};
const std::string kNowStamp = "03-14-2025_09-05-07";

std::string Backup(const LocalTime& t, int number) {
    return qp::backupFileName(qp::backupStamp(t), number);
}

// `count` backups a day apart, the oldest first, starting in December 2024 and running into 2025.
std::vector<std::string> DailyBackups(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const int day = i % 28 + 1;
        const int monthIndex = 11 + i / 28; // 11 is December 2024
        names.push_back(Backup({2024 + monthIndex / 12, monthIndex % 12 + 1, day, 23, 59, 58, 0}, i % 100));
    }
    return names;
}

std::vector<std::string> BackupsIn(const FakeFileSystem& fs) {
    std::vector<std::string> names;
    for (const auto& name : fs.Names()) {
        if (qp::backupTime(name)) names.push_back(name);
    }
    return names;
}

std::string BackupMadeNow(const FakeFileSystem& fs) {
    for (const auto& name : fs.Names()) {
        if (name.rfind("Prev_Data_" + kNowStamp + " rnd ", 0) == 0) return name;
    }
    return {};
}

FileError FailureOf(Notebook& nb, FakeFileSystem& fs, SaveMode mode = SaveMode::Button) {
    try {
        qp::savePages(nb, fs, kFolder, kNow, mode);
    } catch (const FileFailure& failure) {
        return failure.error();
    }
    FAIL("the save did not fail");
    return FileError::PathFileAccessError;
}

} // namespace

TEST_CASE("backup names: the stamp, the name, and which names count as backups") {
    CHECK(qp::backupStamp({2025, 3, 14, 9, 5, 7, 999}) == "03-14-2025_09-05-07");
    CHECK(qp::backupStamp({2031, 12, 1, 23, 59, 0, 0}) == "12-01-2031_23-59-00");
    CHECK(qp::backupFileName("03-14-2025_09-05-07", 42) == "Prev_Data_03-14-2025_09-05-07 rnd 42.txt");
    CHECK(qp::backupFileName("03-14-2025_09-05-07", 0) == "Prev_Data_03-14-2025_09-05-07 rnd 0.txt");

    struct Case {
        std::string name;
        std::int64_t time; // 0: not a backup
    };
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

TEST_CASE("the first save writes notedata.dat and makes no backup") {
    FakeFileSystem fs;
    Notebook nb;
    nb.pageText(1) = "milk\r\neggs";
    nb.pageText(3) = "say \"hi\"";
    qp::savePages(nb, fs, kFolder, kNow, SaveMode::Button);
    CHECK(fs.Names() == std::vector<std::string>{"notedata.dat"});
    CHECK(fs.Count("copy") == 0);
    CHECK(fs.Count("delete") == 0);
    CHECK(fs.Bytes("notedata.dat").substr(0, 14) == "\"milk\r\neggs\"\r\n");
    CHECK(fs.Bytes("notedata.dat").substr(18, 12) == "\"say |hi|\"\r\n");
    CHECK(nb.pageText(3) == "say \"hi\"");
    CHECK(nb.savedCharCount == 18);
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("a save backs up the previous file, then writes the pages") {
    FakeFileSystem fs;
    fs.Put("notedata.dat", qp::test::Fixture("milk_eggs.dat"));
    Notebook nb;
    nb.pageText(2) = "bread";
    nb.savedCharCount = 77;
    qp::savePages(nb, fs, kFolder, kNow, SaveMode::Close);
    const std::string backup = BackupMadeNow(fs);
    CHECK(backup == Backup(kNow, qp::drawBackupNumber(kNow)));
    CHECK(fs.Bytes(backup) == qp::test::Fixture("milk_eggs.dat"));
    CHECK(fs.Bytes("notedata.dat") == qp::noteDataBytes(nb));
    CHECK(nb.savedCharCount == 77); // the save at close leaves the count alone
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("retention keeps the 50 newest backups by the date in their names") {
    struct Case {
        int present;
        int deleted;
    };
    for (const auto c : {Case{49, 0}, Case{50, 1}, Case{60, 11}}) {
        CAPTURE(c.present);
        FakeFileSystem fs;
        fs.Put("notedata.dat", "\"old\"\r\n");
        // December and January backups: by name every January one sorts before every December one.
        const auto existing = DailyBackups(c.present);
        for (const auto& name : existing)
            fs.Put(name, "b");
        fs.Put("Prev_data_notes.txt", "my own file");
        fs.Put("PREV_DATA_old copy.txt", "another");
        fs.Put("Prev_Data_01-01-2000_00-00-00 rnd 5.txt", "a hidden backup", /*hidden=*/true);

        Notebook nb;
        qp::savePages(nb, fs, kFolder, kNow, SaveMode::Button);

        std::vector<std::string> expected(existing.begin() + c.deleted, existing.end());
        expected.push_back(BackupMadeNow(fs));
        expected.push_back("Prev_Data_01-01-2000_00-00-00 rnd 5.txt");
        std::sort(expected.begin(), expected.end());
        CHECK(qp::test::Shown(BackupsIn(fs)) == qp::test::Shown(expected));
        CHECK(fs.Count("delete") == static_cast<std::size_t>(c.deleted));
        CHECK(fs.Has("Prev_data_notes.txt"));
        CHECK(fs.Has("PREV_DATA_old copy.txt"));
    }

    CHECK(qp::backupsToDelete({"Prev_Data_02-01-2025_00-00-00 rnd 1.txt", "Prev_Data_01-31-2025_00-00-00 rnd 1.txt",
                               "Prev_Data_01-31-2024_23-00-00 rnd 1.txt", "Prev_data_notes.txt"},
                              1) == std::vector<std::string>{"Prev_Data_01-31-2024_23-00-00 rnd 1.txt",
                                                             "Prev_Data_01-31-2025_00-00-00 rnd 1.txt"});
}

TEST_CASE("an existing backup is never overwritten") {
    const int drawn = qp::drawBackupNumber(kNow);
    FakeFileSystem fs;
    fs.Put("notedata.dat", "\"new data\"\r\n");
    fs.Put(Backup(kNow, drawn), "an earlier save in the same second");
    Notebook nb;
    qp::savePages(nb, fs, kFolder, kNow, SaveMode::Button);
    CHECK(fs.Bytes(Backup(kNow, drawn)) == "an earlier save in the same second");
    CHECK(fs.Bytes(Backup(kNow, (drawn + 1) % 100)) == "\"new data\"\r\n");

    // All hundred numbers of this second taken: the next free number beyond them.
    FakeFileSystem full;
    full.Put("notedata.dat", "\"new data\"\r\n");
    for (int n = 0; n < 100; ++n)
        full.Put(Backup(kNow, n), "taken");
    qp::savePages(nb, full, kFolder, kNow, SaveMode::Button);
    CHECK(full.Bytes(Backup(kNow, 100)) == "\"new data\"\r\n");
    // (Retention then removed the surplus of that second; none of the rest was written over.)
    for (const auto& name : BackupsIn(full)) {
        if (name != Backup(kNow, 100)) CHECK(full.Bytes(name) == "taken");
    }
}

TEST_CASE("a failing step ends the save and leaves notedata.dat as it was") {
    const std::string before = qp::test::Fixture("milk_eggs.dat");
    const std::string data = kFolder + std::string("notedata.dat");
    struct Case {
        std::string name;
        std::function<void(FakeFileSystem&)> fault;
        FileError error;
        bool backupMade;
    };
    const Case cases[] = {
        {"the folder may not be written to",
         [](FakeFileSystem& fs) {
             fs.failCopyTo[kFolder + Backup(kNow, qp::drawBackupNumber(kNow))] = FileError::PermissionDenied;
         },
         FileError::PermissionDenied, false},
        {"notedata.dat is held by another program", [&](FakeFileSystem& fs) { fs.heldByOther.insert(data); },
         FileError::PermissionDenied, false},
        {"a backup disappears between the listing and its deletion",
         [](FakeFileSystem& fs) { fs.beforeDelete = [&fs](const std::string& path) { fs.files.erase(path); }; },
         FileError::FileNotFound, true},
        {"a backup cannot be deleted",
         [](FakeFileSystem& fs) { fs.failDelete[kFolder + DailyBackups(1)[0]] = FileError::PermissionDenied; },
         FileError::PermissionDenied, true},
        {"the disk is full when the pages are written",
         [&](FakeFileSystem& fs) { fs.failReplace[data] = FileError::DiskFull; }, FileError::DiskFull, true},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.Put("notedata.dat", before);
        for (const auto& name : DailyBackups(50))
            fs.Put(name, "b");
        c.fault(fs);
        Notebook nb;
        nb.pageText(1) = "changed";
        nb.savedCharCount = 55;
        CHECK(FailureOf(nb, fs) == c.error);
        CHECK(fs.Bytes("notedata.dat") == before);
        CHECK(!BackupMadeNow(fs).empty() == c.backupMade);
        CHECK(nb.savedCharCount == 0); // nothing of this save reached notedata.dat
        CHECK(nb.hasChanges());
    }
}

TEST_CASE("the notice after a save, byte for byte") {
    const std::string reminder =
        "Remember, if you ever accidently delete something and click Save, you can easily recover by going to the "
        "folder where the program is.  Open any of the last 50 saved data files. Then, copy your missing data from a "
        "previous save and paste it back into the program.";
    CHECK(qp::saveMessage(SaveMode::Button, 57) ==
          "Data has been saved!  This page has  57 characters.\r\n\r\n" + reminder);
    CHECK(qp::saveMessage(SaveMode::Button, 0) ==
          "Data has been saved!  This page has  0 characters.\r\n\r\n" + reminder);
    CHECK(qp::saveMessage(SaveMode::Close, 57) == "Data has been saved!");
}
