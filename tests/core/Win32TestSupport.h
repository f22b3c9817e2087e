// Real folders and files for the Win32 adapter's tests: a fresh folder per test, raw file access
// that does not go through the adapter, and a second process that holds a file open.
#pragma once

#include <windows.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace qp::test {

inline std::wstring widePath(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

inline std::string utf8Path(const std::wstring& wide) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

inline void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path + L"\\");
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// A new, empty folder for one test, removed with everything in it afterwards. `root` (a Windows
// path with a trailing backslash) defaults to the temporary folder.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& name = L"qp-test", std::wstring root = {}) {
        if (root.empty()) {
            wchar_t temp[MAX_PATH + 1];
            GetTempPathW(MAX_PATH + 1, temp);
            root = temp;
        }
        static int serial = 0;
        m_path = root + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial) + L"\\";
        removeTree(m_path);
        REQUIRE(CreateDirectoryW(m_path.c_str(), nullptr));
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { removeTree(m_path); }

    const std::wstring& wide() const { return m_path; }
    std::string path() const { return utf8Path(m_path); } // UTF-8, trailing backslash
    std::wstring operator/(const std::wstring& name) const { return m_path + name; }

private:
    std::wstring m_path;
};

inline void writeRaw(const std::wstring& path, const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    REQUIRE((ok && written == bytes.size()));
    if (attributes != FILE_ATTRIBUTE_NORMAL) REQUIRE(SetFileAttributesW(path.c_str(), attributes));
}

inline std::string readRaw(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// Every entry of a folder, hidden ones and folders included, sorted.
inline std::vector<std::string> allNames(const std::wstring& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8Path(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// Something that holds a file open for exclusive use while it lives.
class FileHolder {
public:
    FileHolder() = default;
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    virtual ~FileHolder() = default;
};

// A file opened for exclusive use by another handle of this process.
class HeldHere final : public FileHolder {
public:
    explicit HeldHere(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
        REQUIRE(m_file != INVALID_HANDLE_VALUE);
    }
    ~HeldHere() override { CloseHandle(m_file); }

private:
    HANDLE m_file;
};

inline std::wstring ownProgram() {
    wchar_t path[4096];
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    return std::wstring(path, length);
}

// Runs a copy of this test program in helper mode; returns its exit code, or -1 on a time-out.
inline DWORD runHelper(const std::wstring& program, const char* role, DWORD timeoutMs = 30000) {
    std::wstring commandLine = L"\"" + program + L"\" --helper=" + widePath(role);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process));
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Another process that opens a file for exclusive use and keeps it open until destroyed.
class HeldByOtherProcess final : public FileHolder {
public:
    explicit HeldByOtherProcess(const std::wstring& path) {
        const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
        const std::wstring readyName = L"qp-test-ready-" + tag;
        const std::wstring releaseName = L"qp-test-release-" + tag;
        m_ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        m_release = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
        REQUIRE((m_ready && m_release));
        SetEnvironmentVariableW(L"QP_HELPER_PATH", path.c_str());
        SetEnvironmentVariableW(L"QP_HELPER_READY", readyName.c_str());
        SetEnvironmentVariableW(L"QP_HELPER_RELEASE", releaseName.c_str());
        std::wstring program = ownProgram();
        std::wstring commandLine = L"\"" + program + L"\" --helper=hold";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        REQUIRE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &m_process));
        const HANDLE waits[] = {m_ready, m_process.hProcess};
        REQUIRE_MESSAGE(WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0,
                        "the helper process did not open the file");
    }
    ~HeldByOtherProcess() override {
        SetEvent(m_release);
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 30000) != WAIT_OBJECT_0)
                TerminateProcess(m_process.hProcess, 1);
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
        CloseHandle(m_ready);
        CloseHandle(m_release);
    }

private:
    HANDLE m_ready = nullptr;
    HANDLE m_release = nullptr;
    PROCESS_INFORMATION m_process{};
};

// A folder that a test script prepared, named by an environment variable as a Linux path; it is
// reached through Wine's drive Z:. Empty when the variable is not set.
inline std::wstring scriptFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    std::string path = value;
    if (path.back() != '/') path += '/';
    if (path[0] == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return widePath(path);
}

} // namespace qp::test
