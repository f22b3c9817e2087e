// The Win32 file adapter: UTF-8 paths become wide paths, so that a program folder named outside
// the ANSI code page works; file contents stay bytes. Every open is for exclusive use but that of
// readShared.
#include "Win32FileSystem.h"

#include "FileError.h"
#include "UniqueHandle.h"
#include "Wide.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <limits>

namespace platform {

using qp::FileError;
using qp::FileFailure;

namespace {

// The one table from the system's error codes to the failures the user is told about.
struct ErrorMapping {
    DWORD code;
    FileError error;
};
constexpr ErrorMapping kErrorTable[] = {
    {ERROR_FILE_NOT_FOUND, FileError::FileNotFound},
    {ERROR_PATH_NOT_FOUND, FileError::PathNotFound},
    {ERROR_INVALID_DRIVE, FileError::DeviceUnavailable},
    {ERROR_DEV_NOT_EXIST, FileError::DeviceUnavailable},
    {ERROR_NOT_READY, FileError::DiskNotReady},
    {ERROR_ACCESS_DENIED, FileError::PermissionDenied},
    {ERROR_SHARING_VIOLATION, FileError::PermissionDenied},
    {ERROR_LOCK_VIOLATION, FileError::PermissionDenied},
    {ERROR_WRITE_PROTECT, FileError::PermissionDenied},
    {ERROR_CRC, FileError::DiskMediaError},
    {ERROR_SEEK, FileError::DiskMediaError},
    {ERROR_SECTOR_NOT_FOUND, FileError::DiskMediaError},
    {ERROR_READ_FAULT, FileError::DiskMediaError},
    {ERROR_WRITE_FAULT, FileError::DiskMediaError},
    {ERROR_GEN_FAILURE, FileError::DiskMediaError},
    {ERROR_DISK_FULL, FileError::DiskFull},
    {ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
    {ERROR_TOO_MANY_OPEN_FILES, FileError::TooManyFiles},
    {ERROR_NOT_ENOUGH_MEMORY, FileError::OutOfMemory},
    {ERROR_OUTOFMEMORY, FileError::OutOfMemory},
    {ERROR_INVALID_PARAMETER, FileError::IllegalFunctionCall},
    {ERROR_INVALID_FUNCTION, FileError::IllegalFunctionCall},
};

FileError fromCode(DWORD code) {
    for (const auto& entry : kErrorTable) {
        if (entry.code == code) return entry.error;
    }
    return FileError::PathFileAccessError;
}

[[noreturn]] void fail(DWORD code) {
    throw FileFailure(fromCode(code));
}
[[noreturn]] void failLast() {
    fail(GetLastError());
}

// Removes the file of a failed write unless dismissed: the temporary file or the partial copy.
// Its handle is closed first, since a file open for exclusive use cannot be deleted.
class RemoveOnFailure {
public:
    RemoveOnFailure(FileHandle& file, std::wstring path) : m_file(file), m_path(std::move(path)) {}
    RemoveOnFailure(const RemoveOnFailure&) = delete;
    RemoveOnFailure& operator=(const RemoveOnFailure&) = delete;
    ~RemoveOnFailure() {
        if (m_path.empty()) return;
        m_file.close();
        DeleteFileW(m_path.c_str());
    }
    void dismiss() { m_path.clear(); }

private:
    FileHandle& m_file;
    std::wstring m_path;
};

HANDLE openExclusive(const std::wstring& path, DWORD access, DWORD disposition, DWORD attributes) {
    return CreateFileW(path.c_str(), access, 0, nullptr, disposition, attributes, nullptr);
}

// Writes every byte. A short count is not success: under Wine the write that first meets a full
// disk can return fewer bytes without an error, and only the next one reports it.
void writeAll(HANDLE file, std::string_view bytes) {
    constexpr std::size_t kChunk = 1 << 20;
    while (!bytes.empty()) {
        const auto request = static_cast<DWORD>(std::min(bytes.size(), kChunk));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), request, &written, nullptr)) failLast();
        if (written == 0) fail(ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
}

// Reads to the end of the file straight into `bytes`: as much as its size says in one read, then
// on in chunks, so that a file that is not what its size says still reads whole.
void readAll(HANDLE file, std::string& bytes) {
    constexpr std::size_t kChunk = 64 * 1024;
    constexpr std::size_t kLargestRead = 1u << 30;
    bytes.clear();
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        if (static_cast<unsigned long long>(size.QuadPart) >= bytes.max_size()) fail(ERROR_NOT_ENOUGH_MEMORY);
        // One byte more than the size, so that the read that meets the end needs no room of its own.
        bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
    }
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() + kChunk);
        const auto request = static_cast<DWORD>(std::min(bytes.size() - filled, kLargestRead));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + filled, request, &read, nullptr)) failLast();
        if (read == 0) break;
        filled += read;
    }
    bytes.resize(filled);
}

void flushAndClose(FileHandle& file) {
    if (!FlushFileBuffers(file.get())) failLast();
    if (!file.close()) failLast();
}

bool startsWithNoCase(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(name[i]) != lower(prefix[i])) return false;
    }
    return true;
}

} // namespace

