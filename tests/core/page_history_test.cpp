// The history of one page: which files it reads, how their versions are ordered and folded, what
// it leaves out, and the rows it shows.
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "Notebook.h"
#include "PageHistory.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>
#include <vector>

using qp::PageHistory;
using qp::VersionKind;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

// A notebook file whose page 2 holds `page2`; page 1 holds `page1`.
std::string notebookWith(const std::string& page2, const std::string& page1 = "first page") {
    qp::Notebook nb;
    nb.pageText(1) = page1;
    nb.pageText(2) = page2;
    return qp::noteDataBytes(nb, qp::test::cp1252());
}

std::vector<std::string> texts(const PageHistory& history) {
    std::vector<std::string> texts;
    for (const auto& version : history.versions)
        texts.push_back(version.text);
    return texts;
}

} // namespace

TEST_CASE("the history lists the page's versions newest first, neighbours with the same text made one") {
    FakeFileSystem fs;
    // Listed out of order on purpose: the dates in the names decide, months first in the names
    // but years first in the order.
    fs.put("Prev_Data_01-05-2027_08-00-00 rnd 3.txt", notebookWith("newest, before now"));
    fs.put("Prev_Data_12-30-2026_10-00-00 rnd 9.txt", notebookWith("older", "page 1 differs here"));
    fs.put("Prev_Data_12-31-2026_10-00-00 rnd 1.txt", notebookWith("older"));
    fs.put("Unsaved_12-31-2026_11-30-00.txt", notebookWith("typed, never saved"));
    fs.put("Unread_12-29-2026_09-15-00.txt", notebookWith("kept \"aside\""));
    fs.put("Prev_Data_12-28-2026_09-15-00 rnd 5.txt", notebookWith("oldest"));
    // The text of now, in the last save and the newest files: no version of its own.
    fs.put("notedata.dat", notebookWith("as it is now"));
    fs.put("Prev_Data_01-06-2027_08-00-00 rnd 4.txt", notebookWith("as it is now"));
    fs.put("Prev_Data_01-06-2027_09-00-00 rnd 7.txt", notebookWith("as it is now"));

    const PageHistory history = qp::readPageHistory(fs, qp::test::cp1252(), kFolder, 2, "as it is now");
    CHECK(texts(history) ==
          std::vector<std::string>{"newest, before now", "typed, never saved", "older", "kept \"aside\"", "oldest"});
    REQUIRE(history.versions.size() == 5);
    // The group of two backups holding "older" shows the newer one's date.
    CHECK(qp::historyRowText(history.versions[2]) == "12-31-2026 10:00:00   backup   5 characters");
    CHECK(history.versions[1].kind == VersionKind::Unsaved);
    CHECK(history.versions[3].kind == VersionKind::Unread);
    CHECK(history.leftOut == 0);
    // Reading the history writes, renames and deletes nothing.
    CHECK(fs.count("replace") + fs.count("copy") + fs.count("move") + fs.count("delete") == 0);
}

TEST_CASE("the last save comes first, undated, when the page has changed since") {
    FakeFileSystem fs;
    fs.put("notedata.dat", notebookWith("as saved"));
    fs.put("Prev_Data_12-01-2026_10-00-00 rnd 1.txt", notebookWith("as saved")); // the same: one row
    fs.put("Prev_Data_11-30-2026_10-00-00 rnd 2.txt", notebookWith("before"));
    const PageHistory history = qp::readPageHistory(fs, qp::test::cp1252(), kFolder, 2, "typed since");
    CHECK(texts(history) == std::vector<std::string>{"as saved", "before"});
    REQUIRE(!history.versions.empty());
    CHECK(qp::historyRowText(history.versions[0]) == "last save   the page as saved   8 characters");
}

