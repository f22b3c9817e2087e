// The recovery file with a fake folder: its bytes, removal, what start-up finds in it, restoring
// it and keeping it aside; it never touches the data file or the backups.
#include "Backups.h"
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "FolderLayout.h"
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

// The fake takes whole paths in failReplace, failDelete, heldByOther and in its list of calls, but
// bare names in put, bytes and has. This constant is for the first group.
const std::string kRecoveryPath = std::string(kFolder) + "notedata.recovery";

// Page 1 is the same in each notebook made here, so two of them differ in page 3 alone. markSaved
// clears the unsaved state, so a later hasChanges() can only come from what the test did
// afterwards.
Notebook pages(const std::string& page3) {
    Notebook nb;
    nb.pageText(1) = "first";
    nb.pageText(3) = page3;
    nb.markSaved();
    return nb;
}

} // namespace

// The data file holds plain "saved" bytes, so a write or a removal that strayed to it would show.
// The failures at the end must reach the caller as FileFailure and not be swallowed.
TEST_CASE("the recovery file is written by the safe replace and removed, and touches nothing else") {
    FakeFileSystem fs;
    fs.put("notedata.dat", "saved");
    Notebook nb = pages("say \"hi\"");
    qp::writeRecovery(qp::noteDataBytes(nb, qp::test::cp1252()), fs, kFolder);
    CHECK(fs.bytes("notedata.recovery") == qp::noteDataBytes(nb, qp::test::cp1252()));
    // The whole list is compared, not searched: one replace and nothing else, so the write made no
    // copy and no deletion on its way.
    CHECK(fs.calls == std::vector<std::string>{"replace " + kRecoveryPath});
    CHECK(fs.bytes("notedata.dat") == "saved");

    qp::removeRecovery(fs, kFolder);
    CHECK(fs.names() == std::vector<std::string>{"notedata.dat"});
    qp::removeRecovery(fs, kFolder); // already gone: no failure

    // The file was removed above, so this write starts with no recovery file there. The error is
    // set for this one path.
    fs.failReplace[kRecoveryPath] = FileError::DiskFull;
    CHECK_THROWS_AS(qp::writeRecovery("x", fs, kFolder), FileFailure);
    // The file is put back first, because removing a missing one is no failure, as the second
    // removal above shows, and the refused deletion would then never be reached.
    fs.put("notedata.recovery", "x");
    fs.failDelete[kRecoveryPath] = FileError::PermissionDenied;
    CHECK_THROWS_AS(qp::removeRecovery(fs, kFolder), FileFailure);
}

