// Loading a DLL from the system folder only, never from the program folder or the search path.
#pragma once

#include <windows.h>

namespace tk {

// The module of that file name in the system folder, or null when it does not load there.
HMODULE loadSystemLibrary(const char* file);

// Restricts the process's DLL search to the system folder, so that a DLL of a system name placed in
// the program folder is never loaded. Call first thing in the process.
void restrictDllSearchToSystemFolder();

} // namespace tk
