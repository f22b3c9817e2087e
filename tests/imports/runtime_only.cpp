// A Windows program made of the runtime pieces the program links and nothing of its own: a thread
// with a mutex and a condition variable, an exception, a system error's message, strings. What it
// imports, the C and C++ runtime bring in by themselves. The clocks are left out, as the program
// leaves them out: the thread library's clock looks its functions up through GetModuleHandleA.
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;
    {
        std::jthread worker([&] {
            const std::lock_guard lock(mutex);
            ++count;
            done.notify_all();
        });
    }
    try {
        if (commandLine && commandLine[0] == '!') throw std::system_error(std::error_code(5, std::system_category()));
        if (commandLine && commandLine[0] == '?') throw std::runtime_error(std::to_string(count));
    } catch (const std::exception& failure) {
        return static_cast<int>(std::string(failure.what()).size());
    }
    return count == 1 ? 0 : 1;
}