TEST_CASE("start-up offers a recovery file only when it was read whole and exactly and written after notedata.dat") {
    // The two notebooks differ in page 3 only, "milk" against "milk!", so an offered file must
    // name page 3 and no other page.
    const Notebook loaded = pages("milk");
    const std::string typed = qp::noteDataBytes(pages("milk!"), qp::test::cp1252());
    struct Case {
        const char* name;
        // Runs after the loop has put notedata.dat, so a file put here counts as the later write
        // unless the case puts notedata.dat again.
        std::function<void(FakeFileSystem&)> arrange; // notedata.dat is there, written first
        RecoveryState state;
        FileError error;
    };
    // The inner lambda holds its own copy of the bytes. A reference to the parameter would dangle,
    // since the parameter ends when the outer lambda returns and the inner one is called later, in
    // the loop.
    const auto recovery = [](std::string bytes) {
        return [bytes](FakeFileSystem& fs) { fs.put("notedata.recovery", bytes); };
    };
    // An error of {} is a filler: the loop compares the error for Absent and Unreadable only. The
    // file cut short keeps 12 bytes, the 9 of page 1's record and 3 of the 4 of page 2's, so it
    // ends between a carriage return and its line feed.
    const Case cases[] = {
        {"absent", [](FakeFileSystem&) {}, RecoveryState::Absent, FileError::FileNotFound},
        {"the pages just loaded",
         recovery(qp::noteDataBytes(loaded, qp::test::cp1252())),
         RecoveryState::SameAsLoaded,
         {}},
        {"page 3 typed on", recovery(typed), RecoveryState::Offered, {}},
        {"page 3 typed on, and no notedata.dat",
         [&](FakeFileSystem& fs) {
             // files is keyed by the whole path. With no data file there is no write time to be
             // older than, so the pages typed on are offered.
             fs.files.erase(std::string(kFolder) + "notedata.dat");
             fs.put("notedata.recovery", typed);
         },
         RecoveryState::Offered,
         {}},
        {"written before notedata.dat",
         [&](FakeFileSystem& fs) {
             // The order of these two puts is the case itself: notedata.dat is written again after
             // the recovery file. The pages still differ, so only the write times can lead to
             // Older.
             fs.put("notedata.recovery", typed);
             fs.put("notedata.dat", qp::noteDataBytes(loaded, qp::test::cp1252()));
         },
         RecoveryState::Older,
         {}},
        {"cut short", recovery(typed.substr(0, 12)), RecoveryState::NotWhole, {}},
        {"empty", recovery(""), RecoveryState::NotWhole, {}},
        {"NUL bytes", recovery(std::string(200, '\0')), RecoveryState::NotWhole, {}},
        {"text without quotes", recovery("milk\r\neggs\r\nbread, butter\r\n"), RecoveryState::NotWhole, {}},
        {"a 21st record", recovery(typed + "\"more\"\r\n"), RecoveryState::NotWhole, {}},
        {"a record that cannot be read", recovery("\"a\"\r\n   "), RecoveryState::NotWhole, {}},
        {"held by another program",
         [&](FakeFileSystem& fs) {
             // The bytes are whole and newer, yet they cannot be read. That must be told apart
             // from Absent and from NotWhole, and the reason is passed on.
             fs.put("notedata.recovery", typed);
             fs.heldByOther.insert(kRecoveryPath);
         },
         RecoveryState::Unreadable, FileError::PermissionDenied},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.put("notedata.dat", qp::noteDataBytes(loaded, qp::test::cp1252()));
        c.arrange(fs);
        // Counted after arrange, because the cases add or erase files themselves.
        const auto before = fs.files.size();
        const qp::RecoveryFound found = qp::findRecovery(loaded, fs, qp::test::cp1252(), kFolder);
        CHECK(found.state == c.state);
        if (c.state == RecoveryState::Absent || c.state == RecoveryState::Unreadable) CHECK(found.error == c.error);
        // pages counts from 0 and changedPages from 1, so page 3 is pages[2] in one and 3 in the
        // other. In the other states both stay empty, so a caller finds no half-read text to
        // restore.
        if (c.state == RecoveryState::Offered) {
            CHECK(found.pages[2] == "milk!");
            CHECK(found.changedPages == std::vector<int>{3});
        } else {
            CHECK(found.pages[2].empty());
            CHECK(found.changedPages.empty());
        }
        CHECK(fs.files.size() == before); // finding changes nothing
    }
}

// Each round types on other pages and reads the question back, which covers one page, two joined
// by "and", and three with a comma before the "and".
TEST_CASE("the question names the pages that differ and the recovery file's last write") {
    FakeFileSystem fs;
    fs.put("notedata.dat", qp::noteDataBytes(pages("milk"), qp::test::cp1252()));
    const std::string first = "Notes typed after the last Save were found (the program did not close normally).  "
                              "Restore them?\r\n\r\n";
    struct Case {
        std::vector<int> pages;
        const char* named;
    };
    for (const Case& c : {Case{{3}, "Page 3"}, Case{{3, 6}, "Pages 3 and 6"}, Case{{1, 2, 20}, "Pages 1, 2 and 20"}}) {
        Notebook typed = pages("milk");
        // Text is appended, so pages that are empty in the loaded notebook, such as 6 and 20,
        // differ as well.
        for (int page : c.pages)
            typed.pageText(page) += " typed";
        // The clock is set before put, which stamps the file with it. At 09:05:59.999 the question
        // must still say 09:05: seconds are dropped, not rounded up to 09:06.
        fs.clock = {2026, 12, 19, 9, 5, 59, 999};
        fs.put("notedata.recovery", qp::noteDataBytes(typed, qp::test::cp1252()));
        const qp::RecoveryFound found = qp::findRecovery(pages("milk"), fs, qp::test::cp1252(), kFolder);
        REQUIRE(found.state == RecoveryState::Offered);
        CHECK(qp::recoveryQuestion(found) == first + c.named + ", last typed 12-19-2026 at 09:05.");
    }
}

