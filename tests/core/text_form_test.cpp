// The two forms of the data files, the code page's and the Unicode form, and the escapes that keep
// bytes which map to no character.
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "Labels.h"
#include "Load.h"
#include "Notebook.h"
#include "Recovery.h"
#include "Save.h"
#include "TextForm.h"
#include "UnicodeRecords.h"
#include "Utf16.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using qp::Notebook;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

Notebook withPages(const std::vector<std::string>& texts) {
    Notebook nb;
    for (std::size_t i = 0; i < texts.size(); ++i)
        nb.pageText(static_cast<int>(i) + 1) = texts[i];
    return nb;
}

// Twenty records in the given form of the first pages' bytes, the other pages empty.
std::string todays(std::vector<std::string> records) {
    records.resize(qp::kPageCount);
    std::string out;
    for (const auto& r : records)
        out += "\"" + r + "\"\r\n";
    return out;
}
std::string unicode(std::vector<std::string> records) {
    return "\xEF\xBB\xBF" + todays(std::move(records));
}

const qp::test::FakeDoubleByte kDoubleByte;

} // namespace

TEST_CASE("today's form is written whenever it gives every page back, the Unicode form otherwise") {
    struct Case {
        const char* name;
        std::vector<std::string> pages;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII", {"milk", "say \"hi\""}, todays({"milk", "say |hi|"})},
        {"letters of the code page",
         {"café €5"},
         todays({"caf\xE9 \x80"
                 "5"})},
        {"a letter outside it", {"Łódź café"}, unicode({"Łódź café"})},
        {"Greek, Chinese, an emoji and a combining accent",
         {"Καλημέρα 你好 😀 e\u0301"},
         unicode({"Καλημέρα 你好 😀 e\u0301"})},
        {"a bar, on any page", {"say \"hi\"", "ps aux | grep x"}, unicode({"say \"\"hi\"\"", "ps aux | grep x"})},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        const Notebook nb = withPages(c.pages);
        const std::string bytes = qp::noteDataBytes(nb, qp::test::cp1252());
        CHECK(bytes == c.bytes);
        Notebook back;
        CHECK(qp::readNoteData(bytes, qp::test::cp1252(), back));
        for (int page = 1; page <= qp::kPageCount; ++page)
            CHECK(back.pageText(page) == nb.pageText(page));
        CHECK(qp::noteDataWritesBack(back, qp::test::cp1252(), bytes));
    }
}

TEST_CASE("the save after the last bar or foreign letter is gone writes today's form again") {
    FakeFileSystem fs;
    Notebook nb = withPages({"a | b", "Ω"});
    const qp::LocalTime noon{2025, 3, 14, 12, 0, 0, 0};
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, noon);
    CHECK(fs.bytes("notedata.dat") == unicode({"a | b", "Ω"}));
    nb.pageText(1) = "a b";
    nb.pageText(2) = "é";
    qp::savePages(nb, fs, qp::test::cp1252(), kFolder, noon);
    CHECK(fs.bytes("notedata.dat") == todays({"a b", "\xE9"}));
    // And the start-up reads either as written back exactly.
    Notebook loaded;
    CHECK(qp::loadNotebook(loaded, fs, qp::test::cp1252(), kFolder).empty());
    CHECK_FALSE(loaded.dataFileUnread);
    CHECK(loaded.pageText(2) == "é");
}

TEST_CASE("a double-byte code page: a second byte 0x7C is part of its character, a lone 0x7C a double quote") {
    using qp::test::FakeDoubleByte;
    // 0x83 0x7C is one character; the "|" after the blank stands for a double quote.
    const std::string file = todays({"\x83\x7C \x82\x41| \x81\x7Cx"});
    FakeFileSystem fs;
    fs.put("notedata.dat", file);
    Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, kDoubleByte, kFolder).empty());
    std::u16string expected = {FakeDoubleByte::pair(0x83, 0x7C), u' ', FakeDoubleByte::pair(0x82, 0x41), u'"', u' ',
                               FakeDoubleByte::pair(0x81, 0x7C), u'x'};
    CHECK(qp::utf8ToUtf16(nb.pageText(1)) == expected);
    CHECK_FALSE(nb.dataFileUnread);
    CHECK(qp::noteDataBytes(nb, kDoubleByte) == file);
}

