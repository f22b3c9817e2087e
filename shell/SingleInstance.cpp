// The single-instance guard.
#include "SingleInstance.h"

#include "UniqueHandle.h"

#include <windows.h>

bool singleInstanceGuard() {
    if (platform::KernelHandle other{OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kInstanceMutexName)}) return true;
    // Deliberately never closed: the mutex marks this copy until the process ends.
    HANDLE mine = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
    // Two copies started at the same moment both miss the open; the later create finds the mutex.
    return mine && GetLastError() == ERROR_ALREADY_EXISTS;
}
