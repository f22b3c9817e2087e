// Loading a DLL from the system folder only.
#include "SystemLibrary.h"

#include "Wide.h"

#include <string>

namespace tk {
namespace {

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x00000800;
#endif

} // namespace

HMODULE loadSystemLibrary(const char* file) {
    const std::wstring name = platform::widen(file);
    if (HMODULE m = LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return m;
    // Windows 7 without the search-path update refuses the flag; a full path into the system folder
    // gives the same guarantee there.
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    wchar_t folder[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, n) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void restrictDllSearchToSystemFolder() {
    // Looked up at run time: the headers hide it below Windows 8, and old Windows 7 lacks it.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return;
    auto proc = reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories"));
    if (!proc) return;
    reinterpret_cast<SetDefaultDllDirectoriesFn>(proc)(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace tk
