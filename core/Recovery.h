// The recovery file "notedata.recovery": the pages typed since the last load or save, kept in the
// note data file's format, so that a crash, a killed process or a power cut loses nothing.
#pragma once

#include "FileError.h"
#include "Notebook.h"
#include "Save.h"

#include <array>
#include <string>
#include <string_view>

namespace qp {

class CodePage;
class FileSystem;

inline constexpr const char* kRecoveryFileName = "notedata.recovery";
// The prefix of a recovery file the user chose not to restore; the program never deletes those.
inline constexpr const char* kUnsavedPrefix = "Unsaved_";

// Replaces the recovery file with `bytes`, the note data file's bytes of the pages to keep
// (noteDataBytes), by the same safe replace as the data file: a kill at any moment leaves the
// previous recovery file or the new one, whole. Throws FileFailure.
void writeRecovery(std::string_view bytes, FileSystem& fs, const std::string& programFolder);

// Removes the recovery file; one that is not there is no failure. Throws FileFailure.
void removeRecovery(FileSystem& fs, const std::string& programFolder);

enum class RecoveryState {
    Absent,       // no recovery file
    SameAsLoaded, // its pages are the ones just loaded: nothing to restore
    Differs,      // it holds pages that were never saved
    Unreadable,   // it could not be read (`error` tells why)
};

struct RecoveryFound {
    RecoveryState state = RecoveryState::Absent;
    FileError error = FileError::PathFileAccessError;
    std::array<std::string, PAGE_COUNT> pages; // pages 1..20 when it Differs
};

// Reads the recovery file, if there is one, and compares its pages with the notebook just
// loaded. Never throws a FileFailure. A folder of the file's name counts as unreadable.
RecoveryFound findRecovery(const Notebook& loaded, FileSystem& fs, const CodePage& cp,
                           const std::string& programFolder);

// The recovered pages become the notebook's, page 1 current. What was loaded still counts as
// what is on disk, so the recovered pages are unsaved changes until a save.
void restoreRecovery(Notebook& nb, RecoveryFound& found);

// Renames the recovery file to "Unsaved_" + the date and time + ".txt", under a name not yet
// taken; returns that name. Throws FileFailure and then leaves the recovery file where it was.
std::string keepRecoveryAside(FileSystem& fs, const std::string& programFolder, const LocalTime& time);

} // namespace qp
