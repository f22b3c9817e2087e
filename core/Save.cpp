// The save's file steps: the Unread_ copy, the backup, the pages, the retention.
#include "Save.h"

#include "Backups.h"
#include "Constants.h"
#include "DataFile.h"
#include "FileError.h"
#include "FileSystem.h"
#include "FolderLayout.h"
#include "KeepAside.h"
#include "Notebook.h"
#include "OutsideChanges.h"

#include <algorithm>
#include <optional>

namespace qp {

namespace {

constexpr std::string_view kReminder =
    "Remember, if you ever accidently delete something and click Save, you can easily recover by going to the folder "
    "where the program is.  Open any of the last 50 saved data files. Then, copy your missing data from a previous "
    "save and paste it back into the program.";

// Copies "notedata.dat" to the first free backup name, starting at the drawn number; an existing
// backup is never overwritten. Returns the name.
std::string makeBackup(FileSystem& fs, const std::string& dataPath, const std::string& programFolder,
                       const std::string& stamp, int drawn) {
    constexpr int kTries = 100000;
    for (int i = 0; i < kTries; ++i) {
        // The drawn number first, then the others of 0..99 in turn, then numbers beyond 99 (only
        // when all hundred were taken within one second).
        const int number = i < 100 ? (drawn + i) % 100 : i;
        std::string name = backupFileName(stamp, number);
        if (fs.copyToNew(dataPath, programFolder + name)) return name;
    }
    throw FileFailure(FileError::PathFileAccessError);
}

// Removes the backup this save made unless the save got as far as replacing "notedata.dat": the
// old file is then still in place, byte for byte, and the copy would only crowd out older ones.
class BackupOfThisSave {
public:
    BackupOfThisSave(FileSystem& fs, std::string path) : m_fs(fs), m_path(std::move(path)) {}
    BackupOfThisSave(const BackupOfThisSave&) = delete;
    BackupOfThisSave& operator=(const BackupOfThisSave&) = delete;
    ~BackupOfThisSave() {
        if (m_path.empty()) return;
        try {
            m_fs.deleteFile(m_path);
        } catch (...) {
            // The save's own failure is the one to report; a copy left over loses nothing.
        }
    }
    void keep() { m_path.clear(); }

private:
    FileSystem& m_fs;
    std::string m_path;
};

} // namespace

void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time, std::string& buffer) {
    savePages(nb, fs, cp, programFolder, time, buffer, SaveGuard{});
}

void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time, std::string& buffer, const SaveGuard& guard) {
    const std::string dataPath = programFolder + kDataFileName;
    const std::string stamp = backupStamp(time);

    const bool dataExists = fs.fileExists(dataPath);
    if (nb.dataFileUnread) {
        // Kept apart from the backups: never counted, never deleted by their retention.
        if (dataExists)
            keepAside(fs, dataPath, programFolder, kUnreadPrefix, time, KeepAsideMode::Copy, guard.computer);
        nb.dataFileUnread = false;
    }

    std::string made;
    if (dataExists) made = makeBackup(fs, dataPath, programFolder, stamp, drawBackupNumber(time));
    BackupOfThisSave backup(fs, made.empty() ? std::string() : programFolder + made);

    noteDataBytes(nb, cp, buffer);
    if (guard.expected && guard.expected->known) {
        // As late as the file can be looked at: another computer's Save that arrived since the
        // last look is merged first, never written over. A file that is gone is written anew.
        std::optional<std::string> current;
        if (fs.fileExists(dataPath)) {
            try {
                current = fs.readWhole(dataPath);
            } catch (const FileFailure& failure) {
                if (failure.error() != FileError::FileNotFound) throw;
            }
        }
        if (current && !guard.expected->matches(current)) throw DataFileChangedOutside{};
    }
    fs.replaceWhole(dataPath, buffer);
    backup.keep();
    // The file is replaced in one step, so the pages count as saved only once it has been.
    nb.markSaved();

    // Old backups go only now that the new pages are on disk. The backup just made holds the
    // latest notes before them: it is kept whatever the others' names say (several saves within
    // one second, a clock set back).
    std::vector<std::string> listed = fs.listFiles(programFolder, kBackupListPrefix);
    std::size_t keep = kBackupKeep;
    if (!made.empty()) {
        const auto before = listed.size();
        listed.erase(std::remove(listed.begin(), listed.end(), made), listed.end());
        if (listed.size() < before) --keep;
    }
    for (const auto& name : backupsToDelete(listed, keep, time))
        fs.deleteFile(programFolder + name);
}

void savePages(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
               const LocalTime& time) {
    std::string buffer;
    savePages(nb, fs, cp, programFolder, time, buffer);
}

std::string saveMessage(SaveMode mode, std::size_t currentPageLength) {
    if (mode == SaveMode::Close) return "Data has been saved!";
    // The number is written with a blank in front, after the blank that ends the first piece.
    return "Data has been saved!  This page has  " + std::to_string(currentPageLength) + " characters.\r\n\r\n" +
           std::string(kReminder);
}

} // namespace qp
