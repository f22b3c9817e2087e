// Another computer's Save merged into this one: the rules page by page and label by label, the
// copies kept, the notices, and what the program does with files it cannot read yet.
#include "Backups.h"
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "FolderLayout.h"
#include "Labels.h"
#include "Load.h"
#include "Merge.h"
#include "Notebook.h"
#include "OutsideChanges.h"
#include "PageHistory.h"
#include "Save.h"
#include "TestData.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

using qp::Notebook;
using qp::OutsideChanges;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

constexpr qp::LocalTime kNow{2026, 12, 19, 14, 2, 11, 0};
constexpr const char* kComputer = "DESKTOP";

std::string fileBytes(const Notebook& nb) {
    return qp::noteDataBytes(nb, qp::test::cp1252());
}

// A notebook whose page `page` holds `text` and every other page "page N".
std::unique_ptr<Notebook> pagesWith(int page, const std::string& text) {
    auto nb = std::make_unique<Notebook>();
    for (int p = 1; p <= qp::kPageCount; ++p)
        nb->pageText(p) = "page " + std::to_string(p);
    nb->pageText(page) = text;
    return nb;
}

// The same with page 1 "milk", the base of most cases below.
std::unique_ptr<Notebook> milkWith(int page, const std::string& text) {
    auto nb = pagesWith(1, "milk");
    nb->pageText(page) = text;
    return nb;
}

// A program started on `base` in a fake folder, as the start-up leaves it.
struct Program {
    FakeFileSystem fs;
    Notebook nb;
    OutsideChanges outside{kComputer};

    explicit Program(const Notebook& base) {
        fs.clock = kNow;
        fs.put("notedata.dat", fileBytes(base));
        qp::LoadedFiles seen;
        REQUIRE(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder, &seen).empty());
        outside.loaded(seen, nb);
    }
    OutsideChanges::Outcome check() { return outside.check(nb, fs, qp::test::cp1252(), kFolder, kNow); }
    // A Save through the guard against another computer's file, as the program's Save runs it;
    // gives the bytes it wrote.
    std::string save(const qp::LocalTime& when = kNow) {
        std::string bytes;
        const qp::SaveGuard guard{&outside.data(), kComputer};
        qp::savePages(nb, fs, qp::test::cp1252(), kFolder, when, bytes, guard);
        return bytes;
    }
    // The files whose names begin with `prefix`.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& name : fs.names())
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        return names;
    }
};

} // namespace

TEST_CASE("the merge of one page: base, ours, theirs -> the page, the copy kept, the notice") {
    struct Row {
        const char* base;
        const char* ours;
        const char* theirs;
        const char* result;
        bool kept; // the other computer's text kept apart and named in a notice
    };
    const Row rows[] = {
        {"milk", "milk", "milk", "milk", false},                   // nothing changed
        {"milk", "milk and eggs", "milk", "milk and eggs", false}, // changed here only
        {"milk", "milk", "bread", "bread", false},                 // changed there only: taken
        {"milk", "bread", "bread", "bread", false},                // the same change on both
        {"milk", "eggs", "bread", "eggs", true},                   // both, differently: ours stays
        {"", "", "new page", "new page", false},                   // written there on an empty page
        {"milk", "", "bread", "", true},                           // emptied here, changed there
        {"milk", "eggs", "", "eggs", true},                        // changed here, emptied there
        {"milk", "", "", "", false},                               // emptied on both
    };
    for (const Row& row : rows) {
        CAPTURE(row.base);
        CAPTURE(row.ours);
        CAPTURE(row.theirs);
        Program program(*pagesWith(3, row.base));
        program.nb.pageText(3) = row.ours;
        const auto theirs = pagesWith(3, row.theirs);
        program.fs.put("notedata.dat", fileBytes(*theirs));

        const OutsideChanges::Outcome outcome = program.check();
        CHECK(program.nb.pageText(3) == row.result);
        // The other pages were the same on both sides and stay so.
        CHECK(program.nb.pageText(4) == "page 4");
        // The disk's texts are the base now: unsaved is only what differs from them.
        CHECK(program.nb.savedText(3) == row.theirs);
        CHECK(program.nb.hasChanges() == (std::string(row.result) != row.theirs));
        const auto kept = program.named("Other_computer_");
        if (row.kept) {
            REQUIRE(kept.size() == 1);
            // named after the other file's time and this computer; the other notebook's exact bytes.
            CHECK(kept[0] == "Other_computer_12-19-2026_14-02-11 on DESKTOP.txt");
            CHECK(program.fs.bytes(kept[0]) == fileBytes(*theirs));
            CHECK(outcome.notice() ==
                  "Page 3 was changed here and on another computer.  Both versions are kept: yours stays in the "
                  "program, and the other computer's is in \"Other_computer_12-19-2026_14-02-11 on DESKTOP.txt\" "
                  "beside the program, listed in the page's history (Ctrl+H).");
        } else {
            CHECK(kept.empty());
            CHECK(outcome.notice().empty());
        }
        CHECK(outcome.merge.takenPages ==
              (std::string(row.result) != row.ours ? std::vector<int>{3} : std::vector<int>{}));
        // No temporary file is left behind.
        CHECK(program.fs.names().size() == (row.kept ? 2u : 1u));
    }
}

