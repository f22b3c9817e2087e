// The FolderWatch of the running program: a directory change notification waited for on a thread
// of its own, which sleeps until the system signals a change or the watch ends (no polling).
#pragma once

#include "FolderWatch.h"

#include <memory>
#include <string>

namespace platform {

class Win32FolderWatch final : public qp::FolderWatch {
public:
    Win32FolderWatch();
    Win32FolderWatch(const Win32FolderWatch&) = delete;
    Win32FolderWatch& operator=(const Win32FolderWatch&) = delete;
    ~Win32FolderWatch() override;

    bool start(const std::string& folder, std::function<void()> onChange) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// This computer's name (the NetBIOS name), in UTF-8; empty when the system does not tell it.
std::string computerName();

} // namespace platform
