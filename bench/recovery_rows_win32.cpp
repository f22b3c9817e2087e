// The recovery row: a keystroke in a full page of the running program while the recovery file of
// the largest notebook is being written, against a keystroke while none is, in turns; plus what
// the same write would cost the keystroke if it ran on the user-interface thread.
#include "BenchFolder_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"
#include "RunningProgram_win32.h"

#include "Constants.h"
#include "DataFile.h"
#include "FolderLayout.h"
#include "MainWindowLayout.h"
#include "Notebook.h"
#include "Recovery.h"
#include "Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kMainClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr DWORD kPauseMs = 2000; // the program writes the recovery file this long after typing pauses
constexpr DWORD kTimeoutMs = 20000;
// Each turn waits out the pause: enough turns that the medians of two runs agree.
constexpr int kTurns = 30;

using bench::Clock;
using bench::msSince;

bool there(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Posts one character to the text box and waits until the box has its new length; the time in ms,
// or a negative figure when the key was not handled in time.
double keystroke(HWND box, char character, std::size_t lengthAfter) {
    const auto start = Clock::now();
    PostMessageA(box, WM_CHAR, static_cast<unsigned char>(character), 1);
    while (bench::sendWithin(box, WM_GETTEXTLENGTH, 0, 0) != static_cast<LRESULT>(lengthAfter))
        if (msSince(start) > kTimeoutMs) return -1;
    return msSince(start);
}

std::vector<bench::Row> recoveryRows() {
    const std::string exe = bench::programFile();
    if (!there(exe)) {
        bench::reportFault("recovery: no program file at " + exe);
        return {};
    }
    bench::BenchFolder folder("recovery");
    folder.copy(exe, "QuillmoorPagewick.exe");
    folder.write(qp::kDataFileName, bench::largestDataFile());
    folder.write(qp::kLabelFileName, bench::longestLabelFile());
    std::string page1 = bench::largestPages()[0];
    std::replace(page1.begin(), page1.end(), '|', '"');
    bench::RunningProgram run(folder.pathOf("QuillmoorPagewick.exe"), "", folder.path());
    if (!run.waitReady(kMainClass, kIdTextArea, page1.size(), kTimeoutMs)) {
        bench::reportFault("recovery: the program's window did not show page 1 in time");
        return {};
    }
    // Near the start of the full page: a Backspace takes away a letter, the next key types it again.
    const std::size_t at = page1.find_first_of("abcdefghijklmnopqrstuvwxyz");
    bench::sendWithin(run.text(), EM_SETSEL, at + 1, static_cast<LPARAM>(at + 1));
    bool removed = false;
    bool handled = true;
    auto key = [&] {
        removed = !removed;
        const double ms = keystroke(run.text(), removed ? '\b' : page1[at], removed ? page1.size() - 1 : page1.size());
        handled = handled && ms >= 0;
        return ms;
    };
    std::vector<double> during, without;
    for (int turn = 0; turn < kTurns && handled; ++turn) {
        // A keystroke while no write is on its way (the pause after the last one has not run out);
        // it takes a letter away, so that the write after its pause has a change to write.
        Sleep(100);
        without.push_back(key());
        // A keystroke that arrives as that pause runs out, while the snapshot is taken and written;
        // it types the letter again.
        Sleep(kPauseMs + 1);
        during.push_back(key());
    }
    if (removed) key(); // the page as loaded again, so that the close asks nothing
    if (!handled) bench::reportFault("recovery: a key was not handled in time");
    if (!run.close(kTimeoutMs)) bench::reportFault("recovery: the program did not end when closed");

    // The same write done in this thread: what a keystroke would wait for without the writer thread.
    qp::Notebook nb;
    bench::fillLargest(nb);
    platform::Win32FileSystem fs;
    std::vector<double> sync;
    for (int i = 0; i < kTurns; ++i) {
        const auto start = Clock::now();
        qp::writeRecovery(qp::noteDataBytes(nb, bench::systemCodePage()), fs, folder.path());
        sync.push_back(msSince(start));
    }
    std::printf("  recovery: the same write on the user-interface thread would take min/median/max %.1f/%.1f/%.1f "
                "ms of a keystroke's time\n",
                bench::smallest(sync), bench::median(sync), bench::largest(sync));
    // Turns of their own: ours is a key as the pause runs out, the reference one 100 ms after a key.
    return {bench::Row{"keystroke, full page, during recovery write", during, without, "ms", 1.1}};
}

const bool kRegistered = bench::registerMeasurement({"recovery", recoveryRows});

} // namespace
