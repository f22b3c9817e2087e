// The computer's local clock, for the names of backups and of files kept aside.
#pragma once

#include "Clock.h"

#include <windows.h>

namespace platform {

class Win32Clock final : public qp::Clock {
public:
    qp::LocalTime now() const override {
        SYSTEMTIME st{};
        GetLocalTime(&st);
        return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
    }
};

} // namespace platform
