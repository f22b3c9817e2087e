// Rows of the real program: its start-up, a page switch and its memory, with the largest notebook
// and 50 backups in its folder, against the platform's own notepad with word wrap on (start-up,
// memory, keystroke) and a bare edit control in this process (page switch).
#include "Alternating.h"
#include "BareEdit_win32.h"
#include "BenchFolder_win32.h"
#include "HistoryWindow_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"
#include "RunningProgram_win32.h"

#include "Constants.h"
#include "FolderLayout.h"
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
// Start-up times spread by a tenth and more from one start to the next under Wine: enough turns
// that the medians of two runs of the benchmark fall on the same side of a target.
constexpr int kStartTurns = 120;
// The program's memory is read after a tour of all pages and with a page's history open, in the
// first turns only.
constexpr int kMemoryTurns = 3;

using bench::Clock;
using bench::msSince;

// Notepad as the reference: with word wrap on, as the text area wraps its lines (notepad keeps the
// setting for the user, and this is the benchmark's own prefix).
std::string notepadFile() {
    static const bool wraps = [] {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Notepad", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return false;
        const DWORD on = 1;
        const bool set =
            RegSetValueExA(key, "fWrap", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on) == ERROR_SUCCESS;
        RegCloseKey(key);
        return set;
    }();
    if (!wraps) bench::reportFault("notepad: word wrap could not be turned on");
    char system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system, length) + "\\notepad.exe";
}

// Whether notepad's text box wraps its lines (a box that scrolls sideways does not).
bool wrapsLines(HWND box) {
    return (GetWindowLongA(box, GWL_STYLE) & (WS_HSCROLL | ES_AUTOHSCROLL)) == 0;
}

int pageButtonId(int page) {
    for (const tk::ControlSpec& c : kMainControls)
        if (c.page == page) return c.id;
    return 0;
}

// The program's folder as a user has it at its largest: the program file, 20 full pages, 20 labels
// of the longest length and 50 backups. Nothing when the program file is missing.
std::unique_ptr<bench::BenchFolder> programFolder() {
    const std::string exe = bench::programFile();
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        bench::reportFault("no program file at " + exe + " (build it, or set QP_BENCH_PROGRAM)");
        return nullptr;
    }
    auto folder = std::make_unique<bench::BenchFolder>("program");
    folder->copy(exe, "QuillmoorPagewick.exe");
    const std::string data = bench::largestDataFile();
    folder->write(qp::kDataFileName, data);
    folder->write(qp::kLabelFileName, bench::longestLabelFile());
    folder->writeBackups(qp::kBackupKeep, data);
    return folder;
}

