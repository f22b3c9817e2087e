// The Win32 file adapter against real files: exclusive opens, safe replacement, listings,
// hidden files, folders named outside the ANSI code page, and the load and save on top of it.
#include "Backups.h"
#include "DataFile.h"
#include "FolderLayout.h"
#include "KeepAside.h"
#include "Labels.h"
#include "Load.h"
#include "Notebook.h"
#include "Records.h"
#include "Save.h"
#include "TestData.h"
#include "Win32CodePage.h"
#include "Win32FileSystem.h"
#include "Win32TestSupport.h"

#include <doctest/doctest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using platform::Win32FileSystem;
using qp::FileError;
using qp::FileFailure;
using qp::KeepAsideMode;
using qp::Notebook;
using namespace qp::test;

namespace {

// One const object serves the load and save calls below, so text is written and read back through
// the same code page.
const platform::Win32CodePage kSystemCodePage;

// The failure `action` throws, or a test failure when it throws none.
FileError failureOf(const std::function<void()>& action) {
    // Only FileFailure is caught. An exception of another type passes through to doctest and fails
    // the test case as unexpected.
    try {
        action();
    } catch (const FileFailure& failure) {
        return failure.error();
    }
    // FAIL ends the test case by throwing, so the return below it only satisfies the compiler and
    // no caller ever compares that value.
    FAIL("no failure");
    return FileError::PathFileAccessError;
}

std::string sharedRead(Win32FileSystem& fs, const std::string& path) {
    // The buffer starts with text of its own, so a readShared that appended to it, or left it
    // untouched, would show up in the caller's comparison.
    std::string bytes = "left from before";
    fs.readShared(path, bytes);
    return bytes;
}

std::string allBytes() {
    std::string bytes;
    // The counter is an int because an 8-bit one would wrap before reaching 256. The values
    // include zero, CR, LF and 0x1A, so a text-mode conversion or a stop at the first zero byte
    // would change the result.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

std::string records(const std::vector<std::string>& fields) {
    std::string out;
    for (const auto& field : fields)
        qp::writeQuotedLine(out, field);
    return out;
}

// A fixed time makes the date part of a backup name predictable: this value gives
// "03-14-2025_12-00-07". The milliseconds do not appear in that part.
constexpr qp::LocalTime kNoon{2025, 3, 14, 12, 0, 7, 250};

// The list is taken by value, so the caller's copy keeps its order. The sort goes by byte value,
// which puts capitals first: "PREV" comes before "Prev", and "Prev" before "prev".
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_CASE("files are written, replaced and copied byte for byte, and no temporary file stays") {
    TempFolder folder;
    Win32FileSystem fs;
    const std::string path = folder.path() + "notedata.dat";
    fs.replaceWhole(path, allBytes());
    CHECK(fs.readWhole(path) == allBytes());
    // Six bytes replace 256, so a write over the old contents without cutting the file short would
    // leave a tail behind. The check reads with readRaw and so does not depend on the adapter's
    // own reading.
    fs.replaceWhole(path, "second");
    CHECK(readRaw(folder / L"notedata.dat") == "second");
    // Empty contents are valid: the file stays, now with no bytes, and readWhole returns an empty
    // string instead of throwing.
    fs.replaceWhole(path, "");
    CHECK(fs.readWhole(path).empty());

    const std::string big(300000, 'b'); // more than one read and write chunk
    writeRaw(folder / L"source.dat", big);
    // The result says whether the copy was made. A taken target gives false, as the second call
    // shows, while real failures are thrown as FileFailure.
    CHECK(fs.copyToNew(folder.path() + "source.dat", folder.path() + "copy.txt"));
    CHECK(readRaw(folder / L"copy.txt") == big);
    // An existing target is left alone.
    writeRaw(folder / L"taken.txt", "keep me");
    CHECK_FALSE(fs.copyToNew(folder.path() + "source.dat", folder.path() + "taken.txt"));
    CHECK(readRaw(folder / L"taken.txt") == "keep me");

    CHECK(shown(allNames(folder.wide())) ==
          shown(std::vector<std::string>{"copy.txt", "notedata.dat", "source.dat", "taken.txt"}));
}

TEST_CASE("a file is kept aside under a new name in one step and a taken name is left alone") {
    TempFolder folder;
    Win32FileSystem fs;
    const std::string source = folder.path() + "notedata.recovery";
    writeRaw(folder / L"notedata.recovery", "typed");
    writeRaw(folder / L"Unsaved_12-18-2026_20-41-07.txt", "earlier");
    // The second 20-41-07 is taken by the file written above, so the name moves on to 20-41-08.
    // Copy mode leaves the source in place, which the moves below need.
    CHECK(qp::keepAside(fs, source, folder.path(), "Unsaved_", {2026, 12, 18, 20, 41, 7, 0}, KeepAsideMode::Copy) ==
          "Unsaved_12-18-2026_20-41-08.txt");
    // A taken target makes the move return false and leaves the source where it was, so the next
    // line can still move the same file.
    CHECK_FALSE(fs.moveToNew(source, folder.path() + "Unsaved_12-18-2026_20-41-07.txt"));
    CHECK(fs.moveToNew(source, folder.path() + "Unsaved_12-18-2026_20-41-09.txt"));
    CHECK(readRaw(folder / L"Unsaved_12-18-2026_20-41-07.txt") == "earlier");
    CHECK(readRaw(folder / L"Unsaved_12-18-2026_20-41-08.txt") == "typed");
    CHECK(readRaw(folder / L"Unsaved_12-18-2026_20-41-09.txt") == "typed");
    CHECK(failureOf([&] { fs.moveToNew(source, folder.path() + "x.txt"); }) == FileError::FileNotFound);
    // A folder of that name is no file to move.
    REQUIRE(CreateDirectoryW((folder / L"notedata.recovery").c_str(), nullptr));
    // Windows renames a folder as readily as a file, so the adapter has to tell the two apart here
    // and report the source as missing.
    CHECK(failureOf([&] { fs.moveToNew(source, folder.path() + "x.txt"); }) == FileError::FileNotFound);
    // No "x.txt" in the list shows that the two failed moves made nothing, and "notedata.recovery"
    // is now the folder created above.
    CHECK(shown(allNames(folder.wide())) ==
          shown(std::vector<std::string>{"Unsaved_12-18-2026_20-41-07.txt", "Unsaved_12-18-2026_20-41-08.txt",
                                         "Unsaved_12-18-2026_20-41-09.txt", "notedata.recovery"}));
}

TEST_CASE("a file held open by another program gives Permission denied and keeps its contents") {
    struct Holder {
        std::string name;
        std::function<std::unique_ptr<FileHolder>(const std::wstring&)> hold;
    };
    // Each row makes its holder only when called, because the path to hold is not known until the
    // loop has created that round's folder.
    const Holder holders[] = {
        {"another handle", [](const std::wstring& path) { return std::make_unique<HeldHere>(path); }},
        {"another process", [](const std::wstring& path) { return std::make_unique<HeldByOtherProcess>(path); }},
    };
    for (const auto& holder : holders) {
        CAPTURE(holder.name);
        TempFolder folder;
        Win32FileSystem fs;
        const std::string path = folder.path() + "notedata.dat";
        writeRaw(folder / L"notedata.dat", "\"before\"\r\n");
        {
            // The holder lives only in this inner block. It has to be gone before the raw read
            // after the block, which checks the file once nobody holds it.
            const auto held = holder.hold(folder / L"notedata.dat");
            CHECK(failureOf([&] { fs.readWhole(path); }) == FileError::PermissionDenied);
            CHECK(failureOf([&] { sharedRead(fs, path); }) == FileError::PermissionDenied);
            CHECK(failureOf([&] { fs.replaceWhole(path, "after"); }) == FileError::PermissionDenied);
            CHECK(failureOf([&] { fs.copyToNew(path, folder.path() + "backup.txt"); }) == FileError::PermissionDenied);
            CHECK(failureOf([&] { fs.moveToNew(path, folder.path() + "moved.txt"); }) == FileError::PermissionDenied);

            Notebook nb;
            nb.pageText(1) = "after";
            // A save reports its failure by throwing, while the load below returns its failures in
            // a list and does not throw.
            CHECK(failureOf([&] { qp::savePages(nb, fs, kSystemCodePage, folder.path(), kNoon); }) ==
                  FileError::PermissionDenied);
            // The single entry stands for the held data file. The label file is absent too, but
            // that adds no entry, and the folder listing after the block shows that none was
            // created.
            CHECK(qp::loadNotebook(nb, fs, kSystemCodePage, folder.path()) ==
                  std::vector<FileError>{FileError::PermissionDenied});
        }
        CHECK(readRaw(folder / L"notedata.dat") == "\"before\"\r\n");
        // The failed calls tried to make a backup, a copy and a moved file. Only the original name
        // may remain, so a partial or temporary file from any of them fails here.
        CHECK(shown(allNames(folder.wide())) == shown(std::vector<std::string>{"notedata.dat"}));
    }
}

TEST_CASE("a shared read goes along with a writer that shares the file, and never returns a file written meanwhile") {
    TempFolder folder;
    Win32FileSystem fs;
    const std::string path = folder.path() + "notedata.dat";
    const std::wstring wide = folder / L"notedata.dat";

    // A sync program writing the file in place lets readers in: the shared read takes what is
    // there, while the program's own reads keep others out and so fail.
    writeRaw(wide, "\"before\"\r\n");
    {
        const HANDLE writer =
            CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE(writer != INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // The 9 bytes are two double quotes, the five letters of "after", CR and LF. The file was
        // truncated on opening, so they are its whole contents.
        REQUIRE(WriteFile(writer, "\"after\"\r\n", 9, &written, nullptr));
        CHECK(sharedRead(fs, path) == "\"after\"\r\n");
        CHECK(failureOf([&] { fs.readWhole(path); }) == FileError::PermissionDenied);
        // The writer has to be closed before the same file is written afresh for the second part
        // of the test.
        CloseHandle(writer);
    }

    // A writer that keeps changing the file's first and last byte together, every 15 ms, while a
    // file of 32 MB is read: a read that met a write would hold an old first byte and a new last
    // one. Each read is whole and alike at both ends, or fails as a held file does.
    std::string bytes(32u << 20, 'a');
    // Both ends hold 'a' at the start, so a read that finishes before the first write counts as
    // whole.
    writeRaw(wide, bytes);
    // The flag is written by the test thread and read by the writer thread, so it has to be
    // atomic. The path and the big string are only read while both threads run.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const HANDLE file =
            CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // If the file cannot be opened the thread just ends. With no writes to meet, the count of
        // refused reads stays short and the check after the loop reports it.
        if (file == INVALID_HANDLE_VALUE) return;
        // The mark runs from 'b' to 'z' and starts over. It never returns to 'a', the filling of
        // the file, so each round changes both end bytes to a value other than the one before.
        for (char mark = 'b'; !stop; mark = mark == 'z' ? 'b' : static_cast<char>(mark + 1)) {
            DWORD written = 0;
            LARGE_INTEGER at{};
            SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
            WriteFile(file, &mark, 1, &written, nullptr);
            // The last byte is at offset 33554431, one less than the 33554432 bytes of 32 MB.
            // Between this write and the first one the two ends differ, which is the state a read
            // must not return.
            at.QuadPart = static_cast<LONGLONG>(bytes.size() - 1);
            SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
            WriteFile(file, &mark, 1, &written, nullptr);
            // The long pause follows the marks whose character code divides by 4: 'd' (100), 'h',
            // 'l', 'p', 't' and 'x' (120), 6 of the 25 letters.
            Sleep(mark % 4 == 0 ? 250 : 15); // a pause now and then, in which a read goes through whole
        }
        CloseHandle(file);
    });
    int whole = 0;
    int refused = 0;
    int torn = 0;
    int other = 0;
    const ULONGLONG until = GetTickCount64() + 60000;
    // The loop wants three refused and three whole reads, stops at once on a torn read or another
    // failure, and gives up after 60 seconds. The final check asks for only one whole read, so a
    // slow machine that hits the limit can still pass.
    while ((refused < 3 || whole < 3) && torn + other == 0 && GetTickCount64() < until) {
        try {
            const std::string read = sharedRead(fs, path);
            // The size is compared first: on an empty string the test ends there, and front() and
            // back(), which need at least one character, are not called.
            if (read.size() != bytes.size() || read.front() != read.back()) {
                ++torn;
            } else {
                ++whole;
            }
        } catch (const FileFailure& failure) {
            if (failure.error() == FileError::PermissionDenied) {
                ++refused;
            } else {
                ++other;
            }
        }
    }
    // The flag has to be set before the join, or the writer would never leave its loop and the
    // join would wait for ever.
    stop = true;
    writer.join();
    CHECK_MESSAGE(torn == 0, "a read that met a write was returned as whole");
    CHECK(other == 0);
    CHECK(refused >= 3); // reads that met a write were seen, so the check above was put to the test
    CHECK(whole >= 1);
}

TEST_CASE("a missing folder gives Path not found and a missing file File not found") {
    TempFolder folder;
    Win32FileSystem fs;
    const std::string missing = folder.path() + "gone\\";
    // The existence test answers false for a missing folder, while the calls below it throw for
    // the same folder.
    CHECK_FALSE(fs.fileExists(missing + "notedata.dat"));
    CHECK(failureOf([&] { fs.readWhole(missing + "notedata.dat"); }) == FileError::PathNotFound);
    CHECK(failureOf([&] { fs.replaceWhole(missing + "notedata.dat", "x"); }) == FileError::PathNotFound);
    CHECK(failureOf([&] { fs.listFiles(missing, "Prev_data"); }) == FileError::PathNotFound);
    Notebook nb;
    // The notebook is untouched, and still the save has to throw: it is not skipped for want of
    // changes.
    CHECK(failureOf([&] { qp::savePages(nb, fs, kSystemCodePage, missing, kNoon); }) == FileError::PathNotFound);

    // Here the folder exists and only the last part of the path is missing, which is what
    // separates File not found from Path not found.
    CHECK(failureOf([&] { fs.readWhole(folder.path() + "notedata.dat"); }) == FileError::FileNotFound);
    CHECK(failureOf([&] { fs.deleteFile(folder.path() + "Prev_Data_x.txt"); }) == FileError::FileNotFound);
    // A folder of the data file's name is no data file.
    REQUIRE(CreateDirectoryW((folder / L"notedata.dat").c_str(), nullptr));
    CHECK_FALSE(fs.fileExists(folder.path() + "notedata.dat"));
}

TEST_CASE("the listing ignores letter case and skips folders and hidden and system files") {
    TempFolder folder;
    // Three of these names start with the prefix when case is ignored. "Prev_dat.txt" is one
    // letter short of it, and "xPrev_data.txt" contains it but does not start with it.
    for (const wchar_t* name : {L"Prev_Data_a.txt", L"PREV_DATA_b.txt", L"prev_data_c.txt", L"Prev_dat.txt",
                                L"other.txt", L"xPrev_data.txt"}) {
        writeRaw(folder / name, "x");
    }
    writeRaw(folder / L"Prev_Data_hidden.txt", "x", FILE_ATTRIBUTE_HIDDEN);
    writeRaw(folder / L"Prev_Data_system.txt", "x", FILE_ATTRIBUTE_SYSTEM);
    // The folder's name fits the prefix as well, so only its being a folder keeps it out of the
    // listing.
    REQUIRE(CreateDirectoryW((folder / L"Prev_data_folder").c_str(), nullptr));
    Win32FileSystem fs;
    CHECK(sorted(fs.listFiles(folder.path(), "Prev_data")) ==
          std::vector<std::string>{"PREV_DATA_b.txt", "Prev_Data_a.txt", "prev_data_c.txt"});
    // Hidden and system files still exist as far as the data file look-up is concerned.
    CHECK(fs.fileExists(folder.path() + "Prev_Data_hidden.txt"));
    CHECK(fs.fileExists(folder.path() + "Prev_Data_system.txt"));
}

TEST_CASE("a hidden data file is loaded, backed up and stays hidden after a save") {
    TempFolder folder;
    writeRaw(folder / L"notedata.dat", records({"hidden page"}), FILE_ATTRIBUTE_HIDDEN);
    Win32FileSystem fs;
    Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, kSystemCodePage, folder.path()).empty());
    CHECK(nb.pageText(1) == "hidden page");

    nb.pageText(1) = "new text";
    qp::savePages(nb, fs, kSystemCodePage, folder.path(), kNoon);
    // The listing leaves out hidden files, so finding the backup here also shows that the copy did
    // not take over the hidden attribute.
    const auto backups = fs.listFiles(folder.path(), "Prev_data");
    REQUIRE(backups.size() == 1);
    CHECK(readRaw(folder / widePath(backups[0])) == records({"hidden page"}));
    // The first record is 12 bytes long: 8 for the text, 2 double quotes, CR and LF. The records
    // of the other pages follow and are not compared.
    CHECK(readRaw(folder / L"notedata.dat").substr(0, 12) == "\"new text\"\r\n");
    CHECK((GetFileAttributesW((folder / L"notedata.dat").c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0);
}

TEST_CASE("a save in a real folder keeps the 50 newest backups and leaves other files alone") {
    TempFolder folder;
    Win32FileSystem fs;
    // 60 backups from December 2024 to January 2025: by name the January ones sort first.
    std::vector<std::string> expected;
    // The index runs from oldest to newest: 0 to 29 are December 1 to 30, and 30 to 59 are January
    // 1 to 30.
    for (int i = 0; i < 60; ++i) {
        const qp::LocalTime t =
            i < 30 ? qp::LocalTime{2024, 12, 1 + i, 8, 0, 0, 0} : qp::LocalTime{2025, 1, i - 29, 8, 0, 0, 0};
        const std::string name = qp::backupFileName(qp::backupStamp(t), i);
        writeRaw(folder / widePath(name), "old");
        // With the new backup there would be 61, so 11 have to go. Indexes 0 to 10 are removed,
        // and 49 old ones (11 to 59) stay beside the new one.
        if (i >= 11) expected.push_back(name); // the 11 oldest make room for the new one
    }
    writeRaw(folder / L"Prev_data_notes.txt", "mine");
    // This name has the form of a backup and the oldest date of all, so a clean-up that counted
    // hidden files would delete it first.
    writeRaw(folder / L"Prev_Data_01-01-2000_00-00-00 rnd 1.txt", "hidden", FILE_ATTRIBUTE_HIDDEN);
    writeRaw(folder / L"notedata.dat", records({"previous"}));

    Notebook nb;
    nb.pageText(1) = "current";
    qp::savePages(nb, fs, kSystemCodePage, folder.path(), kNoon);

    const auto backups = fs.listFiles(folder.path(), "Prev_Data_");
    CHECK(backups.size() == 51); // 50 backups and the user's own file
    std::vector<std::string> made;
    for (const auto& name : backups) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test. The part after "rnd " is not known beforehand, so the new backup is
        // picked out by its date.
        if (name.rfind("Prev_Data_03-14-2025_12-00-07 rnd ", 0) == 0) made.push_back(name);
    }
    REQUIRE(made.size() == 1);
    CHECK(readRaw(folder / widePath(made[0])) == records({"previous"}));
    expected.push_back(made[0]);
    expected.push_back("Prev_data_notes.txt");
    CHECK(shown(sorted(backups)) == shown(sorted(expected)));
    CHECK(fs.fileExists(folder.path() + "Prev_Data_01-01-2000_00-00-00 rnd 1.txt"));
    CHECK(readRaw(folder / L"notedata.dat") == qp::noteDataBytes(nb, kSystemCodePage));
}

