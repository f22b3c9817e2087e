// Load and save rows: the program's file work on the largest notebook in a real folder, against the
// bare reads and writes of the same bytes in the same folder.
#include "Alternating.h"
#include "BenchFolder_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"

#include "Constants.h"
#include "Load.h"
#include "Notebook.h"
#include "Backups.h"
#include "Save.h"
#include "Win32FileSystem.h"

#include <windows.h>

#include <algorithm>

namespace {

// The pages as a load gives them back: the file keeps a double quote as "|", so each "|" returns
// as a double quote.
bool HoldsLargestPages(const qp::Notebook& nb) {
    for (int page = 1; page <= qp::PAGE_COUNT; ++page) {
        std::string expected = bench::LargestPages()[static_cast<std::size_t>(page - 1)];
        std::replace(expected.begin(), expected.end(), '|', '"');
        if (nb.pageText(page) != expected) return false;
    }
    return true;
}

std::vector<bench::Row> LoadRows() {
    bench::BenchFolder folder("load");
    const std::string data = bench::LargestDataFile();
    const std::string labels = bench::LongestLabelFile();
    folder.Write(qp::kDataFileName, data);
    folder.Write(qp::kLabelFileName, labels);

    qp::Win32FileSystem fs;
    qp::Notebook nb;
    std::size_t failures = 0;
    std::size_t bytesRead = 0;
    // Ours at most twice the time of reading the same bytes whole.
    const bench::Row row =
        bench::MakeRow("load, 20 full pages and labels",
                       bench::Alternate([&] { failures += qp::loadNotebook(nb, fs, folder.Path()).size(); },
                                        [&] {
                                            bytesRead = bench::ReadPlain(folder.PathOf(qp::kDataFileName)).size() +
                                                        bench::ReadPlain(folder.PathOf(qp::kLabelFileName)).size();
                                        },
                                        15, 600),
                       2.0);
    if (failures != 0) bench::ReportFault(row.name + ": the load reported failures");
    if (!HoldsLargestPages(nb)) bench::ReportFault(row.name + ": the pages loaded differ from the file's");
    if (folder.Read(qp::kLabelFileName) != labels) bench::ReportFault(row.name + ": the label file changed");
    if (bytesRead != data.size() + labels.size()) bench::ReportFault(row.name + ": the reference read short");
    return {row};
}

// The least that a save which keeps its safety must do, in bare calls: the backup copied under a
// temporary name, flushed and renamed; the folder listed; the oldest backup deleted; the pages
// written to a temporary file, flushed and moved over "notedata.dat". Ours against this shows what
// the program adds to the platform's cost of the same safety.
class BareSafeSave {
public:
    BareSafeSave(const bench::BenchFolder& folder, std::string_view data) : m_folder(folder), m_data(data) {
        m_backups = m_folder.List("Prev_data");
        std::sort(m_backups.begin(), m_backups.end());
    }

