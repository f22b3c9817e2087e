// Starting, watching and ending the programs the benchmark measures.
#include "RunningProgram_win32.h"

#include <psapi.h>

#include <vector>

namespace bench {

namespace {

BOOL CALLBACK collectChild(HWND window, LPARAM context) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// The measured program shares the window server with this process, which polls it: only the
// top-level windows of the class are looked at (the server picks them), not every top-level
// window, so that each look costs the measured program as little as it can.
HWND findVisible(DWORD pid, const char* windowClass) {
    for (HWND w = FindWindowExA(nullptr, nullptr, windowClass, nullptr); w;
         w = FindWindowExA(nullptr, w, windowClass, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

} // namespace

LRESULT sendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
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
    if (running()) {
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 10000);
    }
    CloseHandle(m_process);
}

bool RunningProgram::running() const {
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

HWND RunningProgram::waitVisible(const char* windowClass, DWORD timeoutMs) {
    if (!m_process) return nullptr;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < deadline && running()) {
        if (HWND found = findVisible(m_pid, windowClass)) return found;
        Sleep(1);
    }
    return nullptr;
}

HWND RunningProgram::waitReady(const char* windowClass, int textId, std::size_t textLength, DWORD timeoutMs) {
    if (!m_process) return nullptr;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < deadline && running()) {
        if (!m_window) {
            if (HWND found = findVisible(m_pid, windowClass)) {
                HWND text = textId ? GetDlgItem(found, textId) : FindWindowExA(found, nullptr, "Edit", nullptr);
                if (text) {
                    m_window = found;
                    m_text = text;
                    m_windows = {found};
                    EnumChildWindows(found, collectChild, reinterpret_cast<LPARAM>(&m_windows));
                }
            }
        }
        if (m_window && sendWithin(m_text, WM_GETTEXTLENGTH, 0, 0) == static_cast<LRESULT>(textLength) && idle())
            return m_window;
        Sleep(1);
    }
    return nullptr;
}

bool RunningProgram::idle() {
    if (!m_window) return false;
    // Each look at a window is a request to the window server that the measured program shares, and
    // the last look is part of every figure: while the text box, where the work shows, still has
    // to paint, one look says busy; only then is every window looked at, once.
    if (m_text && GetUpdateRect(m_text, nullptr, FALSE)) return false;
    if (sendWithin(m_window, WM_NULL, 0, 0) < 0) return false;
    for (HWND w : m_windows)
        if (GetUpdateRect(w, nullptr, FALSE)) return false;
    return true;
}

bool RunningProgram::waitIdle(DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!idle())
        if (GetTickCount64() > deadline || !running()) return false;
    return true;
}

bool RunningProgram::close(DWORD timeoutMs) {
    if (!m_process) return false;
    if (m_window) PostMessageA(m_window, WM_CLOSE, 0, 0);
    return WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0;
}

std::size_t RunningProgram::peakWorkingSet() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!m_process || !GetProcessMemoryInfo(m_process, &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

std::string folderOfThisProgram() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string programFile() {
    char named[MAX_PATH] = {};
    if (GetEnvironmentVariableA("QP_BENCH_PROGRAM", named, MAX_PATH) > 0) return named;
    return folderOfThisProgram() + "..\\shell\\QuillmoorPagewick.exe";
}

} // namespace bench
