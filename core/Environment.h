// What the program's operations reach the computer through: the files, the code page, the clock and
// the program folder. The program builds one at start-up and hands it down to its session and its
// windows; tests build one of fakes.
#pragma once

#include "FileError.h"

#include <string>

namespace qp {

class Clock;
class CodePage;
class FileSystem;

struct Environment {
    FileSystem& files;
    const CodePage& codePage;
    const Clock& clock;
    // The folder that holds the program file, with its trailing backslash: every file of the
    // notebook lies there. Empty when it could not be found out, and then `folderError` says why.
    std::string folder;
    FileError folderError = FileError::PathFileAccessError;

    // The program folder; throws FileFailure with the reason when it could not be found out, so
    // that each operation reports it as it reports a file that fails.
    const std::string& programFolder() const {
        if (folder.empty()) throw FileFailure(folderError);
        return folder;
    }
};

} // namespace qp
