// The recovery file: the pages typed since the last load or save, kept in the note data file's
// format, so that a crash, a killed process or a power cut loses nothing. Each computer keeps its
// own ("notedata-DESKTOP.recovery", recoveryFileName in SyncNames.h), so that two computers sharing
// the folder through a sync program never write or take each other's; "notedata.recovery" is the
// name every computer used before. The functions below take the file's name; it defaults to that
// older name.
#pragma once

#include "FileError.h"
#include "FolderLayout.h"
#include "LocalTime.h"
#include "Notebook.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

class CodePage;
class FileSystem;

// Replaces the recovery file with `bytes`, the note data file's bytes of the pages to keep
// (noteDataBytes), by the same safe replace as the data file: a kill at any moment leaves the
// previous recovery file or the new one, whole. Throws FileFailure.
void writeRecovery(std::string_view bytes, FileSystem& fs, const std::string& programFolder,
                   std::string_view fileName = kRecoveryFileName);

// Removes the recovery file; one that is not there is no failure. Throws FileFailure.
void removeRecovery(FileSystem& fs, const std::string& programFolder, std::string_view fileName = kRecoveryFileName);

enum class RecoveryState {
    Absent,       // no recovery file
    SameAsLoaded, // read whole and exactly, and its pages are the ones just loaded: nothing to restore
    Offered,      // read whole and exactly, written after "notedata.dat", and other pages than it holds
    Older,        // read whole and exactly, but not written after "notedata.dat": left from before a save
    NotWhole,     // read, but not whole and exactly (cut short, empty, unquoted, more than 20 records)
    Unreadable,   // it could not be read (`error` tells why)
};

struct RecoveryFound {
    RecoveryState state = RecoveryState::Absent;
    FileError error = FileError::PathFileAccessError;
    std::array<std::string, kPageCount> pages; // pages 1..20 when Offered
    std::vector<int> changedPages;             // when Offered: the pages that differ from the loaded ones
    LocalTime lastWrite{};                     // when Offered: the recovery file's last write, local time
};

// Reads the recovery file, if there is one, and judges it against the notebook just loaded from
// "notedata.dat" and that file's last write. Never throws a FileFailure. A folder of the file's
// name counts as unreadable.
RecoveryFound findRecovery(const Notebook& loaded, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
                           std::string_view fileName = kRecoveryFileName);

// The question about an Offered file: its first sentence, then the pages that differ and when the
// file was last written ("Pages 3 and 6, last typed 12-19-2026 at 14:02.").
std::string recoveryQuestion(const RecoveryFound& found);

// The recovered pages become the notebook's, page 1 current. What was loaded still counts as
// what is on disk, so the recovered pages are unsaved changes until a save; that save first keeps
// "notedata.dat" as it was under an "Unread_" name, as after a start that could not read it.
void restoreRecovery(Notebook& nb, RecoveryFound& found);

// Renames the recovery file to "Unsaved_" + the date and time + ".txt", under a name not yet
// taken (with " on " and `computer` before ".txt" when one is given); returns that name. Throws
// FileFailure and then leaves the recovery file where it was.
std::string keepRecoveryAside(FileSystem& fs, const std::string& programFolder, const LocalTime& time,
                              std::string_view fileName = kRecoveryFileName, std::string_view computer = {});

// The notice after an Older or NotWhole file was renamed to `unsavedName` instead of being offered.
std::string recoveryKeptAsideNotice(RecoveryState state, const std::string& unsavedName,
                                    std::string_view fileName = kRecoveryFileName);

// What the recovery file could not be: read or renamed (at start-up), written or removed (while
// the program runs).
enum class RecoveryStep { Read, Rename, Write, Remove };

// The description after "Error!: " when the recovery file fails a step: the file, the step and the
// reason, and that until it works again unsaved notes are not kept safe from a crash.
std::string recoveryFailureText(RecoveryStep step, FileError error, std::string_view fileName = kRecoveryFileName);

} // namespace qp