TEST_CASE("restored pages show page 1, count as unsaved, and their first save keeps notedata.dat as an Unread_ copy") {
    FakeFileSystem fs;
    const std::string saved = qp::noteDataBytes(pages("milk"), qp::test::cp1252());
    fs.put("notedata.dat", saved);
    Notebook nb = pages("milk"); // as loaded
    // Away from page 1, so the later check for page 1 proves that restoring moves there.
    nb.currentPage = 5;
    fs.put("notedata.recovery", qp::noteDataBytes(pages("milk and eggs"), qp::test::cp1252()));
    qp::RecoveryFound found = qp::findRecovery(nb, fs, qp::test::cp1252(), kFolder);
    REQUIRE(found.state == RecoveryState::Offered);
    // The notebook was marked saved when it was made, so hasChanges() below is true only because
    // restoring sets it. Without that the restored text could be taken for text already in
    // notedata.dat.
    qp::restoreRecovery(nb, found);
    CHECK(nb.pageText(3) == "milk and eggs");
    CHECK(nb.pageText(1) == "first");
    CHECK(nb.currentPage == 1);
    CHECK(nb.hasChanges());
    CHECK(fs.has("notedata.recovery")); // it stays until the pages are saved

    // The file on disk still holds "milk" when this save replaces it with "milk and eggs". The
    // Unread_ copy, stamped with the time passed in, keeps the bytes from before the restore.
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, {2026, 12, 19, 14, 3, 0, 0});
    CHECK(fs.bytes("Unread_12-19-2026_14-03-00.txt") == saved);
    CHECK(fs.bytes("notedata.dat") == qp::noteDataBytes(pages("milk and eggs"), qp::test::cp1252()));
    // Only the first save: the next one makes a backup alone.
    nb.pageText(2) = "later";
    // One minute later, so a second copy would bear the stamp 14-04-00. The name asked for below
    // is the one it would have.
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, {2026, 12, 19, 14, 4, 0, 0});
    CHECK_FALSE(fs.has("Unread_12-19-2026_14-04-00.txt"));
}

TEST_CASE("the texts about a recovery file that is not offered or cannot be kept name the files and the reason") {
    // The state chooses the reason in the first sentence; the new name and the advice are the same
    // for both states. The texts are compared whole, double spaces between sentences included.
    CHECK(qp::recoveryKeptAsideNotice(RecoveryState::Older, "Unsaved_12-19-2026_14-02-07.txt") ==
          "The recovery file \"notedata.recovery\" is older than \"notedata.dat\", so it was not offered for "
          "restoring.  It was renamed to \"Unsaved_12-19-2026_14-02-07.txt\"; open it in any text editor to copy "
          "text from it.");
    CHECK(qp::recoveryKeptAsideNotice(RecoveryState::NotWhole, "Unsaved_12-19-2026_14-02-07.txt") ==
          "The recovery file \"notedata.recovery\" could not be read whole, so it was not offered for restoring.  It "
          "was renamed to \"Unsaved_12-19-2026_14-02-07.txt\"; open it in any text editor to copy text from it.");
    CHECK(qp::recoveryFailureText(qp::RecoveryStep::Read, FileError::PermissionDenied) ==
          "The recovery file \"notedata.recovery\" could not be read: Permission denied.  It is left as it is, and "
          "until the program starts again notes you have not saved are lost if it does not close normally.");
    CHECK(
        qp::recoveryFailureText(qp::RecoveryStep::Write, FileError::DiskFull) ==
        "The recovery file \"notedata.recovery\" could not be written: Disk full.  Until this is put right, notes you "
        "have not saved are lost if the program does not close normally.");
    // Only the start is compared here: the step, the reason and the two spaces before the advice
    // that follows.
    CHECK(qp::recoveryFailureText(qp::RecoveryStep::Remove, FileError::PermissionDenied)
              .starts_with("The recovery file \"notedata.recovery\" could not be removed: Permission denied.  "));
}

