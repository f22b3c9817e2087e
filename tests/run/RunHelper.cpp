// Works the program that scripts/run.sh started, from inside the same Wine prefix and display, for
// run_test.sh. One command per start; each waits up to 60 s for what it needs (a first start in a
// new prefix is slow), exit code 1 if it does not come:
//   run_helper main                    the main window is shown and the program waits for input
//   run_helper set ID TEXT             puts TEXT into the main window's control ID (WM_SETTEXT)
//   run_helper type ID TEXT            replaces the text of the edit control ID with TEXT as typing
//                                      does (EM_REPLACESEL), which the program sees as a change
//   run_helper click ID                clicks the main window's button ID
//   run_helper box CAPTION [TEXT]      a message box of that caption (and text) is shown; prints its text
//   run_helper answer CAPTION TEXT yes|no|ok   answers that box (TEXT "": of any text) and waits until
//                                              it is gone
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kMainClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr int kBoxTextId = 0xFFFF;

template <typename F> bool waitFor(F done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        Sleep(20);
    }
    return false;
}

HWND mainWindow() {
    HWND main = FindWindowA(kMainClass, nullptr);
    return main && IsWindowVisible(main) ? main : nullptr;
}

// The main window shows before the program puts page 1's text into its text area, from a message the
// window posts itself for after its first paint: a text set in between would be overwritten, as no
// typing can be. The window is ready once the program waits for input with nothing left to do.
HWND readyMainWindow() {
    HWND main = nullptr;
    if (!waitFor([&] { return (main = mainWindow()) != nullptr; })) return nullptr;
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (!process) return nullptr;
    const DWORD idle = WaitForInputIdle(process, 60000);
    CloseHandle(process);
    return idle == 0 ? main : nullptr;
}

std::string windowText(HWND window) {
    const auto length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

struct BoxQuery {
    const char* caption;
    const char* text; // nullptr: any
    HWND found;
};

BOOL CALLBACK findBox(HWND window, LPARAM lp) {
    auto* q = reinterpret_cast<BoxQuery*>(lp);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") != 0 || !IsWindowVisible(window) || windowText(window) != q->caption) return TRUE;
    HWND text = GetDlgItem(window, kBoxTextId);
    if (q->text && (!text || windowText(text) != q->text)) return TRUE;
    q->found = window;
    return FALSE;
}

HWND messageBox(const char* caption, const char* text) {
    BoxQuery q{caption, text, nullptr};
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// A report must not hang on a window whose program does not answer.
std::string reportedText(HWND window) {
    char text[512] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    return text;
}

BOOL CALLBACK listWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    std::string line = std::string("  ") + name + " \"" + reportedText(window) + "\"";
    if (HWND text = GetDlgItem(window, kBoxTextId)) line += " text \"" + reportedText(text) + "\"";
    std::fprintf(stderr, "%s\n", line.c_str());
    return TRUE;
}

// What is on the screen instead: the visible windows of the display, with a box's text.
int fail(const char* what) {
    std::fprintf(stderr, "run_helper: %s; shown:\n", what);
    EnumWindows(listWindow, 0);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "main") return readyMainWindow() ? 0 : fail("no main window ready for input");
    if ((command == "set" || command == "type" || command == "click") && argc >= 3) {
        HWND main = readyMainWindow();
        if (!main) return fail("no main window ready for input");
        const int id = std::atoi(argv[2]);
        HWND control = GetDlgItem(main, id);
        if (!control) return fail("no such control");
        if (command == "set" && argc >= 4) {
            SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
            return 0;
        }
        if (command == "type" && argc >= 4) {
            SendMessageA(control, EM_SETSEL, 0, -1);
            SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(argv[3]));
            return 0;
        }
        PostMessageA(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        return 0;
    }
    if (command == "box" && argc >= 3) {
        const char* text = argc >= 4 ? argv[3] : nullptr;
        HWND box = nullptr;
        if (!waitFor([&] { return (box = messageBox(argv[2], text)) != nullptr; })) return fail("no such message box");
        Sleep(300); // let it paint before anyone takes a screenshot
        std::printf("%s\n", windowText(GetDlgItem(box, kBoxTextId)).c_str());
        return 0;
    }
    if (command == "answer" && argc >= 5) {
        HWND box = nullptr;
        const char* text = argv[3][0] != '\0' ? argv[3] : nullptr;
        if (!waitFor([&] { return (box = messageBox(argv[2], text)) != nullptr; })) return fail("no such message box");
        const std::string button = argv[4];
        const int id = button == "yes" ? IDYES : button == "no" ? IDNO : IDOK;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return waitFor([&] { return !IsWindow(box); }) ? 0 : fail("the box stayed open");
    }
    return fail(
        "usage: main | set ID TEXT | type ID TEXT | click ID | box CAPTION [TEXT] | answer CAPTION TEXT yes|no|ok");
}