TEST_CASE("several pages at once: one notice names every page changed on both sides") {
    auto base = pagesWith(1, "page 1");
    Program program(*base);
    program.nb.pageText(2) = "ours 2";
    program.nb.pageText(5) = "ours 5";
    program.nb.pageText(9) = "ours 9";
    auto theirs = pagesWith(2, "theirs 2");
    theirs->pageText(5) = "theirs 5";
    theirs->pageText(7) = "theirs 7";
    theirs->pageText(9) = "ours 9";
    program.fs.put("notedata.dat", fileBytes(*theirs));
    const auto outcome = program.check();
    CHECK(outcome.merge.conflictPages == std::vector<int>{2, 5});
    CHECK(outcome.merge.takenPages == std::vector<int>{7});
    CHECK(program.nb.pageText(7) == "theirs 7");
    CHECK(outcome.notice() ==
          "Pages 2 and 5 were changed here and on another computer.  Both versions are kept: yours stay in the "
          "program, and the other computer's are in \"Other_computer_12-19-2026_14-02-11 on DESKTOP.txt\" beside the "
          "program, listed in each page's history (Ctrl+H).");
    // A second look finds nothing new: the disk's file is the base now.
    CHECK(program.check().notice().empty());
    CHECK(program.named("Other_computer_").size() == 1);
}

TEST_CASE("the program's own writes and an unchanged file are no outside change, whatever the file's time") {
    Program program(*pagesWith(1, "milk"));
    program.nb.pageText(1) = "typed";
    // The same bytes written again (a sync program bringing the file back with another time).
    program.fs.put("notedata.dat", program.fs.bytes("notedata.dat"));
    auto outcome = program.check();
    CHECK(outcome.merge.takenPages.empty());
    CHECK(program.nb.pageText(1) == "typed");
    CHECK(program.nb.savedText(1) == "milk");

    // A save's own file is the new base.
    program.outside.dataWritten(program.save());
    program.nb.pageText(1) = "typed on";
    outcome = program.check();
    CHECK(outcome.merge.takenPages.empty());
    CHECK(outcome.merge.conflictPages.empty());
    CHECK(program.nb.pageText(1) == "typed on");
}

TEST_CASE("a Save never writes over another computer's file that arrived since the last look") {
    Program program(*pagesWith(1, "milk"));
    program.nb.pageText(5) = "typed here";
    const std::string theirs = fileBytes(*milkWith(2, "from the laptop"));
    program.fs.put("notedata.dat", theirs);
    const std::size_t before = program.fs.names().size();

    CHECK_THROWS_AS(program.save(), qp::DataFileChangedOutside);
    CHECK(program.fs.bytes("notedata.dat") == theirs);
    CHECK(program.fs.names().size() == before); // the backup it made is gone again
    CHECK(program.nb.hasChanges());

    // Merged first, the Save then writes both.
    program.check();
    program.save();
    auto expected = milkWith(2, "from the laptop");
    expected->pageText(5) = "typed here";
    CHECK(program.fs.bytes("notedata.dat") == fileBytes(*expected));
    // The laptop's file is the backup of this save.
    bool backedUp = false;
    for (const auto& name : program.named("Prev_Data_"))
        backedUp = backedUp || program.fs.bytes(name) == theirs;
    CHECK(backedUp);

    // A file that is gone is no one's to keep: the save writes it anew.
    program.fs.files.erase(std::string(kFolder) + "notedata.dat");
    program.check();
    program.nb.pageText(6) = "more";
    program.save();
    CHECK(program.fs.has("notedata.dat"));
}