TEST_CASE("files that cannot be read or are not a notebook are left out and counted") {
    FakeFileSystem fs;
    fs.put("Prev_Data_12-01-2026_10-00-00 rnd 1.txt", notebookWith("a good version"));
    const std::string held = std::string(kFolder) + "Prev_Data_12-02-2026_10-00-00 rnd 2.txt";
    fs.put("Prev_Data_12-02-2026_10-00-00 rnd 2.txt", notebookWith("held by another program"));
    fs.heldByOther.insert(held);
    fs.put("Prev_Data_12-03-2026_10-00-00 rnd 3.txt", "milk\r\neggs\r\nbread\r\n"); // a shopping list
    fs.put("Prev_Data_12-04-2026_10-00-00 rnd 4.txt", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
    // Today's form with a byte-order mark in front: the é in code page 1252 is no UTF-8.
    fs.put("Unread_12-05-2026_10-00-00.txt", "\xEF\xBB\xBF" + notebookWith("café edited elsewhere"));
    fs.put("Unsaved_12-06-2026_10-00-00.txt", notebookWith("cut short").substr(0, 20));
    fs.put("notedata.dat", "\"written by hand\"\r\n");
    // Named like no version at all: not looked at, not counted.
    fs.put("Prev_data notes.txt", notebookWith("a note"));
    fs.put("Prev_Data_02-30-2026_10-00-00 rnd 1.txt", notebookWith("on no calendar"));
    fs.put("Unsaved_12-06-2026_10-00-00.txt.bak", notebookWith("a copy"));

    const PageHistory history = qp::readPageHistory(fs, qp::test::cp1252(), kFolder, 2, "now");
    CHECK(texts(history) == std::vector<std::string>{"a good version"});
    CHECK(history.leftOut == 6);
    CHECK(fs.count("read") == 7);
}

TEST_CASE("a page beyond the records a file holds reads as empty") {
    FakeFileSystem fs;
    fs.put("Prev_Data_12-01-2026_10-00-00 rnd 1.txt", notebookWith("two"));
    const PageHistory history = qp::readPageHistory(fs, qp::test::cp1252(), kFolder, 20, "now on page 20");
    CHECK(texts(history) == std::vector<std::string>{""});
    CHECK(qp::historyRowText(history.versions[0]) == "12-01-2026 10:00:00   backup   0 characters");
}

TEST_CASE("a folder that cannot be listed fails the history") {
    FakeFileSystem fs;
    CHECK_THROWS_AS(qp::readPageHistory(fs, qp::test::cp1252(), "C:\\Gone\\", 1, ""), qp::FileFailure);
}

TEST_CASE("the rows tell the date, the kind and the length with thousands separated") {
    struct Case {
        qp::PageVersion version;
        const char* row;
    };
    const Case cases[] = {
        {{20261219140211, VersionKind::Backup, std::string(1204, 'x')},
         "12-19-2026 14:02:11   backup   1,204 characters"},
        {{20270101000000, VersionKind::Unread, "a"}, "01-01-2027 00:00:00   kept unread copy   1 character"},
        {{19990228235959, VersionKind::Unsaved, std::string(64000, 'x')},
         "02-28-1999 23:59:59   unsaved notes   64,000 characters"},
        {{20261219140211, VersionKind::Backup, std::string(1234567, 'x')},
         "12-19-2026 14:02:11   backup   1,234,567 characters"},
    };
    for (const Case& c : cases)
        CHECK(qp::historyRowText(c.version) == c.row);
    CHECK(qp::currentRowText("") == "now   the page as it is   0 characters");
    CHECK(qp::currentRowText(std::string(999, 'x')) == "now   the page as it is   999 characters");
    CHECK(qp::currentRowText("\u041F\u0440\u0438 \U0001F600") == "now   the page as it is   6 characters");
    CHECK(qp::leftOutRowText(1) == "1 file left out: it could not be read or is not a notebook");
    CHECK(qp::leftOutRowText(3) == "3 files left out: they could not be read or are not a notebook");
}

TEST_CASE("several readers at once give the history that one gives") {
    FakeFileSystem fs;
    // 40 backups a minute apart whose page 3 changes every third file, with unreadable ones among them.
    for (int i = 0; i < 40; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Prev_Data_12-01-2026_10-%02d-00 rnd %d.txt", i, i);
        qp::Notebook nb;
        nb.pageText(3) = "version " + std::to_string(i / 3);
        fs.put(name, i % 7 == 6 ? std::string("not a notebook") : qp::noteDataBytes(nb, qp::test::cp1252()));
        if (i % 11 == 10) fs.failRead[std::string(kFolder) + name] = qp::FileError::DiskMediaError;
    }
    const PageHistory one = qp::readPageHistory(fs, qp::test::cp1252(), kFolder, 3, "now");
    for (unsigned readers : {2u, 4u, 64u}) {
        CAPTURE(readers);
        const PageHistory many = qp::readPageHistory(fs, qp::test::cp1252(), kFolder, 3, "now", readers);
        CHECK(texts(many) == texts(one));
        CHECK(many.leftOut == one.leftOut);
    }
    CHECK(one.versions.size() == 14);
    CHECK(one.leftOut == 8);
}
