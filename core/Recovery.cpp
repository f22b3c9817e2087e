// Writing, finding, restoring and keeping aside the recovery file, and the texts about it.
#include "Recovery.h"

#include "Constants.h"
#include "DataFile.h"
#include "FileSystem.h"
#include "FolderLayout.h"
#include "KeepAside.h"
#include "Paste.h"

#include <cstdio>
#include <memory>
#include <new>

namespace qp {

namespace {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Judges bytes read whole from the disk; the pages only when they are offered.
void judge(RecoveryFound& found, const std::string& bytes, const Notebook& loaded, const CodePage& cp, FileSystem& fs,
           const std::string& programFolder, std::string_view fileName) {
    const auto pages = std::make_unique<Notebook>();
    try {
        // Exact as the load means it for "notedata.dat": every byte mapped, and the pages would be
        // written back as these bytes.
        if (!readNoteDataExactly(bytes, cp, *pages)) {
            found.state = RecoveryState::NotWhole;
            return;
        }
    } catch (const FileFailure&) {
        // A record that cannot be read: the bytes are not what the program writes.
        found.state = RecoveryState::NotWhole;
        return;
    }
    for (int page = 1; page <= kPageCount; ++page) {
        if (pages->pageText(page) != loaded.pageText(page)) found.changedPages.push_back(page);
    }
    if (found.changedPages.empty()) {
        found.state = RecoveryState::SameAsLoaded;
        return;
    }
    // Written after the last save, or it is left from before it (a session that could not remove
    // it, a notebook copied in): only then are its pages the newest the user typed.
    const WriteTime recoveryTime = fs.lastWrite(programFolder + std::string(fileName));
    const std::string dataPath = programFolder + kDataFileName;
    if (fs.fileExists(dataPath) && fs.lastWrite(dataPath).ticks >= recoveryTime.ticks) {
        found.state = RecoveryState::Older;
        found.changedPages.clear();
        return;
    }
    found.state = RecoveryState::Offered;
    found.lastWrite = recoveryTime.local;
    for (int page = 1; page <= kPageCount; ++page)
        found.pages[static_cast<std::size_t>(page - 1)] = std::move(pages->pageText(page));
}

} // namespace

void writeRecovery(std::string_view bytes, FileSystem& fs, const std::string& programFolder,
                   std::string_view fileName) {
    fs.replaceWhole(programFolder + std::string(fileName), bytes);
}

void removeRecovery(FileSystem& fs, const std::string& programFolder, std::string_view fileName) {
    try {
        fs.deleteFile(programFolder + std::string(fileName));
    } catch (const FileFailure& failure) {
        if (failure.error() != FileError::FileNotFound) throw;
    }
}

RecoveryFound findRecovery(const Notebook& loaded, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
                           std::string_view fileName) {
    RecoveryFound found;
    try {
        // Read straight away rather than looked up first: a folder of that name must fail the
        // read and be reported, where a look-up would call it absent.
        const std::string bytes = fs.readWhole(programFolder + std::string(fileName));
        judge(found, bytes, loaded, cp, fs, programFolder, fileName);
    } catch (const FileFailure& failure) {
        found = {};
        found.state = failure.error() == FileError::FileNotFound ? RecoveryState::Absent : RecoveryState::Unreadable;
        found.error = failure.error();
    } catch (const std::bad_alloc&) {
        found = {};
        found.state = RecoveryState::Unreadable;
        found.error = FileError::OutOfMemory;
    }
    return found;
}

std::string recoveryQuestion(const RecoveryFound& found) {
    const LocalTime& t = found.lastWrite;
    char when[64];
    std::snprintf(when, sizeof when, ", last typed %02d-%02d-%04d at %02d:%02d.", t.month, t.day, t.year, t.hour,
                  t.minute);
    return "Notes typed after the last Save were found (the program did not close normally).  Restore them?\r\n\r\n" +
           pageListText(found.changedPages) + when;
}

void restoreRecovery(Notebook& nb, RecoveryFound& found) {
    for (int page = 1; page <= kPageCount; ++page)
        nb.pageText(page) = std::move(found.pages[static_cast<std::size_t>(page - 1)]);
    nb.currentPage = 1;
    // The restored pages replace all twenty at the next save, so what "notedata.dat" holds now is
    // kept first, never counted or deleted as a backup is.
    nb.dataFileUnread = true;
}

std::string keepRecoveryAside(FileSystem& fs, const std::string& programFolder, const LocalTime& time,
                              std::string_view fileName, std::string_view computer) {
    return keepAside(fs, programFolder + std::string(fileName), programFolder, kUnsavedPrefix, time,
                     KeepAsideMode::Move, computer);
}

std::string recoveryKeptAsideNotice(RecoveryState state, const std::string& unsavedName, std::string_view fileName) {
    const std::string why = state == RecoveryState::Older
                                ? " is older than " + quoted(kDataFileName) + ", so it was not offered for restoring."
                                : " could not be read whole, so it was not offered for restoring.";
    return "The recovery file " + quoted(fileName) + why + "  It was renamed to " + quoted(unsavedName) +
           "; open it in any text editor to copy text from it.";
}

std::string recoveryFailureText(RecoveryStep step, FileError error, std::string_view fileName) {
    constexpr const char* kVerbs[] = {"read", "renamed", "written", "removed"};
    const char* verb = kVerbs[static_cast<int>(step)];
    std::string text =
        "The recovery file " + quoted(fileName) + " could not be " + verb + ": " + describe(error) + ".  ";
    if (step == RecoveryStep::Read || step == RecoveryStep::Rename) {
        text += "It is left as it is, and until the program starts again notes you have not saved are lost if it "
                "does not close normally.";
    } else {
        text += "Until this is put right, notes you have not saved are lost if the program does not close normally.";
    }
    return text;
}

} // namespace qp
