// Load and save rows: the program's file work on the largest notebook in a real folder, against the
// bare reads and writes of the same bytes in the same folder.
#include "Alternating.h"
#include "BenchFolder_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"

#include "Backups.h"
#include "Constants.h"
#include "DataFile.h"
#include "FolderLayout.h"
#include "Load.h"
#include "Notebook.h"
#include "Save.h"
#include "Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace {

bool holdsPages(const qp::Notebook& nb, const std::array<std::string, qp::kPageCount>& pages) {
    for (int page = 1; page <= qp::kPageCount; ++page)
        if (nb.pageText(page) != pages[static_cast<std::size_t>(page - 1)]) return false;
    return true;
}

// The load of `data` (today's form or the Unicode form of `pages`) and the label file, against
// reading the same bytes whole: ours at most `target` times that.
bench::Row loadRow(const std::string& name, const std::string& data,
                   const std::array<std::string, qp::kPageCount>& pages, double target) {
    bench::BenchFolder folder("load");
    const std::string labels = bench::longestLabelFile();
    folder.write(qp::kDataFileName, data);
    folder.write(qp::kLabelFileName, labels);

    platform::Win32FileSystem fs;
    qp::Notebook nb;
    std::size_t failures = 0;
    std::size_t bytesRead = 0;
    const bench::Row row = bench::makeRow(
        name,
        bench::alternate([&] { failures += qp::loadNotebook(nb, fs, bench::systemCodePage(), folder.path()).size(); },
                         [&] {
                             bytesRead = bench::readPlain(folder.pathOf(qp::kDataFileName)).size() +
                                         bench::readPlain(folder.pathOf(qp::kLabelFileName)).size();
                         },
                         15, 600),
        target);
    if (failures != 0) bench::reportFault(row.name + ": the load reported failures");
    if (!holdsPages(nb, pages)) bench::reportFault(row.name + ": the pages loaded differ from the file's");
    if (nb.dataFileUnread) bench::reportFault(row.name + ": the file did not count as read exactly");
    if (folder.read(qp::kLabelFileName) != labels) bench::reportFault(row.name + ": the label file changed");
    if (bytesRead != data.size() + labels.size()) bench::reportFault(row.name + ": the reference read short");
    return row;
}

std::vector<bench::Row> loadRows() {
    const std::string unicode = bench::largestUnicodeDataFile();
    if (unicode.compare(0, 3, "\xEF\xBB\xBF") != 0)
        bench::reportFault("load: the Unicode notebook's file lacks the mark");
    // Today's form at most twice the read. The Unicode form checks every character as UTF-8 and
    // compares the pages with what a save would write: at most six times the read.
    return {loadRow("load, 20 full pages and labels", bench::largestDataFile(), bench::largestPages(), 2.0),
            loadRow("load, 20 full pages in the Unicode form", unicode, bench::largestUnicodePages(), 6.0)};
}

// The least that a save which keeps its safety must do, in bare calls: the backup copied under a
// temporary name, flushed and renamed; the folder listed; the oldest backup deleted; the pages
// written to a temporary file, flushed and moved over "notedata.dat". Ours against this shows what
// the program adds to the platform's cost of the same safety.
class BareSafeSave {
public:
    BareSafeSave(const bench::BenchFolder& folder, std::string_view data) : m_folder(folder), m_data(data) {
        m_backups = m_folder.list("Prev_data");
        std::sort(m_backups.begin(), m_backups.end());
    }

