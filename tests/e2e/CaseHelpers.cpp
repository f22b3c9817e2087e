// Helpers that the save and recovery cases share: the next message box, page texts, and the
// file-system faults that a script mounts for a run of the driver.
#include "CaseHelpers.h"

#include <doctest/doctest.h>

#include <algorithm>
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

} // namespace e2e
