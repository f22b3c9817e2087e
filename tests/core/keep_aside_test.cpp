// Keeping a file aside under a dated name: the name's form, the next second when it is taken,
// moves and copies, and failures that leave the folder as it was.
#include "Calendar.h"
#include "FakeFileSystem.h"
#include "FolderLayout.h"
#include "KeepAside.h"

#include <doctest/doctest.h>

using qp::FileError;
using qp::FileFailure;
using qp::KeepAsideMode;
using qp::LocalTime;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

// This is the full path, as keepAside and heldByOther take it. The fake's put, has and bytes are
// given the bare file name.
const std::string kSource = std::string(kFolder) + "notedata.recovery";

} // namespace

TEST_CASE("the kept-aside name is the prefix, the backups' date form and .txt") {
    // The month comes before the day, and the 999 milliseconds are dropped, not rounded up to the
    // next second.
    CHECK(qp::keptAsideName("Unsaved_", {2026, 12, 18, 20, 41, 7, 999}) == "Unsaved_12-18-2026_20-41-07.txt");
    // One-digit parts are filled to two digits: month 3, day 4, 9:05:00 becomes 03-04 and
    // 09-05-00.
    CHECK(qp::keptAsideName("Unread_", {2025, 3, 4, 9, 5, 0, 0}) == "Unread_03-04-2025_09-05-00.txt");
}

TEST_CASE("the next second carries into minute, hour, day, month and year") {
    struct Case {
        LocalTime from;
        LocalTime to;
    };
    // The two February rows form a pair: 2024 is a leap year and goes on to the 29th, while 2025
    // goes straight to March 1.
    const Case cases[] = {
        {{2026, 12, 18, 20, 41, 7, 5}, {2026, 12, 18, 20, 41, 8, 5}},
        {{2026, 12, 18, 20, 41, 59, 0}, {2026, 12, 18, 20, 42, 0, 0}},
        {{2026, 12, 18, 23, 59, 59, 0}, {2026, 12, 19, 0, 0, 0, 0}},
        {{2024, 2, 28, 23, 59, 59, 0}, {2024, 2, 29, 0, 0, 0, 0}},
        {{2025, 2, 28, 23, 59, 59, 0}, {2025, 3, 1, 0, 0, 0, 0}},
        {{2026, 12, 31, 23, 59, 59, 0}, {2027, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const LocalTime next = qp::nextSecond(c.from);
        // Two times are compared through their names with an empty prefix, so they must agree down
        // to the second. Milliseconds are not in the name and are not compared.
        CHECK(qp::keptAsideName("", next) == qp::keptAsideName("", c.to));
    }
}

TEST_CASE("a file is moved or copied aside and a taken name is never overwritten") {
    constexpr LocalTime kAt{2026, 12, 18, 23, 59, 58, 0};
    FakeFileSystem fs;
    // Both 23-59-58 and 23-59-59 are taken, so the third try has to cross midnight, and the name
    // changes its day as well as its time.
    fs.put("notedata.recovery", "typed");
    fs.put("Unsaved_12-18-2026_23-59-58.txt", "earlier");
    fs.put("Unsaved_12-18-2026_23-59-59.txt", "earlier still");

    SUBCASE("move") {
        CHECK(qp::keepAside(fs, kSource, kFolder, "Unsaved_", kAt, KeepAsideMode::Move) ==
              "Unsaved_12-19-2026_00-00-00.txt");
        CHECK_FALSE(fs.has("notedata.recovery"));
    }
    SUBCASE("copy") {
        CHECK(qp::keepAside(fs, kSource, kFolder, "Unsaved_", kAt, KeepAsideMode::Copy) ==
              "Unsaved_12-19-2026_00-00-00.txt");
        CHECK(fs.bytes("notedata.recovery") == "typed");
    }
    // These checks run after either subcase: the contents arrive under the new name, and both
    // earlier files keep theirs.
    CHECK(fs.bytes("Unsaved_12-19-2026_00-00-00.txt") == "typed");
    CHECK(fs.bytes("Unsaved_12-18-2026_23-59-58.txt") == "earlier");
    CHECK(fs.bytes("Unsaved_12-18-2026_23-59-59.txt") == "earlier still");
}

TEST_CASE("a failed keep-aside throws and leaves the folder as it was") {
    constexpr LocalTime kAt{2026, 12, 18, 20, 41, 7, 0};
    for (const auto mode : {KeepAsideMode::Move, KeepAsideMode::Copy}) {
        CAPTURE(static_cast<int>(mode));
        FakeFileSystem missing;
        CHECK_THROWS_AS(qp::keepAside(missing, kSource, kFolder, "Unsaved_", kAt, mode), FileFailure);
        CHECK(missing.names().empty());

        FakeFileSystem held;
        held.put("notedata.recovery", "typed");
        // Two failures are prepared: the source is held, and the first target name would report a
        // full disk. The test expects the held source to be the one reported, in both modes.
        held.heldByOther.insert(kSource);
        (mode == KeepAsideMode::Move ? held.failMoveTo
                                     : held.failCopyTo)[std::string(kFolder) + "Unsaved_12-18-2026_20-41-07.txt"] =
            FileError::DiskFull;
        try {
            qp::keepAside(held, kSource, kFolder, "Unsaved_", kAt, mode);
            // FAIL throws too, but not a FileFailure, so the handler below does not swallow it.
            FAIL("no failure");
        } catch (const FileFailure& failure) {
            CHECK(failure.error() == FileError::PermissionDenied);
        }
        // The source is still the only file, so no target was left behind under the dated name or
        // a later one.
        CHECK(held.names() == std::vector<std::string>{"notedata.recovery"});
        CHECK(held.bytes("notedata.recovery") == "typed");
    }
}
