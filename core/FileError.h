// The failures a file operation can report, each with the description the user sees after "Error!: ".
#pragma once

#include <exception>

namespace qp {

enum class FileError {
    FileNotFound,        // "File not found"
    PathNotFound,        // "Path not found"
    DeviceUnavailable,   // "Device unavailable"
    DiskNotReady,        // "Disk not ready"
    PermissionDenied,    // "Permission denied"
    DiskMediaError,      // "Disk media error"
    DiskFull,            // "Disk full"
    TooManyFiles,        // "Too many files"
    OutOfMemory,         // "Out of memory"
    IllegalFunctionCall, // "Illegal function call"
    InputPastEnd,        // "Input past end"
    PathFileAccessError, // "Path/file access error"
};

const char* describe(FileError error);

// Thrown by the file layer and the record reader; each user operation catches it in one place.
class FileFailure : public std::exception {
public:
    explicit FileFailure(FileError error) : m_error(error) {}
    FileError error() const { return m_error; }
    const char* what() const noexcept override { return describe(m_error); }

private:
    FileError m_error;
};

} // namespace qp
