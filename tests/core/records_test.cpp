// The record format of the data files: byte-exact writing, and reading by the field rules.
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FileError.h"
#include "Notebook.h"
#include "Records.h"
#include "TestData.h"
#include "TextForm.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using qp::FileError;
using qp::FileFailure;
using qp::Notebook;
using qp::RecordReader;

namespace {

// The fields a reader yields until its end test holds, at most `limit`.
std::vector<std::string> fields(const std::string& bytes, std::size_t limit = 100) {
    RecordReader reader(bytes);
    std::vector<std::string> fields;
    // The limit ends the loop even if a reader stopped advancing, so such a failure shows up as
    // wrong fields and not as a hang. Input that ends in blanks alone makes readField throw out of
    // this helper.
    while (!reader.atEnd() && fields.size() < limit)
        fields.push_back(reader.readField());
    return fields;
}

Notebook withPages(const std::vector<std::string>& pages) {
    Notebook nb;
    // Page numbers start at 1 and the vector at 0. Pages beyond the given ones stay empty, so an
    // empty list gives a new notebook.
    for (std::size_t i = 0; i < pages.size(); ++i)
        nb.pageText(static_cast<int>(i) + 1) = pages[i];
    return nb;
}

// Records of empty pages as the file holds them: two quotes and CR LF, 4 bytes each.
std::string empties(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\"\"\r\n";
    return out;
}

} // namespace