    void operator()() {
        const std::string dataPath = m_folder.pathOf(qp::kDataFileName);
        const std::string copyPath = dataPath + ".copy";
        const std::string backup = m_folder.pathOf("Prev_Data_floor " + std::to_string(m_next++) + ".txt");
        m_failed |= !CopyFileA(dataPath.c_str(), copyPath.c_str(), FALSE);
        m_failed |= !flush(copyPath);
        m_failed |= !MoveFileExA(copyPath.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH);
        m_backups.push_back(backup.substr(m_folder.path().size()));

        std::size_t listed = 0;
        WIN32_FIND_DATAA entry{};
        const HANDLE search = FindFirstFileA(m_folder.pathOf("*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do
                ++listed;
            while (FindNextFileA(search, &entry));
            FindClose(search);
        }
        m_failed |= listed < m_backups.size();
        m_failed |= !DeleteFileA(m_folder.pathOf(m_backups.front()).c_str());
        m_backups.erase(m_backups.begin());

        const std::string newPath = dataPath + ".new";
        const HANDLE file = CreateFileA(newPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        m_failed |= !WriteFile(file, m_data.data(), static_cast<DWORD>(m_data.size()), &written, nullptr);
        m_failed |= !FlushFileBuffers(file);
        CloseHandle(file);
        m_failed |= !MoveFileExA(newPath.c_str(), dataPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }

    bool failed() const { return m_failed; }

private:
    static bool flush(const std::string& path) {
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool flushed = FlushFileBuffers(file) != FALSE;
        CloseHandle(file);
        return flushed;
    }

    const bench::BenchFolder& m_folder;
    std::string_view m_data;
    std::vector<std::string> m_backups; // oldest first
    int m_next = 0;
    bool m_failed = false;
};

// Checks what a series of saves left in the folder: the pages in "notedata.dat" and 50 backups
// that each hold them.
void checkSavedFolder(const bench::BenchFolder& folder, const std::string& data, const std::string& rowName) {
    if (folder.read(qp::kDataFileName) != data) bench::reportFault(rowName + ": notedata.dat is not the pages saved");
    const auto backups = folder.list("Prev_data");
    if (backups.size() != static_cast<std::size_t>(qp::kBackupKeep))
        bench::reportFault(rowName + ": " + std::to_string(backups.size()) + " backups left");
    for (const std::string& name : backups) {
        if (folder.read(name) != data) bench::reportFault(rowName + ": the backup " + name + " differs");
    }
}

// The saves of the largest notebook (`fill` gives its pages) in a folder of 50 backups, each one
// second after the one before, all later than the backups, so that each makes a new backup and
// removes the oldest.
class LargestSaves {
public:
    LargestSaves(const char* folderName, void (*fill)(qp::Notebook&)) : m_folder(folderName) {
        fill(m_nb);
        m_data = qp::noteDataBytes(m_nb, bench::systemCodePage());
        m_folder.write(qp::kDataFileName, m_data);
        m_folder.writeBackups(qp::kBackupKeep, m_data);
    }

    void operator()() {
        const int s = m_second++;
        const qp::LocalTime time{2030, 1, 1 + s / 86400, (s / 3600) % 24, (s / 60) % 60, s % 60, 0};
        try {
            qp::savePages(m_nb, m_fs, bench::systemCodePage(), m_folder.path(), time, m_buffer);
        } catch (const qp::FileFailure&) {
            m_failed = true;
        }
    }

    const bench::BenchFolder& folder() const { return m_folder; }
    const std::string& data() const { return m_data; }
    bool failed() const { return m_failed; }

private:
    bench::BenchFolder m_folder;
    platform::Win32FileSystem m_fs;
    qp::Notebook m_nb;
    std::string m_data;
    std::string m_buffer;
    int m_second = 0;
    bool m_failed = false;
};

// The bare I/O of a save in the folder: one copy, one write, one flush, one rename.
class BareSave {
public:
    BareSave(const bench::BenchFolder& folder, std::string_view data) : m_folder(folder), m_data(data) {}

    void operator()() {
        const std::string copyPath = m_folder.pathOf("reference copy.dat");
        const std::string newPath = m_folder.pathOf("reference.dat.new");
        const std::string targetPath = m_folder.pathOf("reference.dat");
        m_failed |= !CopyFileA(m_folder.pathOf(qp::kDataFileName).c_str(), copyPath.c_str(), FALSE);
        const HANDLE file = CreateFileA(newPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        m_failed |= !WriteFile(file, m_data.data(), static_cast<DWORD>(m_data.size()), &written, nullptr);
        m_failed |= !FlushFileBuffers(file);
        CloseHandle(file);
        m_failed |= !MoveFileExA(newPath.c_str(), targetPath.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    bool failed() const { return m_failed; }

private:
    const bench::BenchFolder& m_folder;
    std::string_view m_data;
    bool m_failed = false;
};

// Ours at most `target` times the bare I/O of a save.
bench::Row saveRow(const std::string& name, LargestSaves& save, double target) {
    BareSave bare(save.folder(), save.data());
    const bench::Row row = bench::makeRow(name, bench::alternate(std::ref(save), std::ref(bare), 25, 2500), target);
    if (save.failed()) bench::reportFault(row.name + ": a save failed");
    checkSavedFolder(save.folder(), save.data(), row.name);
    if (bare.failed()) bench::reportFault(row.name + ": the reference's I/O failed");
    return row;
}

std::vector<bench::Row> saveRows() {
    LargestSaves save("save", bench::fillLargest);
    const bench::Row bare = saveRow("save, 20 full pages, 50 backups", save, 1.3);

    bench::BenchFolder floorFolder("save-floor");
    floorFolder.write(qp::kDataFileName, save.data());
    floorFolder.writeBackups(qp::kBackupKeep, save.data());
    BareSafeSave floorSave(floorFolder, save.data());
    // Ours at most 1.1 times bare calls of the same safe steps.
    const bench::Row floor = bench::makeRow("save, vs bare calls of its safe steps",
                                            bench::alternate(std::ref(save), std::ref(floorSave), 25, 2500), 1.1);
    checkSavedFolder(save.folder(), save.data(), floor.name);
    checkSavedFolder(floorFolder, save.data(), floor.name);
    if (floorSave.failed()) bench::reportFault(floor.name + ": the reference's I/O failed");

    LargestSaves unicode("save-unicode", bench::fillLargestUnicode);
    // The Unicode form: every page copied with its double quotes doubled.
    const bench::Row unicodeRow = saveRow("save, 20 full pages in the Unicode form, 50 backups", unicode, 2.0);
    return {bare, floor, unicodeRow};
}

const bool kRegisteredLoad = bench::registerMeasurement({"load", loadRows});
const bool kRegisteredSave = bench::registerMeasurement({"save", saveRows});

} // namespace
