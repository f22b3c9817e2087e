// The end-to-end driver's helper library: runs the real program in a fresh program folder under
// Wine and works it from outside, as a user would, through its windows, files, keyboard and mouse.
//
// A case, in short:
//
//     TEST_SUITE("save") {
//     TEST_CASE("Save writes the page") {
//         e2e::ProgramFolder folder;                        // fresh folder, program file copied in
//         folder.write("notedata.dat", e2e::records({"milk"}));
//         e2e::App app(folder);                             // started, main window shown and idle
//         e2e::setText(app.control(e2e::id::kTextArea), "eggs");
//         app.click(e2e::id::kSave);                        // WM_COMMAND(BN_CLICKED) to the window
//         e2e::MessageBoxInfo box = app.waitMessageBox("<caption>"); // by its caption
//         CHECK(box.text == "...");
//         app.answer(box, IDOK);
//         CHECK(folder.read("notedata.dat") == e2e::records({"eggs"}));
//     }
//     }
//
// Register a new suite in suites.cmake with qp_e2e_suite(<suite>); it runs in a Wine prefix and on a
// display of its own (tests/wine/suite.sh). Run it from the source folder with
// ctest --preset all -R '^e2e.<suite>$'; one case: add --test-case="<name>" to the command that -VV
// shows there, with its environment.
//
// Rules the helpers keep, so that cases stay simple:
// - Every wait has a timeout (kWait unless given) and fails the case (doctest REQUIRE, which
//   throws) when it runs out. Nothing waits for a fixed time except settle() and the short pause
//   that lets a new message box paint.
// - App's destructor ends the program if it still runs (TerminateProcess), also when a REQUIRE
//   fails; ProgramFolder's destructor removes the folder unless the case failed (then it is kept
//   for a person to look at; the next run replaces it).
// - Text is the system code page's bytes (std::string) for GetText, SetText, Type and the
//   clipboard's CF_TEXT; getUnicodeText, setUnicodeText, TypeUnicode and SetClipboardUnicode take
//   UTF-8, for characters outside the code page. Line breaks in controls are CR LF.
// - Screenshots and other artefacts go to QP_E2E_ARTIFACTS (a folder of the native build), named
//   after the running case.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Default timeout of every wait, in milliseconds. Generous: Wine can be slow on a loaded machine.
inline constexpr DWORD kWait = 10000;

// The main window's class, the classes of the other two windows and of message boxes.
inline constexpr const char* kMainClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
inline constexpr const char* kSettingsClass = "FORM_QUILLMOOR PAGEWICK_FORM2_CLASS";
inline constexpr const char* kInstructionsClass = "FORM_QUILLMOOR PAGEWICK_FORM3_CLASS";
inline constexpr const char* kHistoryClass = "FORM_QUILLMOOR PAGEWICK_FORM4_CLASS";
inline constexpr const char* kMessageBoxClass = "#32770";

// control ids of the main window (creation order = tab order).
namespace id {
inline constexpr int kGoDownPage = 1010;
inline constexpr int kPrint = 1011;
inline constexpr int kSearch = 1012;
inline constexpr int kInstructions = 1013;
inline constexpr int kClearSearch = 1014;
inline constexpr int kDelete = 1015;
inline constexpr int kSearchBox = 1016;
inline constexpr int kChangeLabels = 1017;
inline constexpr int kSave = 1018;
inline constexpr int kPrompt = 1019;
inline constexpr int kTextArea = 1030;
// The id of page button `page` (1..20).
int pageButton(int page);
} // namespace id

// ---------------------------------------------------------------------------------------------
// Files

// Builds data-file bytes: each text as one record, 0x22 text 0x22 CR LF, bytes unchanged (no
// quote-to-bar replacement: write "|" yourself where the file should hold one).
std::string records(const std::vector<std::string>& texts);
// The same in the Unicode form, as the program writes it: the UTF-8 byte-order mark, then each text
// (UTF-8) as one record with its double quotes doubled.
std::string unicodeRecords(const std::vector<std::string>& texts);

// A file's bytes and last-write time, for before/after comparisons.
struct FileState {
    std::string bytes;
    std::uint64_t lastWrite = 0; // FILETIME as one number
    bool operator==(const FileState&) const = default;
};
using FolderSnapshot = std::map<std::string, FileState>; // by file name

