// Rows of a notebook that another computer changes: the time from another computer's Save landing in
// the folder (a temporary file renamed over "notedata.dat", as sync programs write it) until the
// running program shows the page, against a bare watch of the folder in this process doing the same
// (notice, read, show); and the program's processor time over a minute of doing nothing, against
// the same program built without its watch of the folder.
#include "BareEdit_win32.h"
#include "BenchFolder_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"
#include "RunningProgram_win32.h"

#include "Constants.h"
#include "DataFile.h"
#include "FolderLayout.h"
#include "MainWindowLayout.h"
#include "Notebook.h"
#include "OutsideChanges.h"
#include "Win32CodePage.h"
#include "Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kMainClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr DWORD kTimeoutMs = 20000;
constexpr int kLandingTurns = 15;
// The promise for a page on screen after another computer's Save has landed.
constexpr double kLandingTargetMs = 1000;
constexpr DWORD kIdleMs = 60000;
constexpr int kIdleTurns = 2;
// Where sync programs write a file before they rename it into place (Syncthing's form).
constexpr const char* kTemporaryName = ".syncthing.notedata.dat.tmp";

using bench::Clock;
using bench::msSince;

// The largest notebook's file with page 1 whole (version 0) or without its last ten characters
// (version 1): the page on screen then tells the two apart by its length.
struct Versions {
    std::string files[2];
    std::size_t lengths[2] = {};
    std::string pages[2]; // page 1 as the text area shows it
};

Versions makeVersions() {
    Versions v;
    for (int version = 0; version < 2; ++version) {
        qp::Notebook nb;
        bench::fillLargest(nb);
        if (version == 1) nb.pageText(1).resize(nb.pageText(1).size() - 10);
        v.files[version] = qp::noteDataBytes(nb, bench::systemCodePage());
        v.pages[version] = nb.pageText(1);
        v.lengths[version] = v.pages[version].size();
    }
    return v;
}

// Writes `bytes` beside the folder's notebook and flushes them, then renames them over it in one
// step; the time of the rename.
Clock::time_point land(const bench::BenchFolder& folder, const std::string& bytes) {
    const std::string temporary = folder.pathOf(kTemporaryName);
    HANDLE f = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (f != INVALID_HANDLE_VALUE) {
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        FlushFileBuffers(f);
        CloseHandle(f);
    }
    if (written != bytes.size()) bench::reportFault("landing: cannot write " + temporary);
    const Clock::time_point at = Clock::now();
    if (!MoveFileExA(temporary.c_str(), folder.pathOf(qp::kDataFileName).c_str(), MOVEFILE_REPLACE_EXISTING))
        bench::reportFault("landing: cannot rename " + temporary);
    return at;
}

// A file read whole, shared for writing and deleting.
std::string readAll(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(f);
    return bytes;
}

// The floor of the same work: a thread of this process waits on the folder's change notices, reads
// "notedata.dat" whole when it changed, takes page 1 out of it and sets it into a bare edit control
// of the text area's design, which the main thread paints.
class BareWatch {
public:
    BareWatch(const bench::BenchFolder& folder, HWND edit) : m_folder(folder), m_edit(edit) {
        m_directory = CreateFileA(folder.path().c_str(), FILE_LIST_DIRECTORY,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this] { run(); });
    }
    BareWatch(const BareWatch&) = delete;
    BareWatch& operator=(const BareWatch&) = delete;
    ~BareWatch() {
        SetEvent(m_stop);
        m_thread.join();
        CloseHandle(m_stop);
        CloseHandle(m_directory);
    }

