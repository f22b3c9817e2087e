// The label rule and the label file's reading and writing on their own.
#include "FakeFileSystem.h"
#include "Labels.h"
#include "TestData.h"

#include <doctest/doctest.h>

using qp::LabelList;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

LabelList Defaults() {
    LabelList labels;
    for (int page = 1; page <= qp::PAGE_COUNT; ++page)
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
        {"My Notes 2", true}, {"", true},       {"ABC xyz 123", true}, {"A much longer label than twelve", true},
        {"Page_1", false},    {"To-do", false}, {"Notes!", false},     {"Caf\xE9", false},
        {"tab\there", false}, {"\"q\"", false}, {"a,b", false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.label);
        LabelList labels = Defaults();
        labels[6] = c.label;
        CHECK(qp::checkLabels(labels) == (c.passes ? 0 : 7));
    }

    LabelList labels = Defaults();
    labels[2] = "To-do";
    labels[14] = "Notes!";
    CHECK(qp::checkLabels(labels) == 15);
    CHECK(qp::checkLabelsMessage(15) ==
          "Not saved...  Issue found: Only letters, numbers, and spaces are allowed.  Please check field:  15");
}

TEST_CASE("labels written to the file read back whole, blanks and long labels included") {
    FakeFileSystem fs;
    LabelList written = Defaults();
    CHECK_FALSE(qp::readLabelFile(fs, kFolder, written)); // no file: the list is left alone
    CHECK(written == Defaults());

    qp::writeLabelFile(fs, kFolder, written);
    CHECK(fs.Bytes("notepages.dat") == qp::test::Fixture("default_labels.dat"));

    written[0] = " My notes ";
    written[1] = "";
    written[19] = "Fifteen letter";
    qp::writeLabelFile(fs, kFolder, written);
    LabelList read;
    CHECK(qp::readLabelFile(fs, kFolder, read));
    CHECK(read == written);
}