TEST_CASE("a program folder named outside the ANSI code page works") {
    TempFolder folder(L"Σημειώσεις 笔记");
    const std::string utf8 = folder.path();
    CHECK(utf8.find("\xCE\xA3") != std::string::npos); // the Greek capital sigma, as UTF-8

    Win32FileSystem fs;
    Notebook nb;
    nb.pageText(1) = "first";
    qp::savePages(nb, fs, kSystemCodePage, utf8, kNoon);
    // Both saves use the same time. The first finds no data file and so makes no backup; the
    // second backs up the first one's file, which is the single backup counted below.
    nb.pageText(1) = "second";
    qp::savePages(nb, fs, kSystemCodePage, utf8, kNoon);
    qp::LabelList labels;
    labels.fill("Label");
    qp::writeLabelFile(fs, kSystemCodePage, utf8, labels);

    // A fresh notebook is loaded, so the text and labels checked below can only have come from the
    // files.
    Notebook back;
    CHECK(qp::loadNotebook(back, fs, kSystemCodePage, utf8).empty());
    CHECK(back.pageText(1) == "second");
    CHECK(back.pageLabel(20) == "Label");
    CHECK(fs.listFiles(utf8, "Prev_data").size() == 1);

    // The program itself, started from such a folder, finds its folder.
    REQUIRE(CopyFileW(ownProgram().c_str(), (folder / L"program.exe").c_str(), TRUE));
    // The helper returns 0 only after writing the folder it found into program-folder.txt. It
    // returns 2 when that fails and 1 for a role it does not know.
    CHECK(runHelper(folder / L"program.exe", "program-folder") == 0);
    CHECK(readRaw(folder / L"program-folder.txt") == utf8);
}