private:
    static constexpr DWORD kFilter =
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

    // Two requests in turn: the next one is in place before the changes of the last are read, so
    // that a rename during the read is not missed.
    void run() {
        alignas(DWORD) static char buffers[2][16384];
        OVERLAPPED requests[2] = {};
        for (OVERLAPPED& request : requests)
            request.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        auto arm = [&](int i) {
            ResetEvent(requests[i].hEvent);
            return ReadDirectoryChangesW(m_directory, buffers[i], sizeof buffers[i], FALSE, kFilter, nullptr,
                                         &requests[i], nullptr) != FALSE;
        };
        int pending = 0;
        bool armed = arm(pending);
        while (armed) {
            const HANDLE waits[2] = {requests[pending].hEvent, m_stop};
            if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) break;
            DWORD got = 0;
            GetOverlappedResult(m_directory, &requests[pending], &got, FALSE);
            const int done = pending;
            pending = 1 - pending;
            armed = arm(pending);
            if (got == 0 || names(buffers[done], qp::kDataFileName)) show();
        }
        if (armed) {
            CancelIoEx(m_directory, &requests[pending]);
            DWORD got = 0;
            GetOverlappedResult(m_directory, &requests[pending], &got, TRUE);
        }
        for (OVERLAPPED& request : requests)
            CloseHandle(request.hEvent);
    }

    // Whether the changes in `buffer` name the file `name`.
    static bool names(const char* buffer, std::string_view name) {
        const std::wstring wanted(name.begin(), name.end());
        for (const char* at = buffer;;) {
            const auto* entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
            if (std::wstring_view(entry->FileName, entry->FileNameLength / sizeof(WCHAR)) == wanted) return true;
            if (entry->NextEntryOffset == 0) return false;
            at += entry->NextEntryOffset;
        }
    }

    void show() {
        // Read as a sync program's rename over it may come at any moment (shared for deleting).
        const std::string bytes = readAll(m_folder.pathOf(qp::kDataFileName));
        const std::size_t open = bytes.find('"');
        const std::size_t close = open == std::string::npos ? open : bytes.find('"', open + 1);
        if (close == std::string::npos) return;
        std::string page = bytes.substr(open + 1, close - open - 1);
        std::replace(page.begin(), page.end(), '|', '"');
        SendMessageA(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(page.c_str()));
    }

    const bench::BenchFolder& m_folder;
    HWND m_edit;
    HANDLE m_directory = INVALID_HANDLE_VALUE;
    HANDLE m_stop = nullptr;
    std::thread m_thread;
};

// A folder with the program file (or `programFile`) and the largest notebook.
void furnish(const bench::BenchFolder& folder, const std::string& programFile, const std::string& notebook) {
    folder.copy(programFile, "QuillmoorPagewick.exe");
    folder.write(qp::kDataFileName, notebook);
    folder.write(qp::kLabelFileName, bench::longestLabelFile());
}

std::vector<bench::Row> landingRows() {
    const std::string exe = bench::programFile();
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        bench::reportFault("landing: no program file at " + exe);
        return {};
    }
    const Versions versions = makeVersions();
    bench::BenchFolder folder("landing");
    furnish(folder, exe, versions.files[0]);
    bench::BenchFolder bareFolder("landing-bare");
    bareFolder.write(qp::kDataFileName, versions.files[0]);
    bench::BareEdit bare;
    bare.set(versions.pages[0]);
    bench::RunningProgram run(folder.pathOf("QuillmoorPagewick.exe"), "", folder.path());
    if (!run.waitReady(kMainClass, kIdTextArea, versions.lengths[0], kTimeoutMs)) {
        bench::reportFault("landing: the program's window did not show page 1 in time");
        return {};
    }
    BareWatch watch(bareFolder, bare.edit());
    int oursVersion = 0;
    int bareVersion = 0;
    bool shown = true;
    const bench::Turns turns = bench::alternateFigures(
        [&] {
            if (!shown) return 0.0; // one page that did not show is fault enough
            oursVersion = 1 - oursVersion;
            const Clock::time_point landed = land(folder, versions.files[oursVersion]);
            const auto wanted = static_cast<LRESULT>(versions.lengths[oursVersion]);
            while (bench::sendWithin(run.text(), WM_GETTEXTLENGTH, 0, 0) != wanted) {
                if (msSince(landed) > kTimeoutMs) {
                    shown = false;
                    break;
                }
                Sleep(1);
            }
            shown = shown && run.waitIdle(kTimeoutMs);
            const double ms = msSince(landed);
            // The program's own writes after a change (its recovery file, say) settle before the next turn.
            Sleep(300);
            return ms;
        },
        [&] {
            bareVersion = 1 - bareVersion;
            const Clock::time_point landed = land(bareFolder, versions.files[bareVersion]);
            const auto wanted = static_cast<LRESULT>(versions.lengths[bareVersion]);
            while (SendMessageA(bare.edit(), WM_GETTEXTLENGTH, 0, 0) != wanted) {
                if (msSince(landed) > kTimeoutMs) {
                    shown = false;
                    break;
                }
                bench::BareEdit::pump();
                Sleep(1);
            }
            UpdateWindow(bare.edit());
            const double ms = msSince(landed);
            Sleep(300);
            return ms;
        },
        kLandingTurns);
    if (!run.close(kTimeoutMs)) bench::reportFault("landing: the program did not end when closed");
    if (!shown) {
        bench::reportFault("landing: a page was not shown within 20 s of its file landing");
        return {};
    }
    // The target is the second, put as a ratio of the floor measured here.
    const double floorMs = bench::median(turns.reference);
    std::printf("  landing: page on screen min/median/max %.1f/%.1f/%.1f ms after the rename (target %.0f ms), a bare "
                "watch in %.1f ms\n",
                bench::smallest(turns.ours), bench::median(turns.ours), bench::largest(turns.ours), kLandingTargetMs,
                floorMs);
    return {bench::makeRow("outside Save landed to page shown, vs bare watch", turns,
                           floorMs > 0 ? kLandingTargetMs / floorMs : 0)};
}

