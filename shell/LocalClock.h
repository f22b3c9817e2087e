// The local date and time, for the names of backups and of files kept aside.
#pragma once

#include "LocalTime.h"

#include <windows.h>

inline qp::LocalTime localNow() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}
