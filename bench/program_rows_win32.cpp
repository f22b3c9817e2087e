// Rows of the real program: its start-up, a page switch and its memory, with the largest notebook
// and 50 backups in its folder, against the platform's own notepad (start-up, memory) and a bare
// edit control in this process (page switch).
#include "Alternating.h"
#include "BenchFolder_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"
#include "RunningProgram_win32.h"

#include "Constants.h"
#include "MainWindowLayout.h"
#include "RoundButton.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr const char* kMainClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr const char* kNotepadClass = "Notepad";
constexpr DWORD kTimeoutMs = 20000;
constexpr int kStartTurns = 12;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    return values.empty() ? 0 : bench::detail::Median(std::move(values));
}

std::string FolderOfThisProgram() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// The program file of this build, or the one QP_BENCH_PROGRAM names.
std::string ProgramFile() {
    char named[MAX_PATH] = {};
    if (GetEnvironmentVariableA("QP_BENCH_PROGRAM", named, MAX_PATH) > 0) return named;
    return FolderOfThisProgram() + "..\\shell\\QuillmoorPagewick.exe";
}

std::string NotepadFile() {
    char system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system, length) + "\\notepad.exe";
}

int PageButtonId(int page) {
    for (const tk::ControlSpec& c : kMainControls)
        if (c.page == page) return c.id;
    return 0;
}

// The program's folder as a user has it at its largest: the program file, 20 full pages, 20 labels
// of the longest length and 50 backups. Nothing when the program file is missing.
std::unique_ptr<bench::BenchFolder> ProgramFolder() {
    const std::string exe = ProgramFile();
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        bench::ReportFault("no program file at " + exe + " (build it, or set QP_BENCH_PROGRAM)");
        return nullptr;
    }
    auto folder = std::make_unique<bench::BenchFolder>("program");
    folder->Copy(exe, "QuillmoorPagewick.exe");
    const std::string data = bench::LargestDataFile();
    folder->Write(qp::kDataFileName, data);
    folder->Write(qp::kLabelFileName, bench::LongestLabelFile());
    folder->WriteBackups(qp::BACKUP_KEEP, data);
    return folder;
}