TEST_CASE("a recovery file not restored is renamed to an Unsaved_ file that is never overwritten") {
    FakeFileSystem fs;
    const std::string typed = qp::noteDataBytes(pages("typed"), qp::test::cp1252());
    fs.put("notedata.recovery", typed);
    fs.put("Unsaved_12-18-2026_20-41-07.txt", "kept before");
    // The name for second 07 is taken, so the next second, 08, is used and the earlier file keeps
    // its text.
    CHECK(qp::keepRecoveryAside(fs, kFolder, {2026, 12, 18, 20, 41, 7, 0}) == "Unsaved_12-18-2026_20-41-08.txt");
    CHECK(fs.bytes("Unsaved_12-18-2026_20-41-08.txt") == typed);
    CHECK(fs.bytes("Unsaved_12-18-2026_20-41-07.txt") == "kept before");
    CHECK_FALSE(fs.has("notedata.recovery"));
    // Not of the backup form: retention neither counts nor deletes it.
    CHECK_FALSE(qp::backupTime("Unsaved_12-18-2026_20-41-08.txt"));
    // The recovery file under its usual name must not look like a backup either, or retention
    // could delete notes that were never saved.
    CHECK_FALSE(qp::backupTime("notedata.recovery"));
}

TEST_CASE("each computer's recovery file is found, kept aside and named as its own; the texts name it") {
    FakeFileSystem fs;
    Notebook loaded = pages("saved");
    fs.put("notedata.dat", qp::noteDataBytes(loaded, qp::test::cp1252()));
    // The laptop's file is newer than notedata.dat and its page 3 differs, so it would be offered
    // if the search went by anything but the exact file name.
    fs.put("notedata-LAPTOP.recovery", qp::noteDataBytes(pages("typed on the laptop"), qp::test::cp1252()));
    // Another computer's file is not this one's: none of its own is there.
    CHECK(qp::findRecovery(loaded, fs, qp::test::cp1252(), kFolder, "notedata-DESKTOP.recovery").state ==
          RecoveryState::Absent);
    fs.put("notedata-DESKTOP.recovery", qp::noteDataBytes(pages("typed here"), qp::test::cp1252()));
    const auto found = qp::findRecovery(loaded, fs, qp::test::cp1252(), kFolder, "notedata-DESKTOP.recovery");
    REQUIRE(found.state == RecoveryState::Offered);
    CHECK(found.pages[2] == "typed here");
    // Two computers keeping their files aside in the same second never take the same name.
    const std::string name =
        qp::keepRecoveryAside(fs, kFolder, {2026, 12, 18, 20, 41, 7, 0}, "notedata-DESKTOP.recovery", "DESKTOP");
    // The computer's name is part of the file name, so both files can keep second 07. Without it
    // the second call would have to move on to 08, as in the test above.
    CHECK(name == "Unsaved_12-18-2026_20-41-07 on DESKTOP.txt");
    CHECK(qp::keepRecoveryAside(fs, kFolder, {2026, 12, 18, 20, 41, 7, 0}, "notedata-LAPTOP.recovery", "LAPTOP") ==
          "Unsaved_12-18-2026_20-41-07 on LAPTOP.txt");
    CHECK(qp::recoveryKeptAsideNotice(RecoveryState::Older, name, "notedata-DESKTOP.recovery") ==
          "The recovery file \"notedata-DESKTOP.recovery\" is older than \"notedata.dat\", so it was not offered for "
          "restoring.  It was renamed to \"Unsaved_12-18-2026_20-41-07 on DESKTOP.txt\"; open it in any text editor to "
          "copy text from it.");
    // rfind with position 0 can match at the very start only, so this tests the beginning of the
    // text and leaves the rest open.
    CHECK(qp::recoveryFailureText(qp::RecoveryStep::Write, FileError::DiskFull, "notedata-DESKTOP.recovery")
              .rfind("The recovery file \"notedata-DESKTOP.recovery\" could not be written: Disk full.", 0) == 0);
}
