// The narrow file-system interface the core reaches the platform through.
//
// Paths are UTF-8 byte strings; the Win32 adapter turns them into wide paths, so a program folder
// whose name lies outside the ANSI code page works. File contents are bytes, never converted.
// Every operation reports a failure by throwing FileFailure.
#pragma once

#include "LocalTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

// When a file was last written: `ticks` orders it against other files' times (100-nanosecond
// units on the platform's universal clock), `local` is the same moment on the local clock.
struct WriteTime {
    std::int64_t ticks = 0;
    LocalTime local{};
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when an ordinary file (not a folder) of that name exists; hidden and system files count.
    virtual bool fileExists(const std::string& path) = 0;

    // The whole file, opened for exclusive use (no sharing with other programs).
    virtual std::string readWhole(const std::string& path) = 0;

    // The whole file into `bytes` (its room kept, so that a caller reading the same file again and
    // again allocates nothing anew), read while other programs may go on reading, writing,
    // renaming or deleting it: for a file someone else puts into the folder (a sync program
    // bringing another computer's Save), which the program must not keep others from. A read
    // during which the file was written to (its size or its last write time moved) fails with
    // PermissionDenied, as for a file held by another program, so that a file caught half-way
    // through a change is never taken for whole: the caller reads it again later. On failure
    // `bytes` holds nothing of use.
    virtual void readShared(const std::string& path, std::string& bytes) = 0;

    // When the ordinary file was last written; a missing file (or a folder of that name) fails
    // with FileNotFound.
    virtual WriteTime lastWrite(const std::string& path) = 0;

    // Replaces the file safely: the bytes go to a temporary file in the same folder (whose name
    // never begins with "Prev_data"), which is flushed and then moved over the target in one step.
    // On failure the target is unchanged and the temporary file is gone.
    virtual void replaceWhole(const std::string& path, std::string_view bytes) = 0;

    // Copies a file byte for byte to a new file; fails with PermissionDenied (or another error)
    // and leaves no partial copy behind. Returns false, without failing, when `to` already exists.
    virtual bool copyToNew(const std::string& from, const std::string& to) = 0;

    // Gives an ordinary file a new name in the same folder, in one step. Returns false, without
    // failing and without touching either file, when `to` already exists; a missing `from` (or a
    // folder of that name) fails with FileNotFound.
    virtual bool moveToNew(const std::string& from, const std::string& to) = 0;

    // Names (without the folder) of the ordinary files in `folder` whose names begin with
    // `namePrefix`, letter case ignored, in the platform's listing order. Folders and files with
    // the hidden or system attribute are not listed.
    virtual std::vector<std::string> listFiles(const std::string& folder, std::string_view namePrefix) = 0;

    // Deletes a file; a file that is not there fails with FileNotFound.
    virtual void deleteFile(const std::string& path) = 0;
};

} // namespace qp