TEST_CASE("bytes that map to no character are kept through the text area and written back unchanged") {
    struct Case {
        const char* name;
        std::string file;
        std::u16string shown; // as the text area holds page 1
        std::string written;  // by the next save
    };
    using qp::escapeOfByte;
    const Case cases[] = {
        // 0x85 is no lead byte; 0x81 0x20 has a second byte no character takes, which stays a blank.
        {"today's form",
         todays({"a\x85"
                 "b\x81 c"}),
         {u'a', escapeOfByte(0x85), u'b', escapeOfByte(0x81), u' ', u'c'},
         todays({"a\x85"
                 "b\x81 c"})},
        // A lone continuation byte, a cut sequence, and a surrogate's three bytes.
        {"the Unicode form",
         unicode({"\x80"
                  "x\xE4\xBD"
                  "y\xED\xA0\x80"}),
         {escapeOfByte(0x80), u'x', escapeOfByte(0xE4), escapeOfByte(0xBD), u'y', escapeOfByte(0xED),
          escapeOfByte(0xA0), escapeOfByte(0x80)},
         // Today's form gives them back as well, and is preferred.
         todays({"\x80"
                 "x\xE4\xBD"
                 "y\xED\xA0\x80"})},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        fs.put("notedata.dat", c.file);
        Notebook nb;
        CHECK(qp::loadNotebook(nb, fs, kDoubleByte, kFolder).empty());
        // Such a load is not exact: the first save keeps the file aside.
        CHECK(nb.dataFileUnread);
        const std::u16string wide = qp::utf8ToUtf16(nb.pageText(1));
        CHECK(wide == c.shown);
        nb.pageText(1) = qp::utf16ToUtf8(wide);
        CHECK(qp::noteDataBytes(nb, kDoubleByte) == c.written);
    }

    // A kept byte that a typed character would join into another character: the Unicode form.
    Notebook nb;
    nb.pageText(1) = qp::utf16ToUtf8(std::u16string{escapeOfByte(0x81), u'A'});
    CHECK(qp::noteDataBytes(nb, kDoubleByte).substr(0, 3) == "\xEF\xBB\xBF");
}

TEST_CASE("UTF-8 and UTF-16 convert both ways, lone surrogates too, and the text area's count is UTF-16 units") {
    const std::u16string samples[] = {u"", u"plain", u"café Ω 你好", u"😀 e\u0301", {0xD800}, {0xDC85, u'x', 0xDBFF}};
    for (const auto& s : samples)
        CHECK(qp::utf8ToUtf16(qp::utf16ToUtf8(s)) == s);
    // Into a buffer without allocating: as much as fits, never half a pair.
    char16_t buffer[4] = {};
    CHECK(qp::utf8ToUtf16("ab😀", buffer, 3) == 2);
    CHECK(std::u16string(buffer, 2) == u"ab");
    CHECK(qp::utf8ToUtf16("ab😀", buffer, 4) == 4);
    CHECK(std::u16string(buffer, 4) == u"ab😀");
    CHECK(qp::utf16Length("café") == 4);
    CHECK(qp::utf16Length("😀") == 2);
    CHECK(qp::utf16Length("你好") == 2);
}

TEST_CASE("a label file whose labels the code page cannot hold is written in the Unicode form") {
    FakeFileSystem fs;
    qp::LabelList labels;
    for (int page = 1; page <= qp::kPageCount; ++page)
        labels[static_cast<std::size_t>(page - 1)] = qp::defaultLabel(page);
    labels[0] = "Café";
    qp::writeLabelFile(fs, qp::test::cp1252(), kFolder, labels);
    CHECK(fs.bytes("notepages.dat").substr(0, 7) == "\"Caf\xE9\"\r");
    labels[1] = "Заметки";
    qp::writeLabelFile(fs, qp::test::cp1252(), kFolder, labels);
    CHECK(fs.bytes("notepages.dat").substr(0, 12) == "\xEF\xBB\xBF\"Café\"\r\n");
    qp::LabelList back;
    CHECK(qp::readLabelFile(fs, qp::test::cp1252(), kFolder, back));
    CHECK(back == labels);
    // The start-up leaves it as it is.
    const std::string before = fs.bytes("notepages.dat");
    CHECK(qp::completeLabelFile(fs, qp::test::cp1252(), kFolder, back));
    CHECK(fs.bytes("notepages.dat") == before);
}

