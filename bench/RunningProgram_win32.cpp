// Starting, watching and ending the programs the benchmark measures.
#include "RunningProgram_win32.h"

#include <psapi.h>

#include <vector>

namespace bench {

namespace {

struct Search {
    DWORD pid;
    const char* windowClass;
    HWND found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    if (pid == search->pid && lstrcmpiA(name, search->windowClass) == 0 && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

LRESULT SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &answer)) return -1;
    return static_cast<LRESULT>(answer);
}

RunningProgram::RunningProgram(const std::string& exe, const std::string& arguments, const std::string& folder) {
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &info))
        return;
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_pid = info.dwProcessId;
}

RunningProgram::~RunningProgram() {
    if (!m_process) return;
    if (Running()) {
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 10000);
    }
    CloseHandle(m_process);
}

bool RunningProgram::Running() const {
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

HWND RunningProgram::WaitReady(const char* windowClass, int textId, std::size_t textLength, DWORD timeoutMs) {
    if (!m_process) return nullptr;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    WaitForInputIdle(m_process, timeoutMs);
    while (GetTickCount64() < deadline && Running()) {
        Search search{m_pid, windowClass, nullptr};
        EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            HWND text =
                textId ? GetDlgItem(search.found, textId) : FindWindowExA(search.found, nullptr, "Edit", nullptr);
            // The answer comes from the program's own thread, between two of its messages: it is
            // running its message loop with the text in place.
            if (text && SendWithin(text, WM_GETTEXTLENGTH, 0, 0) == static_cast<LRESULT>(textLength)) {
                m_window = search.found;
                m_text = text;
                return m_window;
            }
        }
        Sleep(1);
    }
    return nullptr;
}

bool RunningProgram::Close(DWORD timeoutMs) {
    if (!m_process) return false;
    if (m_window) PostMessageA(m_window, WM_CLOSE, 0, 0);
    return WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0;
}

std::size_t RunningProgram::PeakWorkingSet() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!m_process || !GetProcessMemoryInfo(m_process, &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

} // namespace bench