// ---------------------------------------------------------------------------------------------
// A merge as the program makes it when another computer's Save has landed: both files read whole,
// the notebook's 20 pages of 64000 characters held against the base and the disk's texts, each
// taken, and the folder looked through for sync programs' copies; against reading the file.

std::vector<bench::Row> mergeRows() {
    // Two versions of the whole notebook: every page differs between them, so each merge takes 20.
    std::string files[2];
    for (int version = 0; version < 2; ++version) {
        qp::Notebook nb;
        bench::fillLargest(nb);
        if (version == 1)
            for (int page = 1; page <= qp::kPageCount; ++page)
                nb.pageText(page).resize(nb.pageText(page).size() - 10);
        files[version] = qp::noteDataBytes(nb, bench::systemCodePage());
    }
    bench::BenchFolder folder("merge");
    const std::string labels = bench::longestLabelFile();
    folder.write(qp::kDataFileName, files[0]);
    folder.write(qp::kLabelFileName, labels);
    qp::Notebook nb;
    bench::fillLargest(nb);
    nb.markSaved();
    qp::OutsideChanges outside("BENCH");
    qp::LoadedFiles loaded;
    loaded.data = {true, true, files[0]};
    loaded.labels = {true, true, labels};
    outside.loaded(loaded, nb);
    platform::Win32FileSystem fs;
    const qp::LocalTime now{2026, 12, 19, 12, 0, 0, 0};
    int version = 0;
    bool merged = true;
    const bench::Turns turns = bench::alternateFigures(
        [&] {
            version = 1 - version;
            folder.write(qp::kDataFileName, files[version]);
            const Clock::time_point start = Clock::now();
            const qp::OutsideChanges::Outcome outcome =
                outside.check(nb, fs, bench::systemCodePage(), folder.path(), now);
            const double ms = msSince(start);
            merged = merged && outcome.merge.takenPages.size() == static_cast<std::size_t>(qp::kPageCount) &&
                     outcome.merge.conflictPages.empty() && nb.pageText(1).size() == (version == 0 ? 64000u : 63990u);
            return ms;
        },
        [&] {
            const Clock::time_point start = Clock::now();
            const std::string bytes = bench::readPlain(folder.pathOf(qp::kDataFileName));
            const double ms = msSince(start);
            merged = merged && bytes == files[version];
            return ms;
        },
        15);
    if (!merged) bench::reportFault("merge: a merge did not take the 20 pages of the file that landed");
    return {bench::makeRow("merge, 20 full pages landed, vs reading file", turns, 2.0)};
}

