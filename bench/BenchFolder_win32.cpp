// The measurements' folder.
#include "BenchFolder_win32.h"

#include "LargestNotebook.h"

#include "Backups.h"
#include "DataFile.h"
#include "FolderLayout.h"
#include "Notebook.h"
#include "Records.h"
#include "Save.h"
#include "Win32CodePage.h"

#include <windows.h>

#include <stdexcept>

namespace bench {

namespace {

// Works depth first, since Windows removes a directory only when it is empty. `folder` must end
// with a backslash, because "*" and the entry names are appended to it directly. A folder that
// does not exist finds nothing and passes without an error.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            // Without this the recursion would enter the folder itself again, and its parent.
            // `continue` still evaluates the loop's condition, so the search moves on.
            if (name == "." || name == "..") continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(folder + name + "\\");
            } else {
                // DeleteFileA refuses a file marked read-only, so the attributes are reset first.
                SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA((folder + name).c_str());
            }
        } while (FindNextFileA(search, &entry));
        // The open search holds the directory, so it is closed before the directory is removed.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// Folds ASCII letters only; bytes of other letters in the code page are compared as they are.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

BenchFolder::BenchFolder(const std::string& name) {
    // The result is not checked, as the parent usually exists already; a real failure shows when
    // the folder below it cannot be made.
    CreateDirectoryA("bench-work", nullptr);
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(("bench-work\\" + name + "\\").c_str(), MAX_PATH, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small, so
    // both cases stop here, before anything is deleted.
    if (length == 0 || length >= MAX_PATH) throw std::runtime_error("no path for the bench folder " + name);
    m_path = full;
    // Clears what a run that never reached the destructor left behind.
    removeTree(m_path);
    // Fails as well if the old folder could not be removed, so a measurement does not start among
    // old files.
    if (!CreateDirectoryA(m_path.c_str(), nullptr)) throw std::runtime_error("cannot make " + m_path);
}

// Removes only this measurement's folder; "bench-work" itself stays.
BenchFolder::~BenchFolder() {
    removeTree(m_path);
}

// Replaces a file of the same name. Each failure throws, so no measurement goes on with a missing
// or partial file.
void BenchFolder::write(std::string_view name, std::string_view bytes) const {
    const HANDLE file =
        CreateFileA(pathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + pathOf(name));
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // On disk before anything is timed: otherwise the first flushes measured write out the set-up's
    // files as well.
    ok = ok && FlushFileBuffers(file);
    // Closed before the check, so the handle is not leaked when the next line throws.
    CloseHandle(file);
    if (!ok || written != bytes.size()) throw std::runtime_error("short write of " + pathOf(name));
}

std::string readPlain(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Cuts the buffer to what was really read; after a failed read that leaves an empty string.
    bytes.resize(read);
    return bytes;
}

std::string BenchFolder::read(std::string_view name) const {
    return readPlain(pathOf(name));
}

std::vector<std::string> BenchFolder::list(std::string_view prefix) const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    // Lists everything and compares the prefix by hand below. The names come in the file system's
    // order, unsorted.
    const HANDLE search = FindFirstFileA((m_path + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        // The length test also keeps `name[i]` within bounds in the comparison below.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || name.size() < prefix.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < prefix.size() && match; ++i)
            match = lower(name[i]) == lower(prefix[i]);
        if (match) names.push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

void BenchFolder::copy(const std::string& from, std::string_view name) const {
    if (!CopyFileA(from.c_str(), pathOf(name).c_str(), FALSE)) throw std::runtime_error("cannot copy " + from);
}

void BenchFolder::writeBackups(int count, std::string_view bytes) const {
    for (int i = 0; i < count; ++i) {
        // Counts `i` as minutes from 1 January: i = 1500 gives day 1 + 1 = 2, hour 25 % 24 = 1,
        // minute 0. The day does not carry into the next month, so `count` has to stay within
        // January's 44640 minutes.
        const qp::LocalTime time{2020, 1, 1 + i / (24 * 60), (i / 60) % 24, i % 60, 0, 0};
        write(qp::backupFileName(qp::backupStamp(time), i % 100), bytes);
    }
}

const qp::CodePage& systemCodePage() {
    static const platform::Win32CodePage codePage;
    return codePage;
}

std::string largestDataFile() {
    qp::Notebook nb;
    fillLargest(nb);
    return qp::noteDataBytes(nb, bench::systemCodePage());
}

std::string largestUnicodeDataFile() {
    qp::Notebook nb;
    fillLargestUnicode(nb);
    return qp::noteDataBytes(nb, bench::systemCodePage());
}

std::string longestLabelFile() {
    std::string bytes;
    for (const std::string& label : longestLabels())
        qp::writeQuotedLine(bytes, label);
    return bytes;
}

} // namespace bench
