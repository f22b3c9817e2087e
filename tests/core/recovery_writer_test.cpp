// The recovery file's writer thread with a fake folder: the newest snapshot wins, the same state is
// not written or removed twice, a failed job is tried once more and reported once, and nothing
// thrown inside a job ends the thread. Also built with ThreadSanitizer (core.tsan).
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "Notebook.h"
#include "RecoveryWriter.h"

#include <doctest/doctest.h>

#include <atomic>
#include <stdexcept>

using qp::FileError;
using qp::FileFailure;
using qp::Notebook;
using qp::RecoveryStep;
using qp::RecoveryWriter;
using qp::test::FakeFileSystem;
using qp::test::kFolder;

namespace {

const std::string kRecoveryPath = std::string(kFolder) + "notedata.recovery";
constexpr std::chrono::milliseconds kRetry{20};

std::unique_ptr<Notebook> snapshot(RecoveryWriter& writer, const std::string& page1) {
    auto pages = writer.spare();
    pages->pageText(1) = page1;
    return pages;
}

std::string bytesOf(const std::string& page1) {
    Notebook nb;
    nb.pageText(1) = page1;
    return qp::noteDataBytes(nb, qp::test::cp1252());
}

} // namespace

TEST_CASE("the writer writes the newest snapshot, writes the same pages once and removes only a file it may find") {
    FakeFileSystem fs;
    std::atomic<int> reported{0};
    {
        RecoveryWriter writer(
            fs, qp::test::cp1252(), kFolder, false, [&] { ++reported; }, kRetry);
        writer.remove(); // known not to be there: nothing to do
        writer.waitIdle();
        CHECK(fs.count("delete") == 0);

        writer.write(snapshot(writer, "typed"));
        writer.waitIdle();
        CHECK(fs.bytes("notedata.recovery") == bytesOf("typed"));
        writer.write(snapshot(writer, "typed"));
        writer.waitIdle();
        CHECK(fs.count("replace") == 1);

        writer.remove();
        writer.waitIdle();
        CHECK_FALSE(fs.has("notedata.recovery"));
        writer.remove();
        writer.waitIdle();
        CHECK(fs.count("delete") == 1);

        // Many snapshots in a row, reusing the spare notebooks, while the thread writes: the last wins.
        for (int i = 0; i < 200; ++i)
            writer.write(snapshot(writer, "typed " + std::to_string(i)));
        writer.waitIdle();
        CHECK(fs.bytes("notedata.recovery") == bytesOf("typed 199"));
        // A job still waiting when the writer goes is done first.
        writer.write(snapshot(writer, "last"));
    }
    CHECK(fs.bytes("notedata.recovery") == bytesOf("last"));
    CHECK(reported == 0);

    // A file that may be there from before is removed even if this writer never wrote it.
    FakeFileSystem left;
    left.put("notedata.recovery", "from before");
    RecoveryWriter writer(left, qp::test::cp1252(), kFolder, true, nullptr, kRetry);
    writer.remove();
    writer.waitIdle();
    CHECK_FALSE(left.has("notedata.recovery"));
}

TEST_CASE("a failed job is tried once more, and a failure of both is reported once with its step and reason") {
    FakeFileSystem fs;
    std::atomic<int> reported{0};
    RecoveryWriter writer(
        fs, qp::test::cp1252(), kFolder, true, [&] { ++reported; }, kRetry);

    SUBCASE("a write on a full disk") {
        fs.failReplace[kRecoveryPath] = FileError::DiskFull;
        writer.write(snapshot(writer, "typed"));
        writer.waitIdle();
        CHECK(fs.count("replace") == 2);
        const auto failure = writer.takeFailure();
        REQUIRE(failure);
        CHECK(failure->step == RecoveryStep::Write);
        CHECK(failure->error == FileError::DiskFull);
        CHECK(reported == 1);
        CHECK_FALSE(writer.takeFailure());
    }
    SUBCASE("a removal the file's holder allows on the second try") {
        fs.put("notedata.recovery", "x");
        int tries = 0; // the writer's thread alone counts them
        fs.beforeDelete = [&](const std::string&) {
            if (++tries == 1) throw FileFailure(FileError::PermissionDenied);
        };
        writer.remove();
        writer.waitIdle();
        CHECK_FALSE(fs.has("notedata.recovery"));
        CHECK_FALSE(writer.takeFailure());
        CHECK(reported == 0);
    }
    SUBCASE("something other than a file failure thrown inside a job") {
        fs.put("notedata.recovery", "x");
        fs.beforeDelete = [](const std::string&) { throw std::runtime_error("unexpected"); };
        writer.remove();
        writer.waitIdle();
        const auto failure = writer.takeFailure();
        REQUIRE(failure);
        CHECK(failure->step == RecoveryStep::Remove);
        CHECK(failure->error == FileError::PathFileAccessError);
        // The thread goes on.
        fs.beforeDelete = nullptr;
        writer.write(snapshot(writer, "after"));
        writer.waitIdle();
        CHECK(fs.bytes("notedata.recovery") == bytesOf("after"));
    }
}

TEST_CASE("a computer's writer writes and removes its own recovery file only, never another computer's") {
    FakeFileSystem fs;
    fs.put("notedata-LAPTOP.recovery", bytesOf("typed on the laptop"));
    fs.put("notedata.recovery", bytesOf("left before the upgrade"));
    {
        RecoveryWriter writer(
            fs, qp::test::cp1252(), kFolder, "notedata-DESKTOP.recovery", true, [] {}, kRetry);
        writer.write(snapshot(writer, "typed here"));
        writer.waitIdle();
        CHECK(fs.bytes("notedata-DESKTOP.recovery") == bytesOf("typed here"));
        writer.remove();
        writer.waitIdle();
        CHECK_FALSE(fs.has("notedata-DESKTOP.recovery"));
    }
    CHECK(fs.bytes("notedata-LAPTOP.recovery") == bytesOf("typed on the laptop"));
    CHECK(fs.bytes("notedata.recovery") == bytesOf("left before the upgrade"));
}