TEST_CASE("an outside file that cannot be read exactly is read again once it stops changing, then kept aside") {
    Program program(*pagesWith(1, "milk"));
    program.nb.pageText(4) = "typed";
    const std::string whole = fileBytes(*milkWith(2, "from the laptop"));

    SUBCASE("half-written, then whole: merged, nothing kept aside") {
        program.fs.put("notedata.dat", whole.substr(0, whole.size() / 2));
        auto outcome = program.check();
        CHECK(outcome.again);
        CHECK(outcome.notice().empty());
        program.fs.put("notedata.dat", whole);
        outcome = program.check();
        CHECK_FALSE(outcome.again);
        CHECK(program.nb.pageText(2) == "from the laptop");
        CHECK(program.named("Unread_").empty());
    }
    SUBCASE("a file cut anywhere, in either form, is never taken; whole, it is") {
        // What a read meets while a writer is still at it: every length short of the whole file.
        for (const std::string& text : {std::string("from the laptop"), std::string("\xD1\x81 \"laptop\" | 2")}) {
            const std::string bytes = fileBytes(*milkWith(2, text));
            CAPTURE(text);
            CHECK((bytes.rfind("\xEF\xBB\xBF", 0) == 0) == (text[0] != 'f')); // today's form, then the Unicode form
            for (std::size_t length = 0; length < bytes.size(); ++length) {
                CAPTURE(length);
                program.fs.put("notedata.dat", bytes.substr(0, length));
                const auto outcome = program.check();
                REQUIRE(outcome.again);
                REQUIRE(program.nb.pageText(2) == "page 2");
                REQUIRE(outcome.notice().empty());
            }
            program.fs.put("notedata.dat", bytes);
            CHECK_FALSE(program.check().again);
            CHECK(program.nb.pageText(2) == text);
            CHECK(program.nb.pageText(4) == "typed");
            CHECK(program.named("Unread_").empty());
            // The next one starts from this base.
            program.nb.pageText(2) = "page 2";
            program.nb.markSaved(2, "page 2");
            program.outside.dataWritten(fileBytes(*milkWith(2, "page 2")));
        }
    }
    SUBCASE("another program's bytes that stay: kept under an Unread_ name, pages left as they are") {
        const std::string odd = "not a notebook at all\r\n";
        program.fs.put("notedata.dat", odd);
        // Three looks find it so, and it may still be growing; a change starts the count again.
        for (int look = 0; look < 3; ++look)
            CHECK(program.check().again);
        program.fs.put("notedata.dat", odd + "more");
        for (int look = 0; look < 3; ++look)
            CHECK(program.check().again);
        program.fs.put("notedata.dat", odd);
        for (int look = 0; look < 3; ++look)
            CHECK(program.check().again);
        CHECK(program.named("Unread_").empty());
        const auto outcome = program.check();
        CHECK_FALSE(outcome.again);
        REQUIRE(program.named("Unread_") == std::vector<std::string>{"Unread_12-19-2026_14-02-11 on DESKTOP.txt"});
        CHECK(program.fs.bytes("Unread_12-19-2026_14-02-11 on DESKTOP.txt") == odd);
        CHECK(outcome.notice() ==
              "\"notedata.dat\" was changed outside the program, but it cannot be read exactly, so nothing of it "
              "was merged.  It was kept as it is under \"Unread_12-19-2026_14-02-11 on DESKTOP.txt\"; your pages "
              "stay as they are, and the next Save writes them.");
        CHECK(program.nb.pageText(1) == "milk");
        CHECK(program.nb.pageText(4) == "typed");
        // Told once; the next Save may replace it, its bytes being safe.
        CHECK(program.check().notice().empty());
        const std::string written = program.save();
        CHECK(program.fs.bytes("notedata.dat") == written);
    }
    SUBCASE("a file the sync program holds is looked at again") {
        program.fs.put("notedata.dat", whole);
        program.fs.heldByOther.insert(std::string(kFolder) + "notedata.dat");
        CHECK(program.check().again);
        CHECK(program.nb.pageText(2) == "page 2");
        program.fs.heldByOther.clear();
        CHECK_FALSE(program.check().again);
        CHECK(program.nb.pageText(2) == "from the laptop");
    }
    SUBCASE("a file that vanishes leaves the pages in memory") {
        program.fs.files.erase(std::string(kFolder) + "notedata.dat");
        const auto outcome = program.check();
        CHECK(outcome.notice().empty());
        CHECK(program.nb.pageText(1) == "milk");
        CHECK(program.nb.pageText(4) == "typed");
    }
}