TEST_CASE("the recovery file follows the same rule: pages outside the code page come back from the Unicode form") {
    FakeFileSystem fs;
    const Notebook loaded = withPages({"milk"});
    const Notebook typed = withPages({"milk | Łódź 😀"});
    qp::writeRecovery(qp::noteDataBytes(typed, qp::test::cp1252()), fs, kFolder);
    CHECK(fs.bytes("notedata.recovery") == unicode({"milk | Łódź 😀"}));
    const qp::RecoveryFound found = qp::findRecovery(loaded, fs, qp::test::cp1252(), kFolder);
    REQUIRE(found.state == qp::RecoveryState::Offered);
    CHECK(found.pages[0] == "milk | Łódź 😀");
}

namespace {

std::string utf8(const std::u16string& text) {
    return qp::utf16ToUtf8(text);
}

// What any UTF-8 reader takes: no lone byte, no surrogate's three bytes.
bool isUtf8(std::string_view bytes) {
    bool allMapped = true;
    qp::decodeUtf8(bytes, allMapped);
    return allMapped;
}

constexpr char16_t kHighHalf = 0xD83D; // the first half of 😀

} // namespace

TEST_CASE("what a save writes reads back as the pages, and a kept byte never joins its neighbours") {
    using qp::escapeOfByte;
    struct Case {
        const char* name;
        std::vector<std::u16string> pages; // as the text area holds them
        std::vector<int> changed;          // by makeSavable
        std::vector<std::string> savable;  // the pages after it
        std::string bytes;                 // then written
    };
    // kDoubleByte's lead bytes are 0x81..0x84; its second bytes take 0x7C ("|") and ASCII letters.
    const Case cases[] = {
        {"a kept lead byte before a blank stays a byte of today's form",
         {{u'A', escapeOfByte(0x83), u' ', u'B'}},
         {},
         {utf8({u'A', escapeOfByte(0x83), u' ', u'B'})},
         todays({"A\x83 B"})},
        // Written as "|", the double quote would join the lead byte into the character 0x83 0x7C.
        {"a double quote typed after a kept lead byte",
         {{u'A', escapeOfByte(0x83), u'"', u'B'}},
         {1},
         {"A\uFFFD\"B"},
         unicode({"A\uFFFD\"\"B"})},
        {"an ASCII letter after a kept lead byte",
         {{escapeOfByte(0x81), u'A'}},
         {1},
         {"\uFFFDA"},
         unicode({"\uFFFDA"})},
        {"a kept byte on one page, a bar on another",
         {{u'a', escapeOfByte(0x85)}, u"x|y"},
         {1},
         {"a\uFFFD", "x|y"},
         unicode({"a\uFFFD", "x|y"})},
        {"half a pair pasted alone",
         {u"", u"", {u'x', kHighHalf}},
         {3},
         {"", "", "x\uFFFD"},
         unicode({"", "", "x\uFFFD"})},
        {"a lone low surrogate that is no kept byte", {{0xDC41, u'x'}}, {1}, {"\uFFFDx"}, unicode({"\uFFFDx"})},
        // U+FFFD has no form in the code page, so the kept byte of page 1 cannot stay a byte either.
        {"half a pair on one page, a kept byte on another",
         {{escapeOfByte(0x85)}, {0xDBFF}},
         {1, 2},
         {"\uFFFD", "\uFFFD"},
         unicode({"\uFFFD", "\uFFFD"})},
        {"letters of the code page around a kept byte",
         {{qp::test::FakeDoubleByte::pair(0x82, 0x41), escapeOfByte(0x90), u'|'}},
         {1},
         {utf8({qp::test::FakeDoubleByte::pair(0x82, 0x41)}) + "\uFFFD|"},
         unicode({utf8({qp::test::FakeDoubleByte::pair(0x82, 0x41)}) + "\uFFFD|"})},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        Notebook nb;
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            nb.pageText(static_cast<int>(i) + 1) = utf8(c.pages[i]);
        CHECK(qp::makeSavable(nb, kDoubleByte) == c.changed);
        for (std::size_t i = 0; i < c.savable.size(); ++i)
            CHECK(nb.pageText(static_cast<int>(i) + 1) == c.savable[i]);
        const std::string bytes = qp::noteDataBytes(nb, kDoubleByte);
        CHECK(bytes == c.bytes);
        if (qp::hasUtf8Mark(bytes)) CHECK(isUtf8(bytes));
        // Read back as the pages, under this code page; exactly unless a byte is kept.
        bool keptBytes = false;
        for (int page = 1; page <= qp::kPageCount; ++page)
            keptBytes = keptBytes || qp::holdsSurrogate(nb.pageText(page));
        Notebook back;
        CHECK(qp::readNoteDataExactly(bytes, kDoubleByte, back) == !keptBytes);
        for (int page = 1; page <= qp::kPageCount; ++page)
            CHECK(back.pageText(page) == nb.pageText(page));
        // Nothing is left to change: a second look finds every page savable as it is.
        CHECK(qp::makeSavable(nb, kDoubleByte).empty());
    }
}