// A file opened by the driver without sharing (share mode 0): the program's opens fail while it
// lives. Move-only.
class HeldFile {
public:
    explicit HeldFile(const std::string& path); // REQUIREs that the open succeeds
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&&) = delete;
    HeldFile(const HeldFile&) = delete;
    ~HeldFile();

private:
    HANDLE m_handle;
};

// A fresh program folder for one case: WORK\<case name>[-<tag>]\ with the program file
// "QuillmoorPagewick.exe" copied in from the Windows build. Any leftover of an earlier run is
// removed first.
class ProgramFolder {
public:
    explicit ProgramFolder(std::string_view tag = {});
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    ~ProgramFolder();

    // Windows path with a trailing backslash, e.g. "Z:\...\e2e-work\Case_name\".
    const std::string& path() const { return m_path; }
    std::string pathOf(std::string_view name) const { return m_path + std::string(name); }
    std::string exePath() const { return pathOf("QuillmoorPagewick.exe"); }

    // Byte-exact file access in the folder. Read REQUIREs that the file exists.
    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    std::optional<std::string> tryRead(std::string_view name) const;
    bool exists(std::string_view name) const;
    void remove(std::string_view name) const;
    // Names of the files (not folders) in the folder, sorted.
    std::vector<std::string> list() const;
    // Bytes and times of every file, for "nothing was touched" checks.
    FolderSnapshot snapshot() const;
    HeldFile hold(std::string_view name) const { return HeldFile(pathOf(name)); }

private:
    std::string m_path;
};

// Copies a file of the Windows build (path relative to QP_WINDOWS_BUILD_DIR, e.g.
// "tests/e2e/e2e_marker.dll") to a Windows path.
void copyFromBuild(std::string_view relativePath, const std::string& to);

// ---------------------------------------------------------------------------------------------
// Screen DPI (HKCU\control Panel\Desktop, LogPixels). Wine reads it when a process starts.

// Sets LogPixels for programs started from now on; puts 96 back when it goes out of scope.
class DpiScope {
public:
    explicit DpiScope(DWORD dpi);
    DpiScope(const DpiScope&) = delete;
    DpiScope& operator=(const DpiScope&) = delete;
    ~DpiScope();
};

// ---------------------------------------------------------------------------------------------
// Font substitutes (HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes). Wine
// reads them when a process starts.

// Makes `face` stand for `substitute` (no substitute: removes the entry) in programs started from
// now on; puts back what was there when it goes out of scope.
class FontSubstituteScope {
public:
    FontSubstituteScope(std::string face, const std::optional<std::string>& substitute);
    FontSubstituteScope(const FontSubstituteScope&) = delete;
    FontSubstituteScope& operator=(const FontSubstituteScope&) = delete;
    ~FontSubstituteScope();

private:
    std::string m_face;
    std::optional<std::string> m_previous;
};

// Imports the download's wine-fonts.reg (QP_WINDOWS_BUILD_DIR) with regedit, as its user guide says, for
// programs started from now on; puts the keys it writes back as they were when it goes out of scope.
class WineFontsScope {
public:
    WineFontsScope();
    WineFontsScope(const WineFontsScope&) = delete;
    WineFontsScope& operator=(const WineFontsScope&) = delete;
    ~WineFontsScope();

private:
    std::vector<std::pair<std::string, std::string>> m_saved; // key, its export ("" for none)
};

// ---------------------------------------------------------------------------------------------
// Message boxes

struct MessageBoxInfo {
    HWND window = nullptr;
    std::string caption;
    std::string text;                     // the child with id 0xFFFF
    std::vector<int> buttonIds;           // e.g. {IDYES, IDNO}, in child order
    std::vector<std::string> buttonTexts; // e.g. {"&Yes", "&No"}
};

// Reads a box (caption, text, buttons).
MessageBoxInfo readMessageBox(HWND box);

// ---------------------------------------------------------------------------------------------
// The running program

struct StartOptions {
    // Current directory of the new process; empty: the program folder.
    std::string currentDirectory;
    // Wait until the main window is visible and idle (App::WaitMainWindow). Turn off when the
    // program is expected to show a message box first or never to open its window.
    bool waitForMainWindow = true;
    // Command line arguments after the program path.
    std::string arguments;
    // Once the main window shows, wait a moment for its first paint to reach the screen. Cases that
    // look at no pixel and start the program many times (the kill loops) turn it off.
    bool waitForPaint = true;

