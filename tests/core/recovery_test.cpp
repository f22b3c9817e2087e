// The recovery file with a fake folder: its bytes, removal, what start-up finds in it, restoring
// it and keeping it aside; it never touches the data file or the backups.
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "Notebook.h"
#include "Recovery.h"
#include "Save.h"

#include <doctest/doctest.h>

using qp::FileError;
using qp::FileFailure;
using qp::Notebook;
using qp::RecoveryState;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

const std::string kRecoveryPath = std::string(kFolder) + "notedata.recovery";

Notebook Pages(const std::string& page3) {
    Notebook nb;
    nb.pageText(1) = "first";
    nb.pageText(3) = page3;
    nb.markSaved();
    return nb;
}

} // namespace

TEST_CASE("the recovery file is written by the safe replace and removed, and touches nothing else") {
    FakeFileSystem fs;
    fs.Put("notedata.dat", "saved");
    Notebook pages = Pages("say \"hi\"");
    qp::writeRecovery(qp::noteDataBytes(pages, qp::test::Cp1252()), fs, kFolder);
    CHECK(fs.Bytes("notedata.recovery") == qp::noteDataBytes(pages, qp::test::Cp1252()));
    CHECK(fs.calls == std::vector<std::string>{"replace " + kRecoveryPath});
    CHECK(fs.Bytes("notedata.dat") == "saved");

    qp::removeRecovery(fs, kFolder);
    CHECK(fs.Names() == std::vector<std::string>{"notedata.dat"});
    qp::removeRecovery(fs, kFolder); // already gone: no failure

    fs.failReplace[kRecoveryPath] = FileError::DiskFull;
    CHECK_THROWS_AS(qp::writeRecovery("x", fs, kFolder), FileFailure);
    fs.Put("notedata.recovery", "x");
    fs.failDelete[kRecoveryPath] = FileError::PermissionDenied;
    CHECK_THROWS_AS(qp::removeRecovery(fs, kFolder), FileFailure);
}

TEST_CASE("start-up finds the recovery file absent, the same as loaded, different or unreadable") {
    const Notebook loaded = Pages("milk");
    struct Case {
        const char* name;
        std::function<void(FakeFileSystem&)> arrange;
        RecoveryState state;
        FileError error;
    };
    const Case cases[] = {
        {"absent", [](FakeFileSystem&) {}, RecoveryState::Absent, FileError::FileNotFound},
        {"same pages",
         [&](FakeFileSystem& fs) { fs.Put("notedata.recovery", qp::noteDataBytes(loaded, qp::test::Cp1252())); },
         RecoveryState::SameAsLoaded, FileError::PathFileAccessError},
        {"page 3 typed on",
         [](FakeFileSystem& fs) { fs.Put("notedata.recovery", qp::noteDataBytes(Pages("milk!"), qp::test::Cp1252())); },
         RecoveryState::Differs, FileError::PathFileAccessError},
        {"held by another program",
         [](FakeFileSystem& fs) {
             fs.Put("notedata.recovery", "\"x\"\r\n");
             fs.heldByOther.insert(kRecoveryPath);
         },
         RecoveryState::Unreadable, FileError::PermissionDenied},
        {"a record that cannot be read", [](FakeFileSystem& fs) { fs.Put("notedata.recovery", "\"a\"\r\n   "); },
         RecoveryState::Unreadable, FileError::InputPastEnd},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        c.arrange(fs);
        const auto before = fs.files;
        const qp::RecoveryFound found = qp::findRecovery(loaded, fs, qp::test::Cp1252(), kFolder);
        CHECK(found.state == c.state);
        if (c.state == RecoveryState::Absent || c.state == RecoveryState::Unreadable) CHECK(found.error == c.error);
        if (c.state == RecoveryState::Differs) CHECK(found.pages[2] == "milk!");
        CHECK(fs.files.size() == before.size()); // finding changes nothing
    }
}

TEST_CASE("restored pages show page 1 and count as unsaved until a save") {
    FakeFileSystem fs;
    Notebook nb = Pages("milk");
    nb.markSaved(); // as loaded
    nb.currentPage = 5;
    fs.Put("notedata.recovery", qp::noteDataBytes(Pages("milk and eggs"), qp::test::Cp1252()));
    qp::RecoveryFound found = qp::findRecovery(nb, fs, qp::test::Cp1252(), kFolder);
    REQUIRE(found.state == RecoveryState::Differs);
    qp::restoreRecovery(nb, found);
    CHECK(nb.pageText(3) == "milk and eggs");
    CHECK(nb.pageText(1) == "first");
    CHECK(nb.currentPage == 1);
    CHECK(nb.hasChanges());
    CHECK(fs.Has("notedata.recovery")); // it stays until the pages are saved
}

TEST_CASE("a recovery file not restored is renamed to an Unsaved_ file that is never overwritten") {
    FakeFileSystem fs;
    const std::string typed = qp::noteDataBytes(Pages("typed"), qp::test::Cp1252());
    fs.Put("notedata.recovery", typed);
    fs.Put("Unsaved_12-18-2026_20-41-07.txt", "kept before");
    CHECK(qp::keepRecoveryAside(fs, kFolder, {2026, 12, 18, 20, 41, 7, 0}) == "Unsaved_12-18-2026_20-41-08.txt");
    CHECK(fs.Bytes("Unsaved_12-18-2026_20-41-08.txt") == typed);
    CHECK(fs.Bytes("Unsaved_12-18-2026_20-41-07.txt") == "kept before");
    CHECK_FALSE(fs.Has("notedata.recovery"));
    // Not of the backup form: retention neither counts nor deletes it.
    CHECK_FALSE(qp::backupTime("Unsaved_12-18-2026_20-41-08.txt"));
    CHECK_FALSE(qp::backupTime("notedata.recovery"));
}