TEST_CASE("the Unicode form is UTF-8 any reader takes, whatever the pages hold") {
    // The recovery file is written from the pages as they are, without makeSavable.
    Notebook nb;
    nb.pageText(1) = utf8({u'a', qp::escapeOfByte(0xFF), kHighHalf, u'|'});
    nb.pageText(2) = utf8(std::u16string{0xDC41, 0xDFFF} + u"😀");
    const std::string bytes = qp::noteDataBytes(nb, qp::test::cp1252());
    CHECK(bytes == unicode({"a\uFFFD\uFFFD|", "\uFFFD\uFFFD😀"}));
    CHECK(isUtf8(bytes));
}

TEST_CASE("a file exact in the form it is in counts as exact under any code page") {
    // Written under a code page without "é" (the double-byte one), read under 1252, whose form
    // for new text would be today's.
    Notebook typed = withPages({"café notes"});
    const std::string unicodeFile = qp::noteDataBytes(typed, kDoubleByte);
    REQUIRE(unicodeFile == unicode({"café notes"}));
    CHECK(qp::noteDataBytes(typed, qp::test::cp1252()) == todays({"caf\xE9 notes"}));

    SUBCASE("the notebook: read exactly, and the next save writes this computer's form") {
        FakeFileSystem fs;
        fs.put("notedata.dat", unicodeFile);
        Notebook nb;
        CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), kFolder).empty());
        CHECK_FALSE(nb.dataFileUnread);
        CHECK(nb.pageText(1) == "café notes");
        qp::savePages(nb, fs, qp::test::cp1252(), kFolder, qp::LocalTime{2026, 12, 19, 14, 2, 7, 0});
        CHECK(fs.bytes("notedata.dat") == todays({"caf\xE9 notes"}));
        // No Unread_ copy: the backup alone holds the file as it was.
        for (const std::string& name : fs.names())
            CHECK(name.rfind("Unread_", 0) != 0);
    }
    SUBCASE("the recovery file is offered") {
        FakeFileSystem fs;
        fs.put("notedata.dat", qp::noteDataBytes(withPages({}), qp::test::cp1252()));
        fs.put("notedata.recovery", unicodeFile);
        const qp::RecoveryFound found = qp::findRecovery(withPages({}), fs, qp::test::cp1252(), kFolder);
        CHECK(found.state == qp::RecoveryState::Offered);
        CHECK(found.pages[0] == "café notes");
    }
    SUBCASE("a backup is listed in the page's history") {
        const qp::NotePage page = qp::readNotePage(unicodeFile, qp::test::cp1252(), 1);
        CHECK(page.writesBack);
        CHECK(page.text == "café notes");
    }
    SUBCASE("today's form of one code page is exact under it") {
        Notebook nb;
        CHECK(qp::readNoteDataExactly(todays({"\x83\x7C"}), kDoubleByte, nb));
        CHECK(qp::readNoteDataExactly(todays({"caf\xE9 notes"}), qp::test::cp1252(), nb));
    }
    SUBCASE("a label file in the Unicode form stays as it is at start-up") {
        FakeFileSystem fs;
        qp::LabelList labels;
        for (int page = 1; page <= qp::kPageCount; ++page)
            labels[static_cast<std::size_t>(page - 1)] = qp::defaultLabel(page);
        labels[0] = "Café";
        qp::writeLabelFile(fs, kDoubleByte, kFolder, labels);
        const std::string written = fs.bytes("notepages.dat");
        REQUIRE(qp::hasUtf8Mark(written));
        qp::LabelList back;
        CHECK(qp::completeLabelFile(fs, qp::test::cp1252(), kFolder, back));
        CHECK(back == labels);
        CHECK(fs.bytes("notepages.dat") == written);
    }
}
