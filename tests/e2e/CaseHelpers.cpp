// Helpers that the save and recovery cases share: the next message box, page texts, and the
// file-system faults that a script mounts for a run of the driver.
#include "CaseHelpers.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace e2e {

// Waits for the next message box of the program, whatever its caption, and returns it read in full.
MessageBoxInfo nextBox(App& app, DWORD timeoutMs) {
    std::vector<MessageBoxInfo> boxes;
    waitUntil(
        [&] {
            boxes = app.messageBoxes();
            return !boxes.empty() || !app.running();
        },
        timeoutMs);
    REQUIRE_MESSAGE(!boxes.empty(), (app.running() ? "no message box appeared" : "the program ended"));
    return app.waitMessageBox(boxes.front().caption);
}

namespace {

// The computer's name with every character but A-Z, a-z, 0-9, "-" and "_" made "_".
std::string computerPart() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = sizeof name;
    // Also called before any case runs (for constants): no doctest check here.
    std::string part = GetComputerNameA(name, &length) ? std::string(name, length) : std::string();
    if (part.empty()) return "computer";
    for (char& c : part)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return part;
}

} // namespace

std::string recoveryName() {
    return "notedata-" + computerPart() + ".recovery";
}

std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// The fault the fault script has mounted for this run of the driver, if any.
bool faultMounted(const char* fault) {
    return envOr("QP_SAVE_FAULT") == fault;
}

// Writes an empty file (a signal to the script that mounts the faults).
void touch(const std::string& path) {
    const HANDLE f =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE_MESSAGE(f != INVALID_HANDLE_VALUE, "cannot create " << path);
    CloseHandle(f);
}

bool fileThere(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Fills the disk of `folder` with the file `name` and then frees `room` bytes of it again.
void fillDisk(const ProgramFolder& folder, const char* name, LONGLONG room) {
    const HANDLE f = CreateFileA(folder.pathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    const std::string block(64 * 1024, 'f');
    LONGLONG size = 0;
    // Wine may report a short count first and refuse only the next write.
    for (int i = 0; i < 100000; ++i) {
        DWORD written = 0;
        if (!WriteFile(f, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) || written == 0) break;
        size += written;
    }
    bool cut = true;
    DWORD error = 0;
    if (room > 0) {
        LARGE_INTEGER end{};
        end.QuadPart = std::max<LONGLONG>(0, size - room);
        cut = SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
        error = GetLastError();
    }
    CloseHandle(f);
    REQUIRE_MESSAGE(cut, "cannot shorten the filler of " << size << " bytes, error " << error);
}

ULONGLONG freeBytes(const ProgramFolder& folder) {
    ULARGE_INTEGER available{};
    REQUIRE(GetDiskFreeSpaceExA(folder.path().c_str(), &available, nullptr, nullptr));
    return available.QuadPart;
}

// A page text of `length` characters in lines that name the page and the line, so that a piece of
// one page is never mistaken for another.
std::string pageOf(int page, char mark, std::size_t length) {
    std::string text;
    for (int line = 1; text.size() < length; ++line)
        text += mark + std::string(" page ") + std::to_string(page) + " line " + std::to_string(line) + "\r\n";
    text.resize(length);
    return text;
}

bool KillTally::count(const std::optional<std::string>& bytes) {
    const std::string& oldFile = onDiskIsB ? fileB : fileA;
    const std::string& newFile = onDiskIsB ? fileA : fileB;
    if (bytes == oldFile) {
        ++oldKept;
    } else if (bytes == newFile) {
        ++newWritten;
        onDiskIsB = !onDiskIsB;
    } else {
        ++damaged;
        return false;
    }
    return true;
}

// The list's rows. Wine carries LB_GETTEXT across processes in wide characters whichever form the
// request takes, so it is asked for in that form.
std::vector<std::string> listRows(HWND list) {
    std::vector<std::string> rows;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT got =
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(wide.data()));
        wide.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        std::string text(wide.size() * 2, '\0');
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                              static_cast<int>(text.size()), nullptr, nullptr);
        text.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
        rows.push_back(text);
    }
    return rows;
}

} // namespace e2e