TEST_CASE("note data files are written byte for byte and read back to the same pages") {
    struct Case {
        std::string name;
        std::vector<std::string> pages;
        std::string fixture;
    };
    const std::vector<std::string> specials = {"say \"hi\"",
                                               "   leading blanks",
                                               "abc\r\n",
                                               "a,b, c,",
                                               "tab\there\t",
                                               "in\x1Aside",
                                               [] {
                                                   // Every byte 0x80..0xFF as the code page reads it.
                                                   std::string high;
                                                   // The counter is an int because an unsigned char
                                                   // could never exceed 0xFF, and the loop would not
                                                   // end.
                                                   for (int b = 0x80; b <= 0xFF; ++b)
                                                       high += static_cast<char>(b);
                                                   bool allMapped = true;
                                                   return qp::decodeCodePage(qp::test::cp1252(), high, allMapped);
                                               }(),
                                               "two\r\n\r\nbreaks  "};
    const Case cases[] = {
        {"milk and eggs", {"milk\r\neggs"}, "milk_eggs.dat"},
        {"empty notebook", {}, "empty_notebook.dat"},
        {"quotes, blanks, line breaks, commas, tabs, 0x1A and high bytes", specials, "specials.dat"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        const Notebook nb = withPages(c.pages);
        // The same fixture serves both ways: as the bytes that writing must produce and as the
        // input for reading, so an error made alike in writer and reader cannot cancel out.
        const std::string expected = qp::test::fixture(c.fixture);
        CHECK(qp::noteDataBytes(nb, qp::test::cp1252()) == expected);

        Notebook back;
        qp::readNoteData(expected, qp::test::cp1252(), back);
        // All pages are compared, so those the case did not fill must come back empty.
        for (int page = 1; page <= qp::kPageCount; ++page)
            CHECK(back.pageText(page) == nb.pageText(page));
    }
    // Page 1 takes 14 bytes (10 of text, 2 quotes, CR LF) and the 19 empty pages 4 each: 14 + 76 =
    // 90. An empty notebook is 20 * 4 = 80.
    CHECK(qp::test::fixture("milk_eggs.dat").size() == 90);
    CHECK(qp::test::fixture("empty_notebook.dat").size() == 80);
}

TEST_CASE("a double quote is stored as a bar and a bar in today's form reads back as a double quote") {
    Notebook nb = withPages({"say \"hi\"", "x"});
    const std::string bytes = qp::noteDataBytes(nb, qp::test::cp1252());
    // The first record is 12 bytes: 8 of text, the 2 enclosing quotes and CR LF. The bars keep a
    // quote in the text from ending the field.
    CHECK(bytes.substr(0, 12) == "\"say |hi|\"\r\n");
    CHECK(nb.pageText(1) == "say \"hi\""); // the notebook keeps its double quotes

    Notebook back;
    qp::readNoteData(bytes, qp::test::cp1252(), back);
    CHECK(back.pageText(1) == "say \"hi\"");
    // Reads into a notebook that already holds text: page 1 is replaced, not appended to.
    qp::readNoteData("\"a|b\"\r\n", qp::test::cp1252(), back);
    CHECK(back.pageText(1) == "a\"b");
}

TEST_CASE("the field reader's rules, as hand-edited files meet them") {
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> fields;
    };
    // The rule for a CR shows in "a" CR LF LF "b": the CR takes the first LF, the second starts an
    // unquoted field and is dropped there, and the quotes around b are then kept as text. Literals
    // with 0x1A are split because a hex escape takes all hex digits that follow, so a "b" or "d"
    // right after it would become part of the escape.
    const Case cases[] = {
        {"unquoted fields end at a comma", "abc,def", {"abc", "def"}},
        {"blanks before an unquoted field are skipped, trailing ones kept",
         "   Indented  \r\nnext",
         {"Indented  ", "next"}},
        {"LF and TAB are dropped from an unquoted field", "a\tb\nc\r\nd", {"abc", "d"}},
        {"double quotes inside an unquoted field are kept", "ab\"c\"d\r\n", {"ab\"c\"d"}},
        {"an empty line is an empty field", "\r\n\r\nx", {"", "", "x"}},
        {"a missing final CR LF still reads", "\"one\"\r\n\"two\"", {"one", "two"}},
        {"data ending inside quotes give the bytes up to the end",
         "\"one\"\r\n\"unfinished\r\nline",
         {"one", "unfinished\r\nline"}},
        {"after a closing quote blanks, tabs and LFs are skipped, then a comma", "\"a\" \t\n,\"b\"", {"a", "b"}},
        {"after a closing quote a CR takes one LF with it", "\"a\"\r\n\n\"b\"", {"a", "\"b\""}},
        {"a stray byte after a closing quote starts the next field", "\"a\"x\r\n", {"a", "x"}},
        {"0x1A inside quotes is part of the field",
         "\"a\x1A"
         "b\"\r\n",
         {"a\x1A"
          "b"}},
        {"0x1A at the start of a record ends the data", "\"a\"\r\n\x1A\"b\"\r\n", {"a"}},
        {"0x1A ends an unquoted field and the data",
         "abc\x1A"
         "def",
         {"abc"}},
        {"a lone CR ends a field", "a\rb", {"a", "b"}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        CHECK(qp::test::shown(fields(c.bytes)) == qp::test::shown(c.fields));
    }
}

TEST_CASE("a field read where only blanks are left fails with Input past end") {
    // Nothing at all, blanks up to the end, and blanks up to an end mark: each leaves no field to
    // read. This is why callers ask atEnd first, though it does not rule out the failure where
    // blanks remain.
    for (const std::string& bytes : {""s, "   "s, "  \x1A"s}) {
        RecordReader reader(bytes);
        try {
            reader.readField();
            // Reached only when readField returned; FAIL ends the test case here, and what it
            // throws is no FileFailure for the handler below to catch.
            FAIL("no failure");
        } catch (const FileFailure& failure) {
            CHECK(failure.error() == FileError::InputPastEnd);
            CHECK(std::string(failure.what()) == "Input past end");
        }
    }

    // A last line of only blanks fails the next page and keeps the pages read before it.
    Notebook nb;
    // The blanks are not yet the end of the data, so a third field is tried and fails. Pages are
    // stored as they are read and not rolled back, so after a failure the notebook holds a part of
    // the file.
    CHECK_THROWS_AS(qp::readNoteData("\"one\"\r\n\"two\"\r\n    ", qp::test::cp1252(), nb), FileFailure);
    CHECK(nb.pageText(1) == "one");
    CHECK(nb.pageText(2) == "two");
    CHECK(nb.pageText(3).empty());
}

TEST_CASE("reading the note data file: short files, long pages, records beyond 20") {
    Notebook ten;
    std::string tenRecords;
    for (int i = 1; i <= 10; ++i)
        qp::writeQuotedLine(tenRecords, "page " + std::to_string(i));
    // Ten records for twenty pages are no failure: reading stops at the end of the data and the
    // other pages stay empty.
    qp::readNoteData(tenRecords, qp::test::cp1252(), ten);
    CHECK(ten.pageText(10) == "page 10");
    CHECK(ten.pageText(11).empty());
    // "page 1" to "page 9" have 6 characters each and "page 10" has 7, 61 in all.
    CHECK(ten.totalCharCount() == 9 * 6 + 7);

    // Nothing limits a page's length when it is read; the 64000 limit is the text area's.
    const std::string longPage(70000, 'x');
    Notebook big;
    qp::readNoteData(qp::noteDataBytes(withPages({"", longPage}), qp::test::cp1252()), qp::test::cp1252(), big);
    CHECK(big.pageText(2) == longPage);
    CHECK(big.totalCharCount() == 70000);

    // Twenty empty records fill all the pages, so the text of the 21st would show in the total if
    // it were stored anywhere.
    std::string many = empties(20);
    qp::writeQuotedLine(many, "twenty-first");
    Notebook capped;
    qp::readNoteData(many, qp::test::cp1252(), capped);
    CHECK(capped.totalCharCount() == 0);
}

TEST_CASE("one page is read out of a file by the same rules, the others passed over") {
    const std::string exact =
        qp::noteDataBytes(withPages({"one", "say \"hi\"", "", "four\r\nlines"}), qp::test::cp1252());
    struct Case {
        std::string name;
        std::string bytes;
        int page;
        std::string text;
        // Whether the file is exact in the form it was read in. It judges the whole file, not only
        // the page asked for.
        bool writesBack;
    };
    std::string tenRecords;
    for (int i = 1; i <= 10; ++i)
        qp::writeQuotedLine(tenRecords, "page " + std::to_string(i));
    // The text and writesBack are independent: a NUL in page 1 or bytes after the 20th record make
    // the file inexact while the page asked for still reads correctly. In the unquoted case the
    // comma separates records just as a line end does, so "def" is page 2.
    const std::vector<Case> cases = {
        {"exact, page 2", exact, 2, "say \"hi\"", true},
        {"exact, page 4", exact, 4, "four\r\nlines", true},
        {"exact, the last page", exact, 20, "", true},
        // Read in the Unicode form, exact in it, though this computer would write its plain pages in
        // today's form; a byte that is no UTF-8 is not.
        {"a byte-order mark", "\xEF\xBB\xBF" + qp::noteDataBytes(withPages({"one"}), qp::test::cp1252()), 1, "one",
         true},
        {"a byte-order mark before a code page's byte",
         "\xEF\xBB\xBF" + qp::noteDataBytes(withPages({"caf\xC3\xA9"}), qp::test::cp1252()), 2, "", false},
        {"ten records", tenRecords, 10, "page 10", false},
        {"beyond ten records", tenRecords, 15, "", false},
        {"unquoted lines", "abc,def\r\nghi\r\n", 2, "def", false},
        {"a NUL byte in another page",
         qp::noteDataBytes(withPages({std::string("a\0b", 3), "two"}), qp::test::cp1252()), 2, "two", false},
        {"bytes after the 20th record", exact + "\"21\"\r\n", 1, "one", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const qp::NotePage page = qp::readNotePage(c.bytes, qp::test::cp1252(), c.page);
        CHECK(page.text == c.text);
        CHECK(page.writesBack == c.writesBack);
    }
    // Page 1 reads well, yet the call fails on the blanks after it: the rest of the file is read
    // too, and a failure there is not hidden.
    CHECK_THROWS_AS(qp::readNotePage("\"one\"\r\n   ", qp::test::cp1252(), 1), FileFailure);
}
