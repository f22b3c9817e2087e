// The program's environment on Windows: the Win32 file system, the system's ANSI code page, the
// local clock and the folder of the program file. Main builds it once and hands `get()` down.
#pragma once

#include "Environment.h"
#include "Win32Clock.h"
#include "Win32CodePage.h"
#include "Win32FileSystem.h"

namespace platform {

class Win32Environment {
public:
    // Looks the program folder up; when the system cannot tell, the environment carries the
    // reason and every operation that needs the folder reports it (Environment::programFolder).
    Win32Environment();
    Win32Environment(const Win32Environment&) = delete;
    Win32Environment& operator=(const Win32Environment&) = delete;

    const qp::Environment& get() const { return m_environment; }

private:
    Win32FileSystem m_files;
    Win32CodePage m_codePage;
    Win32Clock m_clock;
    qp::Environment m_environment;
};

} // namespace platform