TEST_CASE("the program folder ends in a backslash and holds the running program") {
    const std::string folder = platform::programFolder();
    // This has to be a REQUIRE, because back() on the next line needs a string that is not empty.
    REQUIRE_FALSE(folder.empty());
    CHECK(folder.back() == '\\');
    CHECK(widePath(folder) + ownProgram().substr(ownProgram().find_last_of(L'\\') + 1) == ownProgram());
}

// The next two need a folder that a script mounted (tests/wine/file_faults.sh); they are skipped
// in the ordinary run and run by that script with --no-skip.

TEST_CASE("a full disk fails the save with Disk full and loses nothing" * doctest::skip()) {
    const std::wstring disk = scriptFolder("QP_FULL_DISK_DIR");
    REQUIRE_MESSAGE(!disk.empty(), "QP_FULL_DISK_DIR names a small tmpfs");
    TempFolder folder(L"full", disk);
    Win32FileSystem fs;
    const std::string data = folder.path() + "notedata.dat";
    const std::string old = records({std::string(8000, 'o')});
    // The old file is written while there is still room. doctest runs the test case afresh for
    // each SUBCASE, so both start from this state in a new folder.
    fs.replaceWhole(data, old);

    SUBCASE("no room for the backup") {
        // Fill what is left; Wine may report a short count first, so write until it refuses.
        const HANDLE filler =
            CreateFileW((folder / L"filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        REQUIRE(filler != INVALID_HANDLE_VALUE);
        const std::string block(4096, 'f');
        // The count starts at 1 only to let the loop begin. It then ends when a write fails or
        // writes nothing, or after 1000 blocks, about 4 MB.
        DWORD written = 1;
        for (int i = 0; i < 1000 && written > 0; ++i) {
            if (!WriteFile(filler, block.data(), 4096, &written, nullptr)) break;
        }
        CloseHandle(filler);

        CHECK(failureOf([&] { fs.replaceWhole(data, records({std::string(8000, 'n')})); }) == FileError::DiskFull);
        CHECK(failureOf([&] { fs.copyToNew(data, folder.path() + "copy.txt"); }) == FileError::DiskFull);
        Notebook nb;
        nb.pageText(1) = "new";
        CHECK(failureOf([&] { qp::savePages(nb, fs, kSystemCodePage, folder.path(), kNoon); }) == FileError::DiskFull);
        // The notebook must still count as changed after the failure, so that the text is not
        // taken for saved.
        CHECK(nb.hasChanges());
        CHECK(shown(allNames(folder.wide())) == shown(std::vector<std::string>{"filler", "notedata.dat"}));
    }
    SUBCASE("room for the backup but not for the new pages") {
        Notebook nb;
        // The new page is seven times the 8000 letters of the old one, so the small backup can fit
        // where the new data file does not.
        nb.pageText(1) = std::string(56000, 'n');
        CHECK(failureOf([&] { qp::savePages(nb, fs, kSystemCodePage, folder.path(), kNoon); }) == FileError::DiskFull);
        CHECK(nb.hasChanges());
        // The backup fitted, but the old file is still in place: the copy is removed again.
        CHECK(shown(allNames(folder.wide())) == shown(std::vector<std::string>{"notedata.dat"}));
    }
    CHECK(readRaw(folder / L"notedata.dat") == old);
}

TEST_CASE("a read-only program folder fails the save with Permission denied" * doctest::skip()) {
    const std::wstring readOnly = scriptFolder("QP_READONLY_DIR");
    REQUIRE_MESSAGE(!readOnly.empty(), "QP_READONLY_DIR names a read-only mount holding the two files");
    // The same folder is kept in two forms: UTF-8 for the adapter and the program's functions,
    // wide for the raw helpers that check the result.
    const std::string folder = utf8Path(readOnly);
    // The names and contents are recorded before the load, because the load itself already tries
    // to write the label file.
    const auto namesBefore = allNames(readOnly);
    const std::string dataBefore = readRaw(readOnly + L"notedata.dat");
    const std::string labelsBefore = readRaw(readOnly + L"notepages.dat");
    Win32FileSystem fs;

    // The label file cannot be rewritten at start-up: reported, and the pages load all the same.
    Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, kSystemCodePage, folder) == std::vector<FileError>{FileError::PermissionDenied});
    CHECK(nb.pageLabel(1) == "Mine");
    CHECK(nb.pageText(1) == "kept");

    nb.pageText(1) = "changed";
    CHECK(failureOf([&] { qp::savePages(nb, fs, kSystemCodePage, folder, kNoon); }) == FileError::PermissionDenied);
    CHECK(failureOf([&] { fs.replaceWhole(folder + "notedata.dat", "x"); }) == FileError::PermissionDenied);
    CHECK(std::string(qp::describe(FileError::PermissionDenied)) == "Permission denied");
    CHECK(readRaw(readOnly + L"notedata.dat") == dataBefore);
    CHECK(readRaw(readOnly + L"notepages.dat") == labelsBefore);
    CHECK(shown(allNames(readOnly)) == shown(namesBefore));
}
