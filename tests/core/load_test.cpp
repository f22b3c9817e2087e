// The start-up load from the two files, with a fake folder.
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "Labels.h"
#include "Load.h"
#include "Notebook.h"
#include "Records.h"
#include "TestData.h"

#include <doctest/doctest.h>

#include <functional>
using qp::FileError;
using qp::Notebook;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

// Concatenates one record per field, in order, through the program's own qp::writeQuotedLine. The
// tests use it both to build input files and to state the expected bytes, so a change in that
// writer moves both sides together; only the comparisons with stored fixtures and literal strings
// would notice it.
std::string records(const std::vector<std::string>& fields) {
    std::string out;
    for (const auto& field : fields)
        qp::writeQuotedLine(out, field);
    return out;
}

// Pages are numbered from 1. The result always has kPageCount entries, so comparing it with a
// shorter expected list fails instead of passing on a common start.
std::vector<std::string> labels(const Notebook& nb) {
    std::vector<std::string> labels;
    for (int page = 1; page <= qp::kPageCount; ++page)
        labels.push_back(nb.pageLabel(page));
    return labels;
}

// Pads a list of leading labels with the defaults of the pages that follow. With {"Work", "Home"}
// the loop starts at page 3 and runs to kPageCount. An empty string in the list counts as a given
// label and stays empty; a list that is already full comes back unchanged.
std::vector<std::string> defaultsFrom(std::vector<std::string> first) {
    for (int page = static_cast<int>(first.size()) + 1; page <= qp::kPageCount; ++page) {
        first.push_back(qp::defaultLabel(page));
    }
    return first;
}

} // namespace

TEST_CASE("an empty folder gives 20 empty pages and default labels, and creates nothing") {
    FakeFileSystem fs;
    Notebook nb;
    // Stale values in three places, so the checks below show that a load resets the notebook even
    // when there is no file to read.
    nb.currentPage = 7;
    nb.pageText(2) = "left over";
    nb.pageLabel(4) = "Old";

    CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder).empty());
    CHECK(nb.currentPage == 1);
    CHECK(nb.totalCharCount() == 0);
    CHECK(labels(nb) == defaultsFrom({}));
    // A missing label file stays missing, whereas one of 0 bytes is filled with 20 records, as the
    // label file test below shows.
    CHECK(fs.files.empty());
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("the pages come from notedata.dat and count as saved") {
    FakeFileSystem fs;
    fs.put("notedata.dat", qp::test::fixture("milk_eggs.dat"));
    Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder).empty());
    CHECK(nb.pageText(1) == "milk\r\neggs");
    CHECK_FALSE(nb.hasChanges());
    CHECK(fs.bytes("notedata.dat") == qp::test::fixture("milk_eggs.dat")); // a load never writes it

    FakeFileSystem empty;
    empty.put("notedata.dat", "");
    // The notebook is reused on purpose: page 1 still holds "milk\r\neggs" from the first load, so
    // a count of 0 proves that a file without records clears the old pages, and does so without an
    // error.
    CHECK(qp::loadNotebook(nb, empty, qp::test::cp1252(), kFolder).empty());
    CHECK(nb.totalCharCount() == 0);
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("a hidden data file is read like any other") {
    FakeFileSystem fs;
    fs.put("notedata.dat", records({"secret"}), /*hidden=*/true);
    Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder).empty());
    CHECK(nb.pageText(1) == "secret");
}