// ---------------------------------------------------------------------------------------------
// Idle processor time. Wine keeps no processor times of other processes (GetProcessTimes gives
// nothing), so they are read from the Linux process: the one whose command line names the program
// file, its user and system time in /proc/<pid>/stat.

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// The Linux process id of the running program file `exe`, if one runs.
std::optional<std::string> linuxProcessOf(const std::string& exe) {
    const std::string wanted = lower(exe);
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> found;
    do {
        if (fd.cFileName[0] < '0' || fd.cFileName[0] > '9') continue;
        const std::string line = lower(readAll(std::string("Z:\\proc\\") + fd.cFileName + "\\cmdline"));
        if (line.find(wanted) != std::string::npos) found = fd.cFileName;
    } while (!found && FindNextFileA(find, &fd));
    FindClose(find);
    return found;
}

// The time all threads of a Linux process have run so far, in ms (the first figure of each
// thread's /proc/<pid>/task/<tid>/schedstat, in ns: the tick counts of /proc/<pid>/stat are too
// coarse for an idle minute); negative when it cannot be read.
double processorMs(const std::string& linuxPid) {
    const std::string tasks = "Z:\\proc\\" + linuxPid + "\\task\\";
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((tasks + "*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return -1;
    double ns = 0;
    int threads = 0;
    do {
        if (fd.cFileName[0] < '0' || fd.cFileName[0] > '9') continue;
        const std::string stat = readAll(tasks + fd.cFileName + "\\schedstat");
        char* end = nullptr;
        const double ran = std::strtod(stat.c_str(), &end);
        if (end == stat.c_str()) continue; // a thread that has just ended
        ns += ran;
        ++threads;
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return threads > 0 ? ns / 1e6 : -1;
}

// The processor time the program file in `folder` takes over a minute of doing nothing after its
// start, in ms; negative on a failure.
double idleMs(const bench::BenchFolder& folder, std::size_t pageLength) {
    bench::RunningProgram run(folder.pathOf("QuillmoorPagewick.exe"), "", folder.path());
    if (!run.waitReady(kMainClass, kIdTextArea, pageLength, kTimeoutMs)) return -1;
    const std::optional<std::string> pid = linuxProcessOf(folder.pathOf("QuillmoorPagewick.exe"));
    if (!pid) return -1;
    Sleep(2000);
    const double before = processorMs(*pid);
    Sleep(kIdleMs);
    const double after = processorMs(*pid);
    std::printf("  idle: %s (Linux process %s): %.1f ms of processor time by the start, %.1f ms after the minute\n",
                folder.path().c_str(), pid->c_str(), before, after);
    if (!run.close(kTimeoutMs)) return -1;
    return before < 0 || after < 0 ? -1 : after - before;
}

std::vector<bench::Row> idleRows() {
    const std::string exe = bench::programFile();
    const std::string unwatched = bench::folderOfThisProgram() + "QuillmoorPagewick_nowatch.exe";
    for (const std::string& file : {exe, unwatched}) {
        if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
            bench::reportFault("idle: no program file at " + file);
            return {};
        }
    }
    const Versions versions = makeVersions();
    bench::BenchFolder watched("idle");
    furnish(watched, exe, versions.files[0]);
    bench::BenchFolder plain("idle-nowatch");
    furnish(plain, unwatched, versions.files[0]);
    bench::Row row{"idle processor time over 60 s, vs no watch", {}, {}, "ms", 1.05};
    // Turns in the order ours, theirs, theirs, ours, ...: each takes the lead in every other turn.
    for (int turn = 0; turn < kIdleTurns; ++turn) {
        const bool oursFirst = turn % 2 == 0;
        const double first = idleMs(oursFirst ? watched : plain, versions.lengths[0]);
        const double second = idleMs(oursFirst ? plain : watched, versions.lengths[0]);
        if (first < 0 || second < 0) {
            bench::reportFault("idle: a program did not start, end, or give its processor time");
            return {};
        }
        row.ours.push_back(oursFirst ? first : second);
        row.reference.push_back(oursFirst ? second : first);
    }
    return {row};
}

const bool kRegisteredLanding = bench::registerMeasurement({"sync landing", landingRows});
const bool kRegisteredMerge = bench::registerMeasurement({"sync merge", mergeRows});
const bool kRegisteredIdle = bench::registerMeasurement({"sync idle", idleRows});

} // namespace
