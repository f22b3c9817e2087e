// A DLL that leaves a marker file beside itself when it is loaded: planted in the program folder
// under a system DLL's name, it shows whether the program loads DLLs from its own folder.
#include <windows.h>

#include <cstring>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char path[MAX_PATH + 16] = {};
    const DWORD n = GetModuleFileNameA(instance, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return TRUE;
    char* slash = std::strrchr(path, '\\');
    if (!slash) return TRUE;
    std::strcpy(slash + 1, "planted-dll-loaded.txt");
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(f, "loaded", 6, &written, nullptr);
        CloseHandle(f);
    }
    return TRUE;
}