TEST_CASE("when the other computer's pages cannot be kept, nothing is merged and Save does not write over them") {
    Program program(*pagesWith(1, "milk"));
    program.nb.pageText(1) = "eggs";
    const std::string theirs = fileBytes(*pagesWith(1, "bread"));
    program.fs.put("notedata.dat", theirs);
    program.fs.failReplace[std::string(kFolder) + "Other_computer_writing on DESKTOP.tmp"] = qp::FileError::DiskFull;
    const auto outcome = program.check();
    CHECK(outcome.notice() ==
          "Page 1 was changed here and on another computer, but the other computer's version could not be kept "
          "beside the program (Disk full), so nothing of it was merged yet, and Save does not write over it.");
    CHECK(program.nb.pageText(1) == "eggs");
    CHECK_THROWS_AS(program.save(), qp::DataFileChangedOutside);
    CHECK(program.fs.bytes("notedata.dat") == theirs);
}

TEST_CASE("labels merge label by label; a label changed on both sides keeps ours and is named") {
    Program program(*pagesWith(1, "milk"));
    qp::LabelList base;
    for (int page = 1; page <= qp::kPageCount; ++page)
        base[static_cast<std::size_t>(page - 1)] = qp::defaultLabel(page);

    // Another computer's labels arrive while nothing was changed here: taken.
    qp::LabelList theirs = base;
    theirs[1] = "Work";
    program.fs.put("notepages.dat", qp::labelFileBytes(theirs, qp::test::cp1252()));
    auto outcome = program.check();
    CHECK(outcome.labelsChanged());
    CHECK(program.nb.pageLabel(2) == "Work");

    // Then labels edited here while another change arrived: label 3 both, label 4 there only.
    qp::LabelList edited = theirs;
    edited[2] = "Mine";
    edited[5] = "Only here";
    qp::LabelList later = theirs;
    later[2] = "Theirs";
    later[3] = "Home";
    program.fs.put("notepages.dat", qp::labelFileBytes(later, qp::test::cp1252()));
    const qp::MergeResult merged = program.outside.writeLabels(edited, program.fs, qp::test::cp1252(), kFolder);
    CHECK(edited[2] == "Mine");
    CHECK(edited[3] == "Home");
    CHECK(edited[5] == "Only here");
    CHECK(program.fs.bytes("notepages.dat") == qp::labelFileBytes(edited, qp::test::cp1252()));
    CHECK(qp::mergeNotice(merged, {}) == "The label of page 3 was changed here and on another computer: yours is "
                                         "kept (the other computer's: page 3 \"Theirs\").");
    // What it wrote is its own: no outside change.
    for (int page = 1; page <= qp::kPageCount; ++page)
        program.nb.pageLabel(page) = edited[static_cast<std::size_t>(page - 1)];
    CHECK_FALSE(program.check().labelsChanged());
}

TEST_CASE("conflict copies of sync programs: found, told of once, listed in the history, never touched") {
    Program program(*pagesWith(1, "milk"));
    const std::string copy = fileBytes(*milkWith(3, "the laptop's page 3"));
    program.fs.put("notedata.sync-conflict-20261219-140211-ABCDEF7.dat", copy);
    program.fs.put("notedata (1).dat", fileBytes(*pagesWith(1, "milk"))); // the same pages: nothing to tell
    qp::LabelList labels;
    for (int page = 1; page <= qp::kPageCount; ++page)
        labels[static_cast<std::size_t>(page - 1)] = qp::defaultLabel(page);
    labels[4] = "Trips";
    program.fs.put("notepages (Anna's conflicted copy 2026-12-18).dat", qp::labelFileBytes(labels, qp::test::cp1252()));
    const auto before = program.fs.files;

    const auto outcome = program.check();
    CHECK(outcome.notice() ==
          "A sync program kept other copies of the notebook: \"notedata.sync-conflict-20261219-140211-ABCDEF7.dat\" "
          "holds other texts of page 3; \"notepages (Anna's conflicted copy 2026-12-18).dat\" holds other labels of "
          "page 5.  Each page's history (Ctrl+H) lists them; the program never changes or deletes these files.");
    CHECK(program.check().notice().empty());
    CHECK(program.fs.files.size() == before.size());
    for (const auto& [path, entry] : before)
        CHECK(program.fs.files.at(path).bytes == entry.bytes);

    const qp::PageHistory history = qp::readPageHistory(program.fs, qp::test::cp1252(), kFolder, 3, "page 3");
    REQUIRE_FALSE(history.versions.empty());
    CHECK(history.versions[0].kind == qp::VersionKind::SyncCopy);
    CHECK(history.versions[0].text == "the laptop's page 3");
    CHECK(qp::historyRowText(history.versions[0]) == "12-19-2026 14:02:11   copy from a sync program   19 characters");
}

