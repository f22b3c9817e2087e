// Load and save rows: the program's file work on the largest notebook in a real folder, against the
// bare reads and writes of the same bytes in the same folder.
#include "Alternating.h"
#include "BenchFolder_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"

#include "Constants.h"
#include "Load.h"
#include "Notebook.h"
#include "Save.h"
#include "Win32FileSystem.h"

#include <windows.h>

#include <algorithm>

namespace {

// Reads a file whole the plain way: one open, one read of its size, one close.
std::string ReadPlain(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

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
    bench::Row row;
    row.name = "load, 20 full pages and labels";
    row.targetRatio = 1 / 2.0;
    const bench::Medians medians =
        bench::AlternatingMedianMs([&] { failures += qp::loadNotebook(nb, fs, folder.Path()).size(); },
                                   [&] {
                                       bytesRead = ReadPlain(folder.PathOf(qp::kDataFileName)).size() +
                                                   ReadPlain(folder.PathOf(qp::kLabelFileName)).size();
                                   });
    row.ours = medians.ours;
    row.reference = medians.reference;

    if (failures != 0) bench::ReportFault(row.name + ": the load reported failures");
    if (!HoldsLargestPages(nb)) bench::ReportFault(row.name + ": the pages loaded differ from the file's");
    if (folder.Read(qp::kLabelFileName) != labels) bench::ReportFault(row.name + ": the label file changed");
    if (bytesRead != data.size() + labels.size()) bench::ReportFault(row.name + ": the reference read short");
    return {row};
}

std::vector<bench::Row> SaveRows() {
    bench::BenchFolder folder("save");
    const std::string data = bench::LargestDataFile();
    folder.Write(qp::kDataFileName, data);
    folder.WriteBackups(qp::BACKUP_KEEP, data);

    qp::Win32FileSystem fs;
    qp::Notebook nb;
    bench::FillLargest(nb);
    // Every save one second after the one before, all later than the backups in the folder, so
    // that each makes a new backup and removes the oldest.
    int second = 0;
    auto nextTime = [&second] {
        const int s = second++;
        return qp::LocalTime{2030, 1, 1 + s / 86400, (s / 3600) % 24, (s / 60) % 60, s % 60, 0};
    };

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

    bench::Row row;
    row.name = "save, 20 full pages, 50 backups";
    row.targetRatio = 1 / 1.3;
    bool failed = false;
    const bench::Medians medians = bench::AlternatingMedianMs(
        [&] {
            try {
                qp::savePages(nb, fs, folder.Path(), nextTime(), qp::SaveMode::Button);
            } catch (const qp::FileFailure&) {
                failed = true;
            }
        },
        bareSave, 15, 1500);
    row.ours = medians.ours;
    row.reference = medians.reference;

    if (failed) bench::ReportFault(row.name + ": a save failed");
    if (folder.Read(qp::kDataFileName) != data) bench::ReportFault(row.name + ": notedata.dat is not the pages saved");
    const auto backups = folder.List("Prev_data");
    if (backups.size() != static_cast<std::size_t>(qp::BACKUP_KEEP))
        bench::ReportFault(row.name + ": " + std::to_string(backups.size()) + " backups left");
    for (const std::string& name : backups) {
        if (folder.Read(name) != data) bench::ReportFault(row.name + ": the backup " + name + " differs");
    }
    if (referenceFailed) bench::ReportFault(row.name + ": the reference's I/O failed");
    return {row};
}

const bool registeredLoad = bench::Register({"load", LoadRows});
const bool registeredSave = bench::Register({"save", SaveRows});

} // namespace
