// The one table from failure to the description shown after "Error!: ".
#include "FileError.h"

namespace qp {

// Maps a failure to a string literal, which outlives the exception, so FileFailure::what can hand
// out the pointer without allocating or throwing.
const char* describe(FileError error) {
    switch (error) {
    case FileError::FileNotFound: return "File not found";
    case FileError::PathNotFound: return "Path not found";
    case FileError::DeviceUnavailable: return "Device unavailable";
    case FileError::DiskNotReady: return "Disk not ready";
    case FileError::PermissionDenied: return "Permission denied";
    case FileError::DiskMediaError: return "Disk media error";
    case FileError::DiskFull: return "Disk full";
    case FileError::TooManyFiles: return "Too many files";
    case FileError::OutOfMemory: return "Out of memory";
    case FileError::IllegalFunctionCall: return "Illegal function call";
    case FileError::InputPastEnd: return "Input past end";
    case FileError::PathFileAccessError: return "Path/file access error";
    }
    // Reached only by a value that is no enumerator; with no default above, compilers can warn
    // when a new enumerator lacks its case.
    return "Path/file access error";
}

} // namespace qp
