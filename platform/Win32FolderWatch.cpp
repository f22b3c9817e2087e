// The folder watch through FindFirstChangeNotificationW, and the computer's name.
#include "Win32FolderWatch.h"

#include "Wide.h"

#include <windows.h>

#include <thread>

namespace platform {

struct Win32FolderWatch::State {
    HANDLE change = INVALID_HANDLE_VALUE;
    HANDLE stop = nullptr;
    std::function<void()> onChange;
    std::thread thread;

    void run() {
        const HANDLE handles[] = {stop, change};
        for (;;) {
            const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            if (woken != WAIT_OBJECT_0 + 1) return; // the watch ends, or waiting failed
            onChange();
            if (!FindNextChangeNotification(change)) return;
        }
    }
};

Win32FolderWatch::Win32FolderWatch() : m_state(std::make_unique<State>()) {}

Win32FolderWatch::~Win32FolderWatch() {
    if (m_state->thread.joinable()) {
        SetEvent(m_state->stop);
        m_state->thread.join();
    }
    if (m_state->change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(m_state->change);
    if (m_state->stop) CloseHandle(m_state->stop);
}

bool Win32FolderWatch::start(const std::string& folder, std::function<void()> onChange) {
    if (m_state->thread.joinable()) return false;
    const std::wstring wide = widen(folder);
    // A sync program writes a temporary file and renames it over the old one (a name change), or
    // writes the file in place (size and last write); the program's own writes come the same way.
    m_state->change = FindFirstChangeNotificationW(
        wide.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (m_state->change == INVALID_HANDLE_VALUE) return false;
    m_state->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_state->stop) return false;
    m_state->onChange = std::move(onChange);
    try {
        m_state->thread = std::thread([state = m_state.get()] { state->run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

std::string computerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length)) return {};
    return narrow(std::wstring_view(name, length));
}

} // namespace platform