// The whole text of a text box, also of another process's (WM_GETTEXT is carried across).
std::string TextOf(HWND box) {
    const LRESULT length = bench::SendWithin(box, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = bench::SendWithin(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// Clicks page button `page` of the running program, as a posted BN_CLICKED, and waits until the
// click has been handled. Marking the page's button is the click's last step, and the program
// answers the query of the button's face colour only between two of its messages: once the answer
// is the selected face, the whole click has been handled.
bool ClickPage(const bench::RunningProgram& program, int page) {
    const int id = PageButtonId(page);
    const HWND button = GetDlgItem(program.Window(), id);
    if (!button) return false;
    PostMessageA(program.Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    for (;;) {
        const LRESULT face = bench::SendWithin(button, RRBM_GETFACECOLOR, 0, 0);
        if (face == static_cast<LRESULT>(qp::kPageFaceSelected)) return true;
        if (face < 0 || GetTickCount64() > deadline) return false;
    }
}

// A visible edit control of the text area's size, styles and font in a window of this process,
// kept below the program's windows so that it hides none of them.
class BareEdit {
public:
    BareEdit() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "QP_BENCH_HOST";
        RegisterClassExA(&wc);
        m_host = CreateWindowExA(WS_EX_NOACTIVATE, wc.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1350, 750,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowPos(m_host, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                                     ES_WANTRETURN,
                                 8, 152, 1328, 549, m_host, nullptr, wc.hInstance, nullptr);
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        m_font = CreateFontA(-MulDiv(12, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Segoe UI");
        SendMessageA(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        SendMessageA(m_edit, EM_LIMITTEXT, qp::PAGE_TEXT_LIMIT, 0);
        SendMessageA(m_edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        Pump();
    }
    BareEdit(const BareEdit&) = delete;
    BareEdit& operator=(const BareEdit&) = delete;
    ~BareEdit() {
        DestroyWindow(m_host);
        DeleteObject(m_font);
    }

    void Set(const std::string& text) { SetWindowTextA(m_edit, text.c_str()); }
    HWND Edit() const { return m_edit; }
    // Lets this process's own window messages through between measurements.
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

private:
    HWND m_host = nullptr;
    HWND m_edit = nullptr;
    HFONT m_font = nullptr;
};

// Start-up and memory: the program and notepad started in turns, each until its window shows the
// page and it is idle, then ended cleanly. The program's memory is read after a tour of all pages.
std::vector<bench::Row> StartRows() {
    auto program = ProgramFolder();
    if (!program) return {};
    bench::BenchFolder notepadFolder("notepad");
    const std::string& page1 = bench::LargestPages()[0];
    notepadFolder.Write("page1.txt", page1);
    const std::string notepadArgs = "\"" + notepadFolder.PathOf("page1.txt") + "\"";
    const std::string exe = program->PathOf("QuillmoorPagewick.exe");
    const std::string notepad = NotepadFile();

    // The floor reads the same files from the same folder.
    const std::string floorSource = FolderOfThisProgram() + "qp_startup_floor.exe";
    const bool withFloor = GetFileAttributesA(floorSource.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (withFloor) program->Copy(floorSource, "qp_startup_floor.exe");
    const std::string floorExe = program->PathOf("qp_startup_floor.exe");

    std::vector<double> oursMs, notepadMs, floorMs, oursPeak, notepadPeak;
    auto startOurs = [&](bool counted) {
        const auto start = Clock::now();
        bench::RunningProgram run(exe, "", program->Path());
        const bool ready = run.WaitReady(kMainClass, kIdTextArea, page1.size(), kTimeoutMs) != nullptr;
        const double ms = MsSince(start);
        if (!ready) return bench::ReportFault("start-up: the program's window did not show page 1 in time"), false;
        bool toured = true;
        for (int page = 2; page <= qp::PAGE_COUNT + 1 && toured; ++page)
            toured = ClickPage(run, page > qp::PAGE_COUNT ? 1 : page);
        if (!toured) return bench::ReportFault("memory: a page switch was not handled in time"), false;
        const double peak = static_cast<double>(run.PeakWorkingSet()) / (1024 * 1024);
        if (!run.Close(kTimeoutMs)) return bench::ReportFault("start-up: the program did not end when closed"), false;
        if (counted) oursMs.push_back(ms), oursPeak.push_back(peak);
        return true;
    };
    auto startNotepad = [&](bool counted) {
        const auto start = Clock::now();
        bench::RunningProgram run(notepad, notepadArgs, notepadFolder.Path());
        const bool ready = run.WaitReady(kNotepadClass, 0, page1.size(), kTimeoutMs) != nullptr;
        const double ms = MsSince(start);
        if (!ready) return bench::ReportFault("start-up: notepad's window did not show the text in time"), false;
        const double peak = static_cast<double>(run.PeakWorkingSet()) / (1024 * 1024);
        if (!run.Close(kTimeoutMs)) return bench::ReportFault("start-up: notepad did not end when closed"), false;
        if (counted) notepadMs.push_back(ms), notepadPeak.push_back(peak);
        return true;
    };
    auto startFloor = [&](bool counted) {
        if (!withFloor) return true;
        const auto start = Clock::now();
        bench::RunningProgram run(floorExe, "", program->Path());
        const bool ready = run.WaitReady("QP_STARTUP_FLOOR", kIdTextArea, page1.size(), kTimeoutMs) != nullptr;
        const double ms = MsSince(start);
        if (!ready) return bench::ReportFault("start-up: the floor's window did not show page 1 in time"), false;
        if (!run.Close(kTimeoutMs)) return bench::ReportFault("start-up: the floor did not end when closed"), false;
        if (counted) floorMs.push_back(ms);
        return true;
    };
    // One untimed start of each first (the file cache, Wine's own start), then turns in which
    // each takes the lead in turn.
    bool ok = startOurs(false) && startNotepad(false) && startFloor(false);
    for (int turn = 0; turn < kStartTurns && ok; ++turn) {
        switch (turn % 3) {
        case 0: ok = startOurs(true) && startNotepad(true) && startFloor(true); break;
        case 1: ok = startNotepad(true) && startFloor(true) && startOurs(true); break;
        default: ok = startFloor(true) && startOurs(true) && startNotepad(true); break;
        }
    }

    bench::Row start;
    start.name = "start-up, largest notebook, vs notepad";
    start.ours = Median(oursMs);
    start.reference = Median(notepadMs);
    start.targetRatio = 1.0;
    bench::Row floor;
    floor.name = "start-up, vs its design in bare calls";
    floor.ours = start.ours;
    floor.reference = Median(floorMs);
    floor.targetRatio = 1 / 1.1;
    bench::Row memory;
    memory.name = "memory, peak working set, vs notepad";
    memory.unit = "MB";
    memory.ours = Median(oursPeak);
    memory.reference = Median(notepadPeak);
    memory.targetRatio = 1 / 1.5;
    if (!withFloor) {
        bench::ReportFault("start-up: no qp_startup_floor.exe beside the benchmark");
        return {start, memory};
    }
    return {start, floor, memory};
}

// Page switch: clicks between two full pages of the running program, against setting the same
// texts into a bare edit control, in turns.
std::vector<bench::Row> SwitchRows() {
    auto program = ProgramFolder();
    if (!program) return {};
    BareEdit bare;
    bench::RunningProgram run(program->PathOf("QuillmoorPagewick.exe"), "", program->Path());
    const std::string& page1 = bench::LargestPages()[0];
    const std::string& page2 = bench::LargestPages()[1];
    if (!run.WaitReady(kMainClass, kIdTextArea, page1.size(), kTimeoutMs)) {
        bench::ReportFault("page switch: the program's window did not show page 1 in time");
        return {};
    }
    bool handled = true;
    int oursPage = 1;
    int barePage = 1;
    const bench::Medians medians = bench::AlternatingMedianMs(
        [&] {
            oursPage = 3 - oursPage;
            handled = handled && ClickPage(run, oursPage);
        },
        [&] {
            BareEdit::Pump();
            barePage = 3 - barePage;
            bare.Set(barePage == 1 ? page1 : page2);
        },
        21, 3000);
    if (!handled) bench::ReportFault("page switch: a click was not handled in time");
    // The file keeps a double quote as "|", so each "|" of the generated page comes back as one.
    std::string shown = bench::LargestPages()[static_cast<std::size_t>(oursPage - 1)];
    std::replace(shown.begin(), shown.end(), '|', '"');
    if (TextOf(run.Text()) != shown) bench::ReportFault("page switch: the text area does not show the page clicked");
    if (TextOf(bare.Edit()) != (barePage == 1 ? page1 : page2))
        bench::ReportFault("page switch: the bare edit does not hold the text set");
    if (!run.Close(kTimeoutMs)) bench::ReportFault("page switch: the program did not end when closed");

    bench::Row row;
    row.name = "page switch, two full pages, vs bare edit";
    row.ours = medians.ours;
    row.reference = medians.reference;
    row.targetRatio = 1 / 1.2;
    return {row};
}

const bool registeredStart = bench::Register({"startup", StartRows});
const bool registeredSwitch = bench::Register({"page switch", SwitchRows});

} // namespace