    // Options for a start that does not wait for the main window (GCC warns about designated
    // initializers that leave members out).
    static StartOptions noWait() {
        StartOptions o;
        o.waitForMainWindow = false;
        return o;
    }
    // Options for a start that waits for the main window but not for its paint.
    static StartOptions noPaintWait() {
        StartOptions o;
        o.waitForPaint = false;
        return o;
    }
};

class App {
public:
    // Starts the program file of `folder` (CreateProcess). REQUIREs that the process starts.
    explicit App(const ProgramFolder& folder, StartOptions options = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    // Ends the process if it still runs (TerminateProcess) and waits for it.
    ~App();

    DWORD pid() const { return m_pid; }
    DWORD threadId() const; // the main window's thread (the user-interface thread)

    // Waits until the main window of this process is visible and the process idle; returns it.
    // Fails at once when the program ends or shows a message box in its place, and after the
    // timeout, naming the screenshot of the screen; then the driver stops after the case, since
    // the cases after it would meet the same.
    HWND waitMainWindow(DWORD timeoutMs = kWait);
    // The main window (REQUIREs that it has been found), a control of it by id.
    HWND main() const;
    HWND control(int controlId) const;

    // Top-level windows of this process, optionally of one class.
    std::vector<HWND> topWindows(const char* className = nullptr) const;
    // Waits for a visible top-level window of this process of that class (and caption, if given).
    HWND waitTopWindow(const char* className, std::optional<std::string> caption = {}, DWORD timeoutMs = kWait);

    // Message boxes of this process.
    std::vector<MessageBoxInfo> messageBoxes() const;
    // Waits for a box of that caption, saves a screenshot of it named after the case and
    // the caption, and returns it.
    MessageBoxInfo waitMessageBox(std::string_view caption, DWORD timeoutMs = kWait);
    // Answers a box (posts WM_COMMAND id: IDOK, IDYES, IDNO) and waits until it is gone.
    void answer(const MessageBoxInfo& box, int buttonId, DWORD timeoutMs = kWait);
    // CHECKs that no message box of this process is open.
    void checkNoMessageBox() const;

    // Posts WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), control) to the main window.
    void click(int controlId) const;
    // Sends the same WM_COMMAND and waits until the program has run it. Wine runs a message sent
    // from another process inside a callback that swallows a fault of the window procedure, where
    // a posted one ends the program.
    void sendClick(int controlId) const;
    // Posts WM_CLOSE to the main window (the close box's path).
    void requestClose() const;
    // Waits for the process to end; REQUIREs that it does; returns its exit code.
    DWORD waitExit(DWORD timeoutMs = kWait);
    // Ends the process at once; returns the exit code.
    DWORD kill();
    bool running() const;
    // Closes politely (WM_CLOSE, no question expected), falls back to Kill; returns the exit code.
    DWORD close(DWORD timeoutMs = kWait);

    // Brings the main window to the foreground and gives `control` the keyboard focus (through
    // AttachThreadInput), ready for type()/key().
    void focus(HWND control) const;
    // The window that has the keyboard focus in the program's user-interface thread.
    HWND focusedWindow() const;
    // The id of the focused control, 0 if none.
    int focusedId() const;
    // A short pause for the program to catch up with input or posted messages: it waits until
    // the program's thread answers sent messages, then sleeps `ms`. Use it only before checking
    // that something did NOT happen; otherwise wait for the effect.
    void settle(DWORD ms = 150) const;

private:
    DWORD m_pid = 0;
    HANDLE m_process = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_main = nullptr;
    bool m_waitForPaint = true;
};

// records the clicks that controls report to the program's main window (WM_COMMAND with
// BN_CLICKED, sent by the control), through a window hook in the program's user-interface thread.
// Commands posted by App::click are not seen. One log at a time.
class ClickLog {
public:
    explicit ClickLog(const App& app); // REQUIREs that the hook is installed
    ClickLog(const ClickLog&) = delete;
    ClickLog& operator=(const ClickLog&) = delete;
    ~ClickLog();
    // The ids of the controls that reported clicks, oldest first.
    std::vector<int> ids() const;

private:
    HANDLE m_mapping = nullptr;
    void* m_block = nullptr;
    HMODULE m_module = nullptr;
    HHOOK m_hook = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Controls of another process (GetWindowText does not work across processes)

std::string getText(HWND control);                 // WM_GETTEXTLENGTH + WM_GETTEXT
void setText(HWND control, std::string_view text); // WM_SETTEXT
// The same through the W messages, in UTF-8: every character, whatever the code page.
std::string getUnicodeText(HWND control);
void setUnicodeText(HWND control, std::string_view utf8);
struct Selection {
    DWORD start = 0;
    DWORD end = 0;
    bool operator==(const Selection&) const = default;
};
Selection getSelection(HWND edit); // EM_GETSEL (offsets past 65535 too)
std::string classOf(HWND window);
// Every window inside `window`, at any depth (EnumChildWindows).
std::vector<HWND> childWindows(HWND window);
RECT clientRectOnScreen(HWND window);
// Position and size of a control in its parent's client coordinates.
RECT rectInParent(HWND control);

// Polls `done` every 20 ms until it is true or the timeout runs out; returns the last result.
template <typename F> bool waitUntil(F done, DWORD timeoutMs = kWait) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= until) return false;
        Sleep(20);
    }
}