bool Win32FileSystem::fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
        fail(code);
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string Win32FileSystem::readWhole(const std::string& path) {
    FileHandle file(openExclusive(widen(path), GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file) failLast();
    std::string bytes;
    readAll(file.get(), bytes);
    return bytes;
}

void Win32FileSystem::readShared(const std::string& path, std::string& bytes) {
    FileHandle file(CreateFileW(widen(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) failLast();
    // Size and last write time, before the read and after it. (GetFileInformationByHandle would
    // tell both, but Wine looks up the volume for it, which takes up to milliseconds.)
    LARGE_INTEGER sizeBefore{};
    FILETIME timeBefore{};
    if (!GetFileSizeEx(file.get(), &sizeBefore) || !GetFileTime(file.get(), nullptr, nullptr, &timeBefore)) failLast();
    readAll(file.get(), bytes);
    LARGE_INTEGER sizeAfter{};
    FILETIME timeAfter{};
    if (!GetFileSizeEx(file.get(), &sizeAfter) || !GetFileTime(file.get(), nullptr, nullptr, &timeAfter)) failLast();
    // A file renamed over or deleted meanwhile is still the one opened, read whole; one written to
    // in place shows it in its size or its last write time.
    const bool written = sizeBefore.QuadPart != sizeAfter.QuadPart || CompareFileTime(&timeBefore, &timeAfter) != 0;
    if (written || bytes.size() != static_cast<unsigned long long>(sizeAfter.QuadPart)) fail(ERROR_SHARING_VIOLATION);
}

qp::WriteTime Win32FileSystem::lastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &data)) failLast();
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) fail(ERROR_FILE_NOT_FOUND);
    qp::WriteTime time;
    time.ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                           data.ftLastWriteTime.dwLowDateTime);
    // The local time of that moment, with the daylight-saving rule of its date rather than today's.
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&data.ftLastWriteTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        failLast();
    }
    time.local = {local.wYear,   local.wMonth,  local.wDay,         local.wHour,
                  local.wMinute, local.wSecond, local.wMilliseconds};
    return time;
}

void Win32FileSystem::replaceWhole(const std::string& path, std::string_view bytes) {
    const std::wstring target = widen(path);
    // The temporary name extends the target's, so it never begins with "Prev_data" and a listing
    // of backups cannot mistake it for one.
    const std::wstring temporary = target + L".new";
    // A hidden or system data file stays so after it has been replaced.
    DWORD keep = 0;
    const DWORD current = GetFileAttributesW(target.c_str());
    if (current != INVALID_FILE_ATTRIBUTES) keep = current & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Windows refuses to move a file over a read-only one; Wine replaces it, so the attribute is
    // honoured here and a read-only file keeps its contents everywhere.
    if (current != INVALID_FILE_ATTRIBUTES && (current & FILE_ATTRIBUTE_READONLY)) fail(ERROR_ACCESS_DENIED);

    // A temporary file left hidden by a crash just before the move would make Windows refuse to
    // create it again (CREATE_ALWAYS fails on a hidden file), and with it every later save.
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    FileHandle file(openExclusive(temporary, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (!file) failLast();
    RemoveOnFailure removeTemporary(file, temporary);
    writeAll(file.get(), bytes);
    flushAndClose(file);
    // Only the look of the file depends on this, never its contents: a failure is not worth a failed save.
    if (keep) SetFileAttributesW(temporary.c_str(), keep);
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) failLast();
    removeTemporary.dismiss();
}

bool Win32FileSystem::copyToNew(const std::string& from, const std::string& to) {
    FileHandle source(openExclusive(widen(from), GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!source) failLast();
    const std::wstring target = widen(to);
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    // The copy is written under a temporary name and given its own name only when it is complete,
    // so a crash or a full disk never leaves a shortened file that looks like a backup. The
    // temporary name extends the source's, so it never begins with "Prev_data".
    const std::wstring temporary = widen(from) + L".copy";
    FileHandle copy(openExclusive(temporary, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (!copy) failLast();
    RemoveOnFailure removeTemporary(copy, temporary);
    char buffer[64 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source.get(), buffer, sizeof buffer, &read, nullptr)) failLast();
        if (read == 0) break;
        writeAll(copy.get(), std::string_view(buffer, read));
    }
    flushAndClose(copy);
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that has been taken meanwhile.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return false; // the guard removes the copy
        fail(code);
    }
    removeTemporary.dismiss();
    return true;
}

bool Win32FileSystem::moveToNew(const std::string& from, const std::string& to) {
    const std::wstring source = widen(from);
    const DWORD attributes = GetFileAttributesW(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) failLast();
    // MoveFileExW would move a whole folder as readily as a file.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) fail(ERROR_FILE_NOT_FOUND);
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (!MoveFileExW(source.c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return false;
        fail(code);
    }
    return true;
}

std::vector<std::string> Win32FileSystem::listFiles(const std::string& folder, std::string_view namePrefix) {
    const std::wstring pattern = widen(folder) + L"*";
    WIN32_FIND_DATAW entry{};
    const HANDLE first = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES) return {};
        fail(code);
    }
    FindHandle search(first);
    std::vector<std::string> names;
    constexpr DWORD kSkipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        if (entry.dwFileAttributes & kSkipped) continue;
        std::string name = narrow(entry.cFileName);
        if (startsWithNoCase(name, namePrefix)) names.push_back(std::move(name));
    } while (FindNextFileW(first, &entry));
    const DWORD code = GetLastError();
    if (code != ERROR_NO_MORE_FILES) fail(code);
    return names;
}

void Win32FileSystem::deleteFile(const std::string& path) {
    if (!DeleteFileW(widen(path).c_str())) failLast();
}

std::string programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) failLast();
        // A full buffer means the name may have been cut short: try again with more room.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    return narrow(std::wstring_view(path.data(), path.size()));
}

} // namespace platform