// The whole text of a text box, also of another process's (WM_GETTEXT is carried across).
std::string textOf(HWND box) {
    const LRESULT length = bench::sendWithin(box, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = bench::sendWithin(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// Clicks page button `page` of the running program, as a posted BN_CLICKED, and waits until the
// click has been handled and its effects painted. Marking the page's button is the click's last
// step, and the program answers the query of the button's face colour only between two of its
// messages: once the answer is the selected face, the click's handler has returned; then the
// program is waited for until it has nothing left to paint.
bool clickPage(bench::RunningProgram& program, int page) {
    const int id = pageButtonId(page);
    const HWND button = GetDlgItem(program.window(), id);
    if (!button) return false;
    PostMessageA(program.window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    for (;;) {
        const LRESULT face = bench::sendWithin(button, RRBM_GETFACECOLOR, 0, 0);
        if (face == static_cast<LRESULT>(qp::kPageFaceSelected)) return program.waitIdle(kTimeoutMs);
        if (face < 0 || GetTickCount64() > deadline) return false;
    }
}

// One keystroke in a text box of the running program: the character it makes, posted as the
// message loop hands it to the text box, and waits until the text has its new length and the
// program has painted it. (The key-down and key-up around it do nothing in a text box for a letter
// or a Backspace; posting them would leave it to the display's key map whether the loop makes a
// second character of them.)
bool keystroke(bench::RunningProgram& program, char character, std::size_t lengthAfter) {
    const HWND box = program.text();
    PostMessageA(box, WM_CHAR, static_cast<unsigned char>(character), 1);
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    while (bench::sendWithin(box, WM_GETTEXTLENGTH, 0, 0) != static_cast<LRESULT>(lengthAfter))
        if (GetTickCount64() > deadline) return false;
    return program.waitIdle(kTimeoutMs);
}

// The times of one start: until the main window is visible, until it is ready (the page's text in
// place and the program idle).
struct StartTimes {
    double visible = 0;
    double ready = 0;
};

// Starts `exe` and times it until its window of `windowClass` is visible and until its text box
// (`textId`, see RunningProgram::WaitReady) holds `textLength` characters with the program idle.
// `then` gets the running program; false and a fault when a wait ran out.
template <typename Then>
bool timeStart(const std::string& exe, const std::string& arguments, const std::string& folder, const char* windowClass,
               int textId, std::size_t textLength, const std::string& what, StartTimes& times, Then&& then) {
    const auto start = Clock::now();
    bench::RunningProgram run(exe, arguments, folder);
    if (!run.waitVisible(windowClass, kTimeoutMs))
        return bench::reportFault("start-up: " + what + "'s window did not show in time"), false;
    times.visible = msSince(start);
    if (!run.waitReady(windowClass, textId, textLength, kTimeoutMs))
        return bench::reportFault("start-up: " + what + "'s window did not show page 1 in time"), false;
    times.ready = msSince(start);
    if (!then(run)) return false;
    if (!run.close(kTimeoutMs)) return bench::reportFault("start-up: " + what + " did not end when closed"), false;
    return true;
}

// Start-up and memory: the program, notepad and the floor started in turns, each until its window
// shows the page and it is idle, then ended cleanly. The program's memory is read after a tour of
// all pages.
std::vector<bench::Row> startRows() {
    auto program = programFolder();
    if (!program) return {};
    bench::BenchFolder notepadFolder("notepad");
    const std::string& page1 = bench::largestPages()[0];
    notepadFolder.write("page1.txt", page1);
    const std::string notepadArgs = "\"" + notepadFolder.pathOf("page1.txt") + "\"";
    const std::string exe = program->pathOf("QuillmoorPagewick.exe");
    const std::string notepad = notepadFile();

    // The floor reads the same files from the same folder.
    const std::string floorSource = bench::folderOfThisProgram() + "qp_startup_floor.exe";
    const bool withFloor = GetFileAttributesA(floorSource.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (withFloor) program->copy(floorSource, "qp_startup_floor.exe");
    const std::string floorExe = program->pathOf("qp_startup_floor.exe");

    std::vector<double> oursVisible, oursReady, notepadVisible, notepadReady, floorReady, oursPeak, notepadPeak;
    auto startOurs = [&](bool counted) {
        StartTimes t;
        double peak = 0;
        const bool tour = counted && oursPeak.size() < kMemoryTurns;
        const bool ok =
            timeStart(exe, "", program->path(), kMainClass, kIdTextArea, page1.size(), "the program", t,
                      [&](bench::RunningProgram& run) {
                          if (!tour) return true;
                          bool toured = true;
                          for (int page = 2; page <= qp::kPageCount + 1 && toured; ++page)
                              toured = clickPage(run, page > qp::kPageCount ? 1 : page);
                          if (!toured)
                              return bench::reportFault("memory: a page switch was not handled in time"), false;
                          // Then the history of a page, read from the 50 backups; they all
                          // hold the page as it is, so that it shows one row.
                          HWND history = bench::openHistory(run, 2, 1);
                          if (!history)
                              return bench::reportFault("memory: the history window did not show in time"), false;
                          peak = static_cast<double>(run.peakWorkingSet()) / (1024 * 1024);
                          if (!bench::closeHistory(run, history))
                              return bench::reportFault("memory: the history window did not close"), false;
                          return true;
                      });
        if (ok && counted) oursVisible.push_back(t.visible), oursReady.push_back(t.ready);
        if (ok && tour) oursPeak.push_back(peak);
        return ok;
    };
    auto startNotepad = [&](bool counted) {
        StartTimes t;
        double peak = 0;
        const bool ok = timeStart(notepad, notepadArgs, notepadFolder.path(), kNotepadClass, 0, page1.size(), "notepad",
                                  t, [&](bench::RunningProgram& run) {
                                      if (!wrapsLines(run.text()))
                                          return bench::reportFault("start-up: notepad does not wrap its lines"), false;
                                      peak = static_cast<double>(run.peakWorkingSet()) / (1024 * 1024);
                                      return true;
                                  });
        if (ok && counted) notepadVisible.push_back(t.visible), notepadReady.push_back(t.ready);
        if (ok && counted && notepadPeak.size() < kMemoryTurns) notepadPeak.push_back(peak);
        return ok;
    };
    auto startFloor = [&](bool counted) {
        if (!withFloor) return true;
        StartTimes t;
        const bool ok = timeStart(floorExe, "", program->path(), "QP_STARTUP_FLOOR", kIdTextArea, page1.size(),
                                  "the floor", t, [](bench::RunningProgram&) { return true; });
        if (ok && counted) floorReady.push_back(t.ready);
        return ok;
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

    std::vector<bench::Row> rows;
    rows.push_back(bench::makeRow("start-up: window visible, vs notepad", {oursVisible, notepadVisible}, 1.0));
    rows.push_back(bench::makeRow("start-up: ready, vs notepad", {oursReady, notepadReady}, 1.0));
    if (withFloor)
        rows.push_back(bench::makeRow("start-up: ready, vs its design in bare calls", {oursReady, floorReady}, 1.02));
    else
        bench::reportFault("start-up: no qp_startup_floor.exe beside the benchmark");
    bench::Row memory =
        bench::makeRow("memory, peak working set, history open, vs notepad", {oursPeak, notepadPeak}, 1.5);
    memory.unit = "MB";
    rows.push_back(memory);
    return rows;
}

// Start-up with a page 1 of kPageTextLimit characters and no line break, which the text box
// takes long to lay out: until the main window is visible, against notepad opening the same text.
// Each is ended as soon as its window shows.
std::vector<bench::Row> longLineRows() {
    const std::string exeSource = bench::programFile();
    if (GetFileAttributesA(exeSource.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    std::string line;
    for (const std::string& page : bench::largestPages())
        for (char c : page)
            if (c != '\r' && c != '\n' && c != '"' && c != '|' && line.size() < qp::kPageTextLimit) line += c;
    bench::BenchFolder folder("long-line");
    folder.copy(exeSource, "QuillmoorPagewick.exe");
    folder.write(qp::kDataFileName, "\"" + line + "\"\r\n");
    folder.write("line.txt", line);
    const std::string exe = folder.pathOf("QuillmoorPagewick.exe");
    const std::string notepadArgs = "\"" + folder.pathOf("line.txt") + "\"";

    bool ok = true;
    auto visible = [&](const std::string& file, const std::string& arguments, const char* windowClass,
                       const char* what) {
        return [&, file, arguments, windowClass, what] {
            if (!ok) return 0.0;
            const auto start = Clock::now();
            // Ended by the destructor: the text box may go on laying out the line for seconds.
            bench::RunningProgram run(file, arguments, folder.path());
            if (!run.waitVisible(windowClass, kTimeoutMs)) {
                bench::reportFault(std::string("long line: ") + what + "'s window did not show in time");
                ok = false;
            }
            return msSince(start);
        };
    };
    const bench::Turns turns =
        bench::alternateFigures(visible(exe, "", kMainClass, "the program"),
                                visible(notepadFile(), notepadArgs, kNotepadClass, "notepad"), kStartTurns);
    return {bench::makeRow("start-up, one 64000-character line: visible", turns, 1.0)};
}

// Page switch and keystroke: clicks between two full pages of the running program, against setting
// the same texts into a bare edit control, in turns; then keystrokes at the start of a full page,
// against the same in notepad.
std::vector<bench::Row> switchRows() {
    auto program = programFolder();
    if (!program) return {};
    bench::BareEdit bare;
    bench::RunningProgram run(program->pathOf("QuillmoorPagewick.exe"), "", program->path());
    const std::string& page1 = bench::largestPages()[0];
    const std::string& page2 = bench::largestPages()[1];
    if (!run.waitReady(kMainClass, kIdTextArea, page1.size(), kTimeoutMs)) {
        bench::reportFault("page switch: the program's window did not show page 1 in time");
        return {};
    }
    bool handled = true;
    int oursPage = 1;
    int barePage = 1;
    const bench::Turns switches = bench::alternate(
        [&] {
            oursPage = 3 - oursPage;
            handled = handled && clickPage(run, oursPage);
        },
        [&] {
            bench::BareEdit::pump();
            barePage = 3 - barePage;
            bare.set(barePage == 1 ? page1 : page2);
        },
        31, 4000);
    if (!handled) bench::reportFault("page switch: a click was not handled in time");
    // The file keeps a double quote as "|", so each "|" of the generated page comes back as one.
    std::string shown = bench::largestPages()[static_cast<std::size_t>(oursPage - 1)];
    std::replace(shown.begin(), shown.end(), '|', '"');
    if (textOf(run.text()) != shown) bench::reportFault("page switch: the text area does not show the page clicked");
    if (textOf(bare.edit()) != (barePage == 1 ? page1 : page2))
        bench::reportFault("page switch: the bare edit does not hold the text set");

    // Keystrokes near the start of the page: a Backspace that takes away its first small letter (a
    // full page takes no more), then the same letter typed again, each one measurement.
    bench::BenchFolder notepadFolder("notepad-keys");
    notepadFolder.write("page.txt", shown);
    bench::RunningProgram notepad(notepadFile(), "\"" + notepadFolder.pathOf("page.txt") + "\"", notepadFolder.path());
    if (!notepad.waitReady(kNotepadClass, 0, shown.size(), kTimeoutMs)) {
        bench::reportFault("keystroke: notepad's window did not show the page in time");
        return {bench::makeRow("page switch, two full pages, vs bare edit", switches, 1.2)};
    }
    if (!wrapsLines(notepad.text())) bench::reportFault("keystroke: notepad does not wrap its lines");
    const std::size_t letterAt = shown.find_first_of("abcdefghijklmnopqrstuvwxyz");
    const char letter = shown[letterAt];
    bool typed = true;
    // Whether the letter is away in ours and in notepad: the number of turns depends on the time
    // they take, so either may end with the letter away, and it is typed again afterwards.
    bool oursRemoved = false;
    bool notepadRemoved = false;
    auto typing = [&](bench::RunningProgram& target, bool& removed) {
        bench::sendWithin(target.text(), EM_SETSEL, letterAt + 1, static_cast<LPARAM>(letterAt + 1));
        return [&target, &typed, &removed, letter, length = shown.size()] {
            removed = !removed;
            typed = typed && keystroke(target, removed ? '\b' : letter, removed ? length - 1 : length);
        };
    };
    auto oursKey = typing(run, oursRemoved);
    auto notepadKey = typing(notepad, notepadRemoved);
    // Several seconds of turns: the machine's speed drifts over seconds, and both feel it alike.
    const bench::Turns keys = bench::alternate(oursKey, notepadKey, 31, 8000);
    if (oursRemoved) oursKey();
    if (notepadRemoved) notepadKey();
    if (!typed) bench::reportFault("keystroke: a key was not handled in time");
    if (textOf(run.text()) != shown) bench::reportFault("keystroke: the text area does not hold the page again");
    if (textOf(notepad.text()) != shown) bench::reportFault("keystroke: notepad does not hold the page again");
    // The text is the file's again, but notepad would ask whether to save the typing.
    bench::sendWithin(notepad.text(), EM_SETMODIFY, FALSE, 0);
    if (!notepad.close(kTimeoutMs)) bench::reportFault("keystroke: notepad did not end when closed");
    if (!run.close(kTimeoutMs)) bench::reportFault("page switch: the program did not end when closed");
    return {bench::makeRow("page switch, two full pages, vs bare edit", switches, 1.2),
            bench::makeRow("keystroke in a full page, vs notepad", keys, 1.1)};
}

const bool kRegisteredStart = bench::registerMeasurement({"startup", startRows});
const bool kRegisteredLongLine = bench::registerMeasurement({"startup long line", longLineRows});
const bool kRegisteredSwitch = bench::registerMeasurement({"page switch keystroke", switchRows});

} // namespace
