// The roles this test program plays when another test starts it as a second process.
#include "Win32FileSystem.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

// Opens QP_HELPER_PATH for exclusive use, signals QP_HELPER_READY and holds the file until
// QP_HELPER_RELEASE is signalled (or half a minute has passed).
int holdFile() {
    const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, environment(L"QP_HELPER_READY").c_str());
    const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, environment(L"QP_HELPER_RELEASE").c_str());
    if (!ready || !release) return 3;
    const HANDLE file =
        CreateFileW(environment(L"QP_HELPER_PATH").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    SetEvent(ready);
    WaitForSingleObject(release, 30000);
    CloseHandle(file);
    return 0;
}

// Writes the program folder, as the program sees it, into "program-folder.txt" inside it.
int writeProgramFolder() {
    try {
        const std::string folder = platform::programFolder();
        platform::Win32FileSystem().replaceWhole(folder + "program-folder.txt", folder);
        return 0;
    } catch (...) {
        return 2;
    }
}

} // namespace

int runTestHelper(const char* role) {
    if (std::strcmp(role, "hold") == 0) return holdFile();
    if (std::strcmp(role, "program-folder") == 0) return writeProgramFolder();
    return 1;
}