TEST_CASE("the label file is read and rewritten with exactly 20 quoted records") {
    // The third label is empty and must stay so, since defaults begin only after the last record,
    // here at page 6. The fourth keeps its outer spaces.
    std::vector<std::string> five = {"Work", "Home", "", " My notes ", "A fifteen chars"};
    std::vector<std::string> twentyFive;
    for (int i = 1; i <= 25; ++i)
        twentyFive.push_back("L" + std::to_string(i));
    struct Case {
        std::string name;
        std::string file;
        // Serves as two expectations, the labels in memory and, through records(), the rewritten
        // file, so it must list all 20.
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"5 records", records(five), defaultsFrom(five)},
        {"25 records", records(twentyFive), {twentyFive.begin(), twentyFive.begin() + 20}},
        {"0 bytes", "", defaultsFrom({})},
        {"hand-written lines", qp::test::fixture("handwritten_labels.dat"),
         defaultsFrom({"Work", "Home", "Indented", "  My notes ", "", "Trailing  ", "Tab", "x"})},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.put("notepages.dat", c.file);
        Notebook nb;
        CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder).empty());
        CHECK(qp::test::shown(labels(nb)) == qp::test::shown(c.labels));
        // Loading itself rewrites the file: 5 records grow to 20, and of 25 the last five are
        // dropped from the disk too.
        CHECK(qp::test::escaped(fs.bytes("notepages.dat")) == qp::test::escaped(records(c.labels)));
    }

    FakeFileSystem fs;
    fs.put("notepages.dat", "");
    Notebook nb;
    qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder);
    CHECK(fs.bytes("notepages.dat") == qp::test::fixture("default_labels.dat"));
    // Two quotes and a CRLF cost 4 bytes a record, 80 for 20 records, which leaves 131 bytes for
    // the label texts.
    CHECK(fs.bytes("notepages.dat").size() == 211);
}

TEST_CASE("a label file that fails is reported and the pages still load") {
    const std::string data = records({"first page", "second"});
    struct Case {
        std::string name;
        // Runs after both good files are in place, so it can block a file, replace it or make its
        // rewrite fail.
        std::function<void(FakeFileSystem&)> fault;
        FileError error;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"held open by another program",
         [](FakeFileSystem& fs) { fs.heldByOther.insert(kFolder + std::string("notepages.dat")); },
         FileError::PermissionDenied, defaultsFrom({})},
        {"a record that cannot be read",
         [](FakeFileSystem& fs) { fs.put("notepages.dat", "\"Work\"\r\n\"Home\"\r\n   "); }, FileError::InputPastEnd,
         defaultsFrom({"Work", "Home"})},
        {"the rewrite fails",
         [](FakeFileSystem& fs) { fs.failReplace[kFolder + std::string("notepages.dat")] = FileError::DiskFull; },
         FileError::DiskFull, defaultsFrom({"Work"})},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.put("notepages.dat", records({"Work"}));
        fs.put("notedata.dat", data);
        c.fault(fs);
        // Taken after the fault, because one case replaces the file. The later comparison shows
        // that a failed load leaves the label file's bytes alone, even where two labels were read.
        const std::string labelsBefore = fs.bytes("notepages.dat");
        Notebook nb;
        // Exactly one error: the label failure is not repeated for the data file, which still
        // loads.
        CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder) == std::vector<FileError>{c.error});
        CHECK(qp::test::shown(labels(nb)) == qp::test::shown(c.labels));
        CHECK(fs.bytes("notepages.dat") == labelsBefore);
        CHECK(nb.pageText(1) == "first page");
        CHECK(nb.pageText(2) == "second");
        CHECK_FALSE(nb.hasChanges());
    }
}