    void operator()() {
        const std::string dataPath = m_folder.PathOf(qp::kDataFileName);
        const std::string copyPath = dataPath + ".copy";
        const std::string backup = m_folder.PathOf("Prev_Data_floor " + std::to_string(m_next++) + ".txt");
        m_failed |= !CopyFileA(dataPath.c_str(), copyPath.c_str(), FALSE);
        m_failed |= !Flush(copyPath);
        m_failed |= !MoveFileExA(copyPath.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH);
        m_backups.push_back(backup.substr(m_folder.Path().size()));

        std::size_t listed = 0;
        WIN32_FIND_DATAA entry{};
        const HANDLE search = FindFirstFileA(m_folder.PathOf("*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do
                ++listed;
            while (FindNextFileA(search, &entry));
            FindClose(search);
        }
        m_failed |= listed < m_backups.size();
        m_failed |= !DeleteFileA(m_folder.PathOf(m_backups.front()).c_str());
        m_backups.erase(m_backups.begin());

        const std::string newPath = dataPath + ".new";
        const HANDLE file = CreateFileA(newPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        m_failed |= !WriteFile(file, m_data.data(), static_cast<DWORD>(m_data.size()), &written, nullptr);
        m_failed |= !FlushFileBuffers(file);
        CloseHandle(file);
        m_failed |= !MoveFileExA(newPath.c_str(), dataPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }

    bool Failed() const { return m_failed; }

private:
    static bool Flush(const std::string& path) {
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
void CheckSavedFolder(const bench::BenchFolder& folder, const std::string& data, const std::string& rowName) {
    if (folder.Read(qp::kDataFileName) != data) bench::ReportFault(rowName + ": notedata.dat is not the pages saved");
    const auto backups = folder.List("Prev_data");
    if (backups.size() != static_cast<std::size_t>(qp::BACKUP_KEEP))
        bench::ReportFault(rowName + ": " + std::to_string(backups.size()) + " backups left");
    for (const std::string& name : backups) {
        if (folder.Read(name) != data) bench::ReportFault(rowName + ": the backup " + name + " differs");
    }
}

std::vector<bench::Row> SaveRows() {
    const std::string data = bench::LargestDataFile();
    bench::BenchFolder folder("save");
    folder.Write(qp::kDataFileName, data);
    folder.WriteBackups(qp::BACKUP_KEEP, data);
    bench::BenchFolder floorFolder("save-floor");
    floorFolder.Write(qp::kDataFileName, data);
    floorFolder.WriteBackups(qp::BACKUP_KEEP, data);

    qp::Win32FileSystem fs;
    qp::Notebook nb;
    bench::FillLargest(nb);
    // Every save one second after the one before, all later than the backups in the folder, so
    // that each makes a new backup and removes the oldest.
    int second = 0;
    bool failed = false;
    std::string buffer;
    auto save = [&] {
        const int s = second++;
        const qp::LocalTime time{2030, 1, 1 + s / 86400, (s / 3600) % 24, (s / 60) % 60, s % 60, 0};
        try {
            qp::savePages(nb, fs, folder.Path(), time, buffer);
        } catch (const qp::FileFailure&) {
            failed = true;
        }
    };

    // The bare I/O of a save: one copy, one write, one flush, one rename.
    const std::string copyPath = folder.PathOf("reference copy.dat");
    const std::string newPath = folder.PathOf("reference.dat.new");
    const std::string targetPath = folder.PathOf("reference.dat");
    bool referenceFailed = false;
    auto bareSave = [&] {
        referenceFailed |= !CopyFileA(folder.PathOf(qp::kDataFileName).c_str(), copyPath.c_str(), FALSE);
        const HANDLE file = CreateFileA(newPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        referenceFailed |= !WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
        referenceFailed |= !FlushFileBuffers(file);
        CloseHandle(file);
        referenceFailed |= !MoveFileExA(newPath.c_str(), targetPath.c_str(), MOVEFILE_REPLACE_EXISTING);
    };
    BareSafeSave floorSave(floorFolder, data);

    // Ours at most 1.3 times the bare I/O of a save, and at most 1.1 times bare calls of the same
    // safe steps.
    const bench::Row bare =
        bench::MakeRow("save, 20 full pages, 50 backups", bench::Alternate(save, bareSave, 25, 2500), 1.3);
    const bench::Row floor =
        bench::MakeRow("save, vs bare calls of its safe steps", bench::Alternate(save, floorSave, 25, 2500), 1.1);
    if (failed) bench::ReportFault(bare.name + ": a save failed");
    CheckSavedFolder(folder, data, bare.name);
    CheckSavedFolder(floorFolder, data, floor.name);
    if (referenceFailed) bench::ReportFault(bare.name + ": the reference's I/O failed");
    if (floorSave.Failed()) bench::ReportFault(floor.name + ": the reference's I/O failed");
    return {bare, floor};
}

const bool registeredLoad = bench::Register({"load", LoadRows});
const bool registeredSave = bench::Register({"save", SaveRows});

} // namespace
