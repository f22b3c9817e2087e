// The label rule and the label file's reading and writing on their own.
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "Labels.h"
#include "TestData.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <vector>

using qp::LabelList;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

LabelList defaults() {
    LabelList labels;
    for (int page = 1; page <= qp::kPageCount; ++page)
        labels[static_cast<std::size_t>(page - 1)] = qp::defaultLabel(page);
    return labels;
}

} // namespace

TEST_CASE("checkLabels passes letters, digits and blanks and reports the highest failing page") {
    struct Case {
        std::string label;
        bool passes;
    };
    const Case cases[] = {
        {"My Notes 2", true},
        {"", true},
        {"ABC xyz 123", true},
        {"A much longer label than twelve", true},
        {"Page_1", false},
        {"To-do", false},
        {"Notes!", false},
        {"Caf\xE9", false},
        {"tab\there", false},
        {"\"q\"", false},
        {"a,b", false},
        // Letters and digits of every script, and the marks that go with letters.
        {"Заметки", true},
        {"Σημειώσεις", true},
        {"メモ", true},
        {"İstanbul ırmak", true},
        {"Łódź 2024", true},
        {"नोट्स", true},
        {"e\u0301te", true},
        {"٣ أيام", true},
        {"笔记本", true},
        // Signs and pictures are neither: an arrow, a check mark, an emoji, a dash, a no-break space.
        {"a→b", false},
        {"done ✓", false},
        {"😀", false},
        {"a–b", false},
        {"a\u00A0b", false},
        // A byte that mapped to no character is none either.
        {"Caf\xE9", false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.label);
        LabelList labels = defaults();
        labels[6] = c.label;
        CHECK(qp::checkLabels(labels) == (c.passes ? 0 : 7));
    }

    LabelList labels = defaults();
    labels[2] = "To-do";
    labels[14] = "Notes!";
    CHECK(qp::checkLabels(labels) == 15);
    CHECK(qp::checkLabelsMessage(15) ==
          "Not saved...  Issue found: Only letters, numbers, and spaces are allowed.  Please check field:  15");
}

TEST_CASE("labels written to the file read back whole, blanks and long labels included") {
    FakeFileSystem fs;
    LabelList written = defaults();
    CHECK_FALSE(qp::readLabelFile(fs, qp::test::cp1252(), kFolder, written)); // no file: the list is left alone
    CHECK(written == defaults());

    qp::writeLabelFile(fs, qp::test::cp1252(), kFolder, written);
    CHECK(fs.bytes("notepages.dat") == qp::test::fixture("default_labels.dat"));

    written[0] = " My notes ";
    written[1] = "";
    written[19] = "Fifteen letter";
    qp::writeLabelFile(fs, qp::test::cp1252(), kFolder, written);
    LabelList read;
    CHECK(qp::readLabelFile(fs, qp::test::cp1252(), kFolder, read));
    CHECK(read == written);
}

TEST_CASE("the settings window's reading reports nothing: an unreadable file keeps the labels, an unreadable "
          "record gives an empty label") {
    const std::string path = kFolder + std::string("notepages.dat");
    struct Case {
        std::string name;
        std::string file;
        bool held;
        bool exists;
        std::vector<std::string> firstLabels; // the rest keep their defaults
    };
    const Case cases[] = {
        {"no file", "", false, false, {"Page 1", "Page 2"}},
        {"held by another program", "\"Work\"\r\n", true, true, {"Page 1", "Page 2"}},
        {"three records", "\"Work\"\r\n\"\"\r\nHome, Away\r\n", false, true, {"Work", "", "Home", "Away", "Page 5"}},
        {"a record of blanks only", "\"Work\"\r\n   ", false, true, {"Work", "", "Page 3"}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        FakeFileSystem fs;
        if (c.exists) fs.files[path].bytes = c.file;
        if (c.held) fs.heldByOther.insert(path);
        LabelList labels = defaults();
        CHECK(qp::readLabelFile(fs, qp::test::cp1252(), kFolder, labels) == c.exists);
        LabelList expected = defaults();
        for (std::size_t i = 0; i < c.firstLabels.size(); ++i)
            expected[i] = c.firstLabels[i];
        CHECK(labels == expected);
        CHECK(fs.count("replace") == 0);
    }
}

TEST_CASE("the start-up rewrite of the label file is stable: a second start reads the same labels and writes nothing") {
    const std::string path = kFolder + std::string("notepages.dat");
    auto start = [&](FakeFileSystem& fs) {
        LabelList labels = defaults();
        qp::completeLabelFile(fs, qp::test::cp1252(), kFolder, labels);
        return labels;
    };
    auto stable = [&](const std::string& file) {
        FakeFileSystem fs;
        fs.files[path].bytes = file;
        LabelList first;
        try {
            first = start(fs);
        } catch (const qp::FileFailure&) {
            // An unreadable record leaves the file as it was; the next start fails the same way.
            CHECK(fs.files[path].bytes == file);
            return;
        }
        const std::string written = fs.files[path].bytes;
        const std::size_t replaces = fs.count("replace");
        LabelList second;
        CHECK_NOTHROW(second = start(fs));
        CHECK(second == first);
        CHECK(fs.count("replace") == replaces);
        CHECK(fs.files[path].bytes == written);
    };

    // A label holding double quotes is read in pieces by the record rules; the pieces lose their
    // double quotes once and then stay.
    FakeFileSystem fs;
    std::string file;
    for (int page = 1; page <= qp::kPageCount; ++page)
        file += page == 2 ? "\"My \"big\" notes\"\r\n" : "\"L" + std::to_string(page) + "\"\r\n";
    fs.files[path].bytes = file;
    const LabelList first = start(fs);
    CHECK(first[0] == "L1");
    CHECK(first[1] == "My ");
    CHECK(first[2] == "big notes");
    CHECK(first[3] == "L3");
    CHECK(first[19] == "L19");
    stable(file);
    stable("Say \"hi\", \"there\r\n\"\"\"\r\n\"a\"b\"c\"\r\n");

    // Files of the bytes that the record rules care about, at random: every one is stable.
    const char alphabet[] = {'"', '"', ',', '\r', '\n', ' ', '\t', 'a', 'b', '\x1A'};
    std::uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = (seed >> 16) % 60;
        for (std::size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes += alphabet[(seed >> 16) % sizeof alphabet];
        }
        CAPTURE(qp::test::escaped(bytes));
        stable(bytes);
    }
}
