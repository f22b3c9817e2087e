// Writing, finding, restoring and keeping aside the recovery file.
#include "Recovery.h"

#include "DataFile.h"
#include "FileSystem.h"
#include "KeepAside.h"

#include <memory>
#include <new>

namespace qp {

void writeRecovery(std::string_view bytes, FileSystem& fs, const std::string& programFolder) {
    fs.ReplaceWhole(programFolder + kRecoveryFileName, bytes);
}

void removeRecovery(FileSystem& fs, const std::string& programFolder) {
    try {
        fs.Delete(programFolder + kRecoveryFileName);
    } catch (const FileFailure& failure) {
        if (failure.error() != FileError::FileNotFound) throw;
    }
}

RecoveryFound findRecovery(const Notebook& loaded, FileSystem& fs, const CodePage& cp,
                           const std::string& programFolder) {
    RecoveryFound found;
    try {
        // Read straight away rather than looked up first: a folder of that name must fail the
        // read and be reported, where a look-up would call it absent.
        const std::string bytes = fs.ReadWhole(programFolder + kRecoveryFileName);
        const auto pages = std::make_unique<Notebook>();
        readNoteData(bytes, cp, *pages);
        found.state = RecoveryState::SameAsLoaded;
        for (int page = 1; page <= PAGE_COUNT; ++page) {
            if (pages->pageText(page) != loaded.pageText(page)) found.state = RecoveryState::Differs;
            found.pages[static_cast<std::size_t>(page - 1)] = std::move(pages->pageText(page));
        }
    } catch (const FileFailure& failure) {
        found.state = failure.error() == FileError::FileNotFound ? RecoveryState::Absent : RecoveryState::Unreadable;
        found.error = failure.error();
    } catch (const std::bad_alloc&) {
        found.state = RecoveryState::Unreadable;
        found.error = FileError::OutOfMemory;
    }
    if (found.state != RecoveryState::Differs) found.pages = {};
    return found;
}

void restoreRecovery(Notebook& nb, RecoveryFound& found) {
    for (int page = 1; page <= PAGE_COUNT; ++page)
        nb.pageText(page) = std::move(found.pages[static_cast<std::size_t>(page - 1)]);
    nb.currentPage = 1;
}

std::string keepRecoveryAside(FileSystem& fs, const std::string& programFolder, const LocalTime& time) {
    return keepAside(fs, programFolder + kRecoveryFileName, programFolder, kUnsavedPrefix, time, KeepAsideMode::Move);
}

} // namespace qp