TEST_CASE("the other computer's kept pages are rows of their own in the page's history") {
    Program program(*pagesWith(1, "milk"));
    program.nb.pageText(1) = "eggs";
    program.fs.put("notedata.dat", fileBytes(*pagesWith(1, "bread")));
    program.check();
    // Once this computer's pages are saved, the other computer's page 1 is only in the kept file.
    program.save({2026, 12, 19, 14, 5, 0, 0});
    const qp::PageHistory history = qp::readPageHistory(program.fs, qp::test::cp1252(), kFolder, 1, "eggs");
    // The save's backup holds the same page; the kept file is still a row of its own kind.
    REQUIRE(history.versions.size() == 2);
    CHECK(qp::historyRowText(history.versions[0]) == "12-19-2026 14:05:00   backup   5 characters");
    CHECK(history.versions[1].kind == qp::VersionKind::OtherComputer);
    CHECK(qp::historyRowText(history.versions[1]) == "12-19-2026 14:02:11   another computer   5 characters");
}

TEST_CASE("the names of sync programs' conflict copies, and of each computer's own files") {
    struct Row {
        const char* name;
        bool copy;
        bool labels;
        std::int64_t time; // 0: none in the name
    };
    const Row rows[] = {
        {"notedata.sync-conflict-20261219-140211-ABCDEF7.dat", true, false, 20261219140211},
        {"NOTEDATA.SYNC-CONFLICT-20261219-140211-ABCDEF7.DAT", true, false, 20261219140211},
        {"notepages.sync-conflict-20261219-140211-ABCDEF7.dat", true, true, 20261219140211},
        {"notedata.sync-conflict-20260231-140211-ABCDEF7.dat", true, false, 0}, // no such day: the file's time
        {"notedata (Anna's conflicted copy 2026-12-18).dat", true, false, 0},
        {"notedata (conflicted copy 2026-12-18 093015).dat", true, false, 20261218093015},
        {"notedata-LAPTOP.dat", true, false, 0},
        {"notedata (1).dat", true, false, 0},
        {"notepages (2).dat", true, true, 0},
        {"notedata.dat", false, false, 0},
        {"notedata.dat.new", false, false, 0},
        {"notedata-LAPTOP.recovery", false, false, 0},
        {"notedata (notes).dat", false, false, 0},
        {"notedata.sync-conflict-2026.dat", false, false, 0},
        {"notedatax.dat", false, false, 0},
        {"notepages.dat", false, false, 0},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        const auto copy = qp::syncCopyOf(row.name);
        REQUIRE(copy.has_value() == row.copy);
        if (!copy) continue;
        CHECK((copy->of == qp::SyncCopyOf::Labels) == row.labels);
        CHECK(copy->time.value_or(0) == row.time);
    }
    CHECK(qp::computerFilePart("DESKTOP-4F2A") == "DESKTOP-4F2A");
    CHECK(qp::computerFilePart("Anna's PC") == "Anna_s_PC");
    CHECK(qp::computerFilePart("") == "computer");
    CHECK(qp::recoveryFileName("DESKTOP") == "notedata-DESKTOP.recovery");
    CHECK(qp::recoveryFileName("") == "notedata.recovery");
    CHECK(qp::keptAsideTime("Unsaved_12-18-2026_20-41-07 on DESKTOP.txt", "Unsaved_") == 20261218204107);
    CHECK(qp::keptAsideTime("Unsaved_12-18-2026_20-41-07.txt", "Unsaved_") == 20261218204107);
    CHECK_FALSE(qp::keptAsideTime("Unsaved_12-18-2026_20-41-07 on .txt", "Unsaved_"));
}