// ---------------------------------------------------------------------------------------------
// Real input (SendInput): goes to the foreground window's focused control; call App::focus first.

// Types text: letters, digits, punctuation of the US keyboard, blanks; "\r\n" or "\n" is Enter,
// "\t" is Tab.
void type(std::string_view text);
// Types any text (UTF-8) as the characters themselves (KEYEVENTF_UNICODE), as an input method does.
void typeUnicode(std::string_view utf8);
// One key press and release, with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU).
void key(WORD vk, std::vector<WORD> modifiers = {});
void keyDown(WORD vk);
void keyUp(WORD vk);

// The mouse, in screen coordinates.
void mouseMove(POINT screen);
void mouseDown(); // left button
void mouseUp();
void mouseClick(POINT screen);       // move, down, up
void mouseDoubleClick(POINT screen); // two clicks within the double-click time
void mouseRightClick(POINT screen);  // move, right button down, up
// A point of a window in screen coordinates, given in its client coordinates (default: centre).
POINT screenPoint(HWND window, std::optional<POINT> client = {});

// ---------------------------------------------------------------------------------------------
// Clipboard (CF_TEXT)

std::optional<std::string> clipboardText();
void setClipboardText(std::string_view text);
// The clipboard's CF_UNICODETEXT as UTF-8, or nothing.
std::optional<std::string> clipboardUnicode();
// Puts UTF-8 text on the clipboard as CF_UNICODETEXT.
void setClipboardUnicode(std::string_view utf8);

// ---------------------------------------------------------------------------------------------
// Pixels and screenshots

// The colour painted at a screen point (0x00BBGGRR).
COLORREF screenPixel(POINT screen);
// The colour painted at a client point of a window.
COLORREF pixelAt(HWND window, POINT client);
// The pixels of a rectangle of the screen, row by row from the top.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    bool operator==(const ScreenImage&) const = default;
    int dark() const; // pixels darker than mid-grey: ink
};
ScreenImage captureImage(RECT screen);
// A window's client area, or a rectangle of it (client coordinates).
ScreenImage captureClient(HWND window, std::optional<RECT> part = {});
// Saves the screen (or a window's outer rectangle) as a 24-bit BMP in the artefacts folder,
// named "<case>-<name>.bmp"; returns the Windows path of the file.
std::string screenshot(std::string_view name, HWND window = nullptr);

// ---------------------------------------------------------------------------------------------
// Environment

// True while a process of that executable name runs in the prefix (e.g. "winedbg.exe", Wine's
// crash reporter, which a crashing program starts).
bool processRunning(std::string_view exeName);

// True while the process has a module of that file name loaded (e.g. "oleacc.dll").
bool moduleLoaded(DWORD pid, std::string_view dllName);

// Name of the running doctest case, made safe for file names.
std::string caseFileName();
// Windows path (with trailing backslash) of the artefacts folder; created on first use.
std::string artifactsFolder();
// Turns a Unix path into the Windows path Wine maps it to (Z:\...).
std::string windowsPath(std::string_view unixPath);

} // namespace e2e