TEST_CASE("a data file that fails keeps the pages read before the failure") {
    FakeFileSystem fs;
    fs.put("notepages.dat", records({"Mine"}));
    // The third record is only spaces, so the read runs past the end there. Records fill pages by
    // position, which puts "three" on page 2 and leaves page 3 empty.
    fs.put("notedata.dat", "\"one\"\r\n\"three\"\r\n  ");
    Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder) == std::vector<FileError>{FileError::InputPastEnd});
    CHECK(nb.pageLabel(1) == "Mine");
    CHECK(nb.pageText(1) == "one");
    CHECK(nb.pageText(2) == "three");
    CHECK(nb.pageText(3).empty());
    CHECK_FALSE(nb.hasChanges());

    // Both files failing are reported in the order they were met.
    FakeFileSystem both;
    both.put("notepages.dat", "x");
    both.put("notedata.dat", "y");
    both.heldByOther = {kFolder + std::string("notepages.dat"), kFolder + std::string("notedata.dat")};
    CHECK(qp::loadNotebook(nb, both, qp::test::cp1252(), kFolder) ==
          std::vector<FileError>{FileError::PermissionDenied, FileError::PermissionDenied});
    // The notebook still held "one" and "three" from the load above; a data file that cannot be
    // opened clears them as well.
    CHECK(nb.totalCharCount() == 0);
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("the start-up tells whether notedata.dat would be written back as the same bytes") {
    std::vector<std::string> twenty(20);
    twenty[0] = "milk\r\neggs";
    twenty[1] = "say |hi|";
    // Inside quotes \x1A is page text; after the last record it is an end mark, and the bytes
    // behind it make a case below count as unread.
    twenty[2] = "inside \x1A quotes, and a comma";
    const std::string exact = records(twenty);
    std::vector<std::string> withNul = twenty;
    // The explicit length, 6 + 1 + 5 = 12, is needed because a string built from the bare literal
    // would stop at the NUL and hold only "before".
    withNul[4] = std::string("before\0after", 12);
    struct Case {
        std::string name;
        std::string file;
        // True does not mean that the load failed: 10 records fill their pages, yet a save writes
        // 20, so the file would not come back as the same bytes.
        bool unread;
    };
    const Case cases[] = {
        {"as the program writes it", exact, false},
        {"20 empty pages", records(std::vector<std::string>(20)), false},
        {"10 records", records({twenty.begin(), twenty.begin() + 10}), true},
        {"0 bytes", "", true},
        {"25 records", exact + records({"21", "22", "23", "24", "25"}), true},
        {"bytes after an end mark",
         exact + "\x1A"
                 "kept by hand",
         true},
        // After the mark the same records are the Unicode form, "|" as itself: written back as they are.
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + exact, false},
        {"a UTF-8 byte-order mark before code page bytes", "\xEF\xBB\xBF" + records({"caf\xE9"}), true},
        {"a UTF-16 byte-order mark", "\xFF\xFE" + exact, true},
        {"a NUL inside a page", records(withNul), true},
        {"unquoted hand-written lines", "milk\r\neggs\r\n", true},
        {"a record that cannot be read", "\"one\"\r\n  ", true},
        {"no final line break", exact.substr(0, exact.size() - 2), true},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.put("notedata.dat", c.file);
        Notebook nb;
        // The returned errors are ignored here, since some cases produce one and only the flag is
        // under test.
        qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder);
        CHECK(nb.dataFileUnread == c.unread);
    }

    // Not read at all: held by another program, or not there (whatever appears before the first
    // save was not read either).
    FakeFileSystem held;
    // The same bytes give false in the table above, so here the hold alone makes the flag true.
    held.put("notedata.dat", exact);
    held.heldByOther.insert(kFolder + std::string("notedata.dat"));
    Notebook nb;
    qp::loadNotebook(nb, held, qp::test::cp1252(), kFolder);
    CHECK(nb.dataFileUnread);
    FakeFileSystem none;
    qp::loadNotebook(nb, none, qp::test::cp1252(), kFolder);
    CHECK(nb.dataFileUnread);
}

TEST_CASE("a file that begins with the UTF-8 byte-order mark is read in the Unicode form, so the pages do not shift") {
    FakeFileSystem fs;
    // The mark puts three bytes in front of the first quote. Taken as text, they would keep the
    // first record from starting with its quote.
    fs.put("notedata.dat", "\xEF\xBB\xBF" + records({"one", "two", "three"}));
    Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder).empty());
    CHECK(nb.pageText(1) == "one");
    CHECK(nb.pageText(2) == "two");
    CHECK(nb.pageText(3) == "three");
    // Only in front of the first record: anywhere else the bytes are page text in the code page.
    fs.put("notedata.dat", records({"one", "\xEF\xBB\xBFtwo"}));
    CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder).empty());
    // In code page 1252 the bytes EF, BB and BF are three ordinary characters, so they must appear
    // in the page rather than vanish as a mark.
    CHECK(nb.pageText(2) == "ï»¿two");
}
