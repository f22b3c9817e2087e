// The end-to-end driver's helper library (see Driver.h).
#include "Driver.h"

#include "CaseTracker.h"
#include "ClickLogShared.h"
#include "Utf16.h"

#include <tlhelp32.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>
#include <utility>

namespace e2e {
namespace {

// Owners of the few handle kinds the driver opens itself.
struct KernelHandle {
    HANDLE h = nullptr;
    // CreateFileA and CreateToolhelp32Snapshot report failure as INVALID_HANDLE_VALUE, other calls
    // as null. Folding both into null leaves callers and the destructor a single test.
    explicit KernelHandle(HANDLE handle) : h(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() {
        if (h) CloseHandle(h);
    }
};

// Keeps INVALID_HANDLE_VALUE as it is, because FindFirstFileA reports failure that way and
// removeTree and list compare against it. A search handle has to be closed with FindClose, not
// CloseHandle.
struct FindHandle {
    HANDLE h;
    explicit FindHandle(HANDLE handle) : h(handle) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() {
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
    }
};

// GetDC(nullptr) borrows the DC of the whole screen, which goes back through ReleaseDC with the
// same null window.
struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ScreenDc() = default;
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
};

// A DC made by CreateCompatibleDC is owned outright, so it is ended with DeleteDC, unlike the
// borrowed one in ScreenDc.
struct MemoryDc {
    HDC dc;
    explicit MemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc() {
        if (dc) DeleteDC(dc);
    }
};

// The pixel memory that CreateDIBSection returns belongs to the bitmap, so pointers into it are
// valid only as long as this object lives.
struct DibSection {
    HBITMAP bitmap;
    explicit DibSection(HBITMAP b) : bitmap(b) {}
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;
    ~DibSection() {
        if (bitmap) DeleteObject(bitmap);
    }
};

// An unset variable and an empty one both come back as "", so callers test empty() for either.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty path stays empty; a slash added to it would name the root of the current drive.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

void makeDirs(const std::string& path) {
    // Creates every missing folder of the path; drive roots ("Z:\") already exist.
    for (std::size_t i = 3; i <= path.size(); ++i) {
        // For "Z:\a\b" this creates "Z:\a" at i = 4 and "Z:\a\b" at i = 6, parents first. A folder
        // that exists already makes the call fail, which is ignored; ProgramFolder checks the
        // outcome itself.
        if (i == path.size() || path[i] == '\\') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
}

// Works depth first, since RemoveDirectoryA takes empty folders only. Nothing is reported, so a
// folder that does not exist yet is simply no work.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA fd;
    FindHandle find(FindFirstFileA((withSlash(folder) + "*").c_str(), &fd));
    if (find.h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            // Following ".." would lead the recursion up into the parent folder and delete there.
            if (name == "." || name == "..") continue;
            const std::string path = withSlash(folder) + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                // DeleteFileA refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find.h, &fd));
    }
    RemoveDirectoryA(folder.c_str());
}

// QP_E2E_WORK decides if set; otherwise the folder lies beside QP_WINE_STATE, and without that too
// it is relative to the current directory. With QP_WINE_STATE=/b/wine the result is
// "Z:\b\wine\..\e2e-work\".
std::string workFolder() {
    std::string unix = env("QP_E2E_WORK");
    if (unix.empty()) {
        const std::string state = env("QP_WINE_STATE");
        unix = state.empty() ? "e2e-work" : state + "/../e2e-work";
    }
    return withSlash(windowsPath(unix));
}

// There is no fallback here: the program and the hook DLL are both taken from this folder, so
// without it the case ends at once.
std::string buildFolder() {
    const std::string unix = env("QP_WINDOWS_BUILD_DIR");
    REQUIRE_MESSAGE(!unix.empty(), "QP_WINDOWS_BUILD_DIR is not set");
    return withSlash(windowsPath(unix));
}

// Letters, digits and '-' stay; anything else becomes '_'.
std::string safeName(std::string_view text) {
    std::string name(text);
    for (char& c : name) {
        // The test runs on bytes, so a two-byte UTF-8 letter becomes two underscores, and
        // different texts can end up with the same name.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) c = '_';
    }
    return name;
}

// Reads GetLastError when it is called, so nothing that changes the last error may run between the
// failed call and this one.
std::string lastErrorText(const char* what) {
    return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

// EnumWindows passes its callback a single LPARAM, so the filter and the output list travel
// together in this struct. A null className accepts windows of any class.
struct EnumState {
    DWORD pid;
    const char* className;
    std::vector<HWND>* out;
};

BOOL CALLBACK collectTop(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<EnumState*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == s->pid && (!s->className || classOf(w) == s->className)) s->out->push_back(w);
    // TRUE asks EnumWindows to go on; FALSE would end the list at the first window.
    return TRUE;
}

BOOL CALLBACK collectChild(HWND w, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

} // namespace

// EnumChildWindows also descends into the children of children, so the result holds all
// descendants, not just the direct controls.
std::vector<HWND> childWindows(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

namespace {

void sendInputs(std::vector<INPUT>& inputs) {
    if (inputs.empty()) return;
    // The events go in as one batch, so that other input cannot slip in between a key's press and
    // its release. SendInput returns how many it inserted; fewer than asked ends the case.
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    REQUIRE_MESSAGE(sent == inputs.size(), lastErrorText("SendInput"));
}

INPUT keyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // The scan code is filled in beside the virtual key because it is passed on in the lParam of
    // the key message.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Position and wheel data stay zero, so a button event acts wherever the pointer is; mouseMove
// fills in the coordinates itself.
INPUT mouseInput(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    return in;
}

// A hidden window of the driver that owns what the driver puts on the clipboard, on a thread of its
// own that only answers messages. The next program to empty the clipboard sends its owner
// WM_DESTROYCLIPBOARD and waits for the answer (under Wine up to 5 s). The main thread answers
// nothing while it sleeps in a wait, and a program kept waiting that long has fetched no message for
// 5 s: Wine then takes it for hung and fails the driver's next SendMessageTimeout(SMTO_ABORTIFHUNG).
HWND clipboardOwner() {
    // The static runs its initialiser once, at the first use of the clipboard; later calls return
    // the same window. The thread is detached and serves the window until the driver ends.
    static HWND window = [] {
        // The promise carries the handle from the new thread to this one. It can be moved but not
        // copied, hence the move into a mutable lambda.
        std::promise<HWND> created;
        std::future<HWND> owner = created.get_future();
        std::thread([created = std::move(created)]() mutable {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "e2e_clipboard_owner";
            RegisterClassA(&wc);
            // The window has to be created on this thread, because its messages are delivered to
            // the thread that created it.
            HWND w = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
            // A null handle is handed over as well, so a failed creation ends in the REQUIRE below
            // and not in an endless wait.
            created.set_value(w);
            MSG msg;
            // GetMessageA returns 0 for WM_QUIT and -1 on an error; "> 0" leaves the loop on both.
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
        }).detach();
        return owner.get();
    }();
    REQUIRE_MESSAGE(window != nullptr, "cannot create the clipboard owner window");
    return window;
}

// EmptyClipboard makes the window given here the clipboard's owner. With a null window the
// clipboard would have no owner and a following SetClipboardData would fail.
bool openClipboardRetrying(HWND owner) {
    // Another process (the program, Wine's clipboard bridge) may hold it for a moment.
    return waitUntil([&] { return OpenClipboard(owner) != FALSE; });
}

} // namespace

// ---------------------------------------------------------------------------------------------

int id::pageButton(int page) {
    // Creation order of the page buttons: 14 15 13 11 12 19 20 18 16 17 (ids 1000..1009), then
    // after the action buttons 8 7 10 9 4 5 6 3 2 1 (ids 1020..1029).
    static constexpr int kIds[21] = {0,    1029, 1028, 1027, 1024, 1025, 1026, 1021, 1020, 1023, 1022,
                                     1003, 1004, 1002, 1000, 1001, 1008, 1009, 1007, 1005, 1006};
    // Entry 0 of the table is filler, so the page number is the index: page 1 gives 1029, page 20
    // gives 1006. The two checks keep the index inside the table.
    REQUIRE(page >= 1);
    REQUIRE(page <= 20);
    return kIds[page];
}

// Puts each text between quotes and ends it with CR LF, changing nothing inside: {a, b} becomes
// "a" CR LF "b" CR LF. An empty list gives an empty string.
std::string records(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += "\"" + t + "\"\r\n";
    return out;
}

// Differs from records in two ways: the output starts with the UTF-8 byte order mark, even for an
// empty list, and a quote inside a text is doubled, so a"b is written as "a""b".
std::string unicodeRecords(const std::vector<std::string>& texts) {
    std::string out = "\xEF\xBB\xBF";
    for (const std::string& t : texts) {
        out += '"';
        for (const char c : t)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += "\"\r\n";
    }
    return out;
}

// An absolute Unix path goes onto drive Z:, so /tmp/x becomes Z:\tmp\x. Anything else merely has
// its slashes turned, so a relative path stays relative and one that is in Windows form already
// passes unchanged.
std::string windowsPath(std::string_view unixPath) {
    std::string p(unixPath);
    if (p.empty() || p[0] != '/') {
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }
    std::replace(p.begin(), p.end(), '/', '\\');
    return "Z:" + p;
}

namespace {

// The Unix path of a file on Wine's drive Z: (the whole file system), for messages a person reads
// outside Wine; "no screenshot could be taken" for an empty path.
std::string shownPath(std::string_view windowsFile) {
    if (windowsFile.empty()) return "no screenshot could be taken";
    std::string p(windowsFile);
    // Searching backwards from position 0 can match at the start alone, which makes this a "begins
    // with" test.
    if (p.rfind("Z:", 0) == 0 || p.rfind("z:", 0) == 0) p.erase(0, 2);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

} // namespace

// Compares names without regard to case. False also covers the case that the process list could
// not be taken.
bool processRunning(std::string_view exeName) {
    KernelHandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap.h) return false;
    PROCESSENTRY32 entry{};
    // Process32First fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snap.h, &entry); more; more = Process32Next(snap.h, &entry)) {
        if (lstrcmpiA(entry.szExeFile, std::string(exeName).c_str()) == 0) return true;
    }
    return false;
}

// Here a failed snapshot ends the case, whereas processRunning answers false: "not loaded" must
// not be mistaken for "could not look".
bool moduleLoaded(DWORD pid, std::string_view dllName) {
    KernelHandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid));
    REQUIRE_MESSAGE(snap.h, "could not list the modules of process " << pid);
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snap.h, &entry); more; more = Module32Next(snap.h, &entry)) {
        if (lstrcmpiA(entry.szModule, std::string(dllName).c_str()) == 0) return true;
    }
    return false;
}

// Cases whose names agree in their first 80 characters after safeName get the same name, and with
// it the same folder and screenshot files.
std::string caseFileName() {
    std::string name = safeName(currentCaseName());
    if (name.empty()) name = "no_case";
    if (name.size() > 80) name.resize(80);
    return name;
}

// Chooses its place in the same order as workFolder, but also creates it, so that callers can
// write there at once. Screenshots kept here outlive the program folders, which are removed when a
// case passes.
std::string artifactsFolder() {
    std::string unix = env("QP_E2E_ARTIFACTS");
    if (unix.empty()) {
        const std::string state = env("QP_WINE_STATE");
        unix = state.empty() ? "e2e-artifacts" : state + "/../e2e-artifacts";
    }
    const std::string folder = withSlash(windowsPath(unix));
    makeDirs(folder.substr(0, folder.size() - 1));
    return folder;
}

// Takes the path within the build folder with forward slashes. FALSE lets CopyFileA replace a file
// that is already at the target.
void copyFromBuild(std::string_view relativePath, const std::string& to) {
    std::string from = buildFolder() + std::string(relativePath);
    std::replace(from.begin(), from.end(), '/', '\\');
    REQUIRE_MESSAGE(CopyFileA(from.c_str(), to.c_str(), FALSE), lastErrorText(("copying " + from).c_str()));
}

// ---------------------------------------------------------------------------------------------
// Files

HeldFile::HeldFile(const std::string& path)
    : m_handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr)) {
    // The share mode of 0 is the point of the class: while the object lives, other attempts to
    // open the file fail with a sharing violation. The file has to exist already.
    REQUIRE_MESSAGE(m_handle != INVALID_HANDLE_VALUE, lastErrorText(("holding " + path).c_str()));
}

// The source is left with INVALID_HANDLE_VALUE, so just one of the two destructors closes the
// handle.
HeldFile::HeldFile(HeldFile&& other) noexcept : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}

HeldFile::~HeldFile() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
}

// Builds a fresh folder named after the running case, plus the tag if there is one, and puts a
// copy of the program into it. Two folders in one case need different tags, or the second would
// wipe the first.
ProgramFolder::ProgramFolder(std::string_view tag) {
    std::string name = caseFileName();
    if (!tag.empty()) name += "-" + safeName(tag);
    const std::string folder = workFolder() + name;
    removeTree(folder);
    makeDirs(folder);
    m_path = withSlash(folder);
    // Neither removeTree nor makeDirs reports a failure, so this is where a missing folder is
    // noticed.
    REQUIRE_MESSAGE(GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES, ("cannot create " + folder));
    copyFromBuild("shell/QuillmoorPagewick.exe", exePath());
}

// The folder of a failed case stays for inspection, until the next run of the same case clears it.
// An App started from it has to be gone first, so declare it after the folder: Windows does not
// delete the executable of a running process.
ProgramFolder::~ProgramFolder() {
    if (!currentCaseFailed()) removeTree(m_path.substr(0, m_path.size() - 1));
}

void ProgramFolder::write(std::string_view name, std::string_view bytes) const {
    const std::string path = pathOf(name);
    // Readers are let in, as an editor saving in place lets them: the program's folder watch reads
    // a file it has just seen change.
    KernelHandle f(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    REQUIRE_MESSAGE(f.h != nullptr, lastErrorText(("creating " + path).c_str()));
    DWORD written = 0;
    const BOOL ok = WriteFile(f.h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // A short write counts as a failure too. The inner parentheses are required, because doctest
    // cannot take apart a bare && expression.
    REQUIRE_MESSAGE((ok && written == bytes.size()), lastErrorText(("writing " + path).c_str()));
}

// Sharing both read and write lets it read a file that the program still has open for writing. No
// value means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ProgramFolder::tryRead(std::string_view name) const {
    const std::string path = pathOf(name);
    KernelHandle f(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.h) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // ReadFile succeeds with 0 bytes at the end of the file, so both the result and the count are
    // tested.
    while (ReadFile(f.h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

std::string ProgramFolder::read(std::string_view name) const {
    std::optional<std::string> bytes = tryRead(name);
    REQUIRE_MESSAGE(bytes.has_value(), ("cannot read " + pathOf(name)));
    return *bytes;
}

// A folder with that name does not count as the file.
bool ProgramFolder::exists(std::string_view name) const {
    const DWORD a = GetFileAttributesA(pathOf(name).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void ProgramFolder::remove(std::string_view name) const {
    REQUIRE_MESSAGE(DeleteFileA(pathOf(name).c_str()), lastErrorText(("deleting " + pathOf(name)).c_str()));
}

// Sorted, because the order in which the search returns names depends on the file system.
// Subfolders are left out.
std::vector<std::string> ProgramFolder::list() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    FindHandle find(FindFirstFileA((m_path + "*").c_str(), &fd));
    if (find.h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(fd.cFileName);
    } while (FindNextFileA(find.h, &fd));
    std::sort(names.begin(), names.end());
    return names;
}

// Records contents and write times, so comparing two snapshots shows a file that was rewritten
// with the same bytes. A file that disappears between list and read ends the case.
FolderSnapshot ProgramFolder::snapshot() const {
    FolderSnapshot snap;
    for (const std::string& name : list()) {
        FileState state;
        state.bytes = read(name);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(pathOf(name).c_str(), GetFileExInfoStandard, &data)) {
            // FILETIME comes in two 32-bit halves; the high one is widened before the shift, or
            // its bits would be lost. High 1 and low 5 give 4294967301.
            state.lastWrite =
                (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
        }
        snap[name] = std::move(state);
    }
    return snap;
}

// ---------------------------------------------------------------------------------------------
// DPI

namespace {
void setLogPixels(DWORD dpi) {
    HKEY key = nullptr;
    REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) == ERROR_SUCCESS);
    const LONG rc = RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    // Closed before the check, since a failing REQUIRE throws and would leave the key open.
    RegCloseKey(key);
    REQUIRE(rc == ERROR_SUCCESS);
}
} // namespace

// A process keeps the system DPI it learnt at its start, so the scope has to be opened before the
// App is constructed.
DpiScope::DpiScope(DWORD dpi) {
    setLogPixels(dpi);
}

// Does not go through setLogPixels, whose REQUIRE can throw, which a destructor must not do. It
// writes 96, the unscaled DPI, and not the value found before, so the end of an inner scope also
// ends the effect of an outer one.
DpiScope::~DpiScope() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        const DWORD dpi = 96;
        RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
        RegCloseKey(key);
    }
}

namespace {
constexpr const char* kFontSubstitutes = "Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";
} // namespace

// Puts a substitute for a font face in place or, without one, takes the existing entry away. What
// was there before is kept in m_previous for the destructor.
FontSubstituteScope::FontSubstituteScope(std::string face, const std::optional<std::string>& substitute)
    : m_face(std::move(face)) {
    HKEY key = nullptr;
    REQUIRE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kFontSubstitutes, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &key, nullptr) == ERROR_SUCCESS);
    char previous[256] = {};
    // One byte less than the buffer holds: registry strings need not be terminated, and the zero
    // left at the end closes such a value.
    DWORD size = sizeof previous - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, m_face.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(previous), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        m_previous = std::string(previous);
    }
    // Three cases: a given substitute is written, an existing entry is deleted if none is given,
    // and if there was none either, nothing is done and this stays a success.
    LSTATUS set = ERROR_SUCCESS;
    if (substitute) {
        set = RegSetValueExA(key, m_face.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(substitute->c_str()),
                             static_cast<DWORD>(substitute->size() + 1));
    } else if (m_previous) {
        set = RegDeleteValueA(key, m_face.c_str());
    }
    RegCloseKey(key);
    REQUIRE(set == ERROR_SUCCESS);
}

namespace {

// Runs a program of the prefix (reg.exe, regedit.exe) and waits for it; its exit code.
DWORD runTool(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA asks for a writable command line, which is why the string is taken by value
    // and passed through data().
    REQUIRE_MESSAGE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                   nullptr, &startup, &process),
                    "cannot start " << commandLine);
    KernelHandle thread(process.hThread);
    KernelHandle handle(process.hProcess);
    REQUIRE_MESSAGE(WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0, commandLine << " did not end");
    // Starts as a failure, so a query that does not fill it in is not taken for exit code 0.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

// The keys the download's wine-fonts.reg writes.
constexpr const char* kWineFontKeys[] = {
    "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
    "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
    "HKCU\\Software\\Wine\\Uniscribe\\Fallback",
};

} // namespace

// Exports the three font keys to wine-fonts-before-0.reg to -2.reg in the artifacts folder, and
// only then imports the download's file. In the other order the saved state would already hold the
// new entries.
WineFontsScope::WineFontsScope() {
    const char* build = std::getenv("QP_WINDOWS_BUILD_DIR");
    REQUIRE_MESSAGE(build != nullptr, "QP_WINDOWS_BUILD_DIR is not set");
    const std::string folder = artifactsFolder();
    for (std::size_t i = 0; i < std::size(kWineFontKeys); ++i) {
        const std::string file = folder + "wine-fonts-before-" + std::to_string(i) + ".reg";
        // A file left by an earlier run goes first, so that one found here afterwards comes from
        // this export.
        DeleteFileA(file.c_str());
        // A key the prefix does not have yet is not exported, and is deleted again afterwards.
        const bool had = runTool("reg.exe export \"" + std::string(kWineFontKeys[i]) + "\" \"" + file + "\" /y") == 0;
        // An empty file name marks a key that did not exist, which tells the destructor to delete
        // it without importing anything.
        m_saved.emplace_back(kWineFontKeys[i], had ? file : std::string());
    }
    const std::string reg = windowsPath(build) + "\\wine-fonts.reg";
    REQUIRE_MESSAGE(runTool("regedit.exe \"" + reg + "\"") == 0, "regedit did not import " << reg);
}

WineFontsScope::~WineFontsScope() {
    try {
        for (const auto& [key, file] : m_saved) {
            // The key is deleted before the import because importing merges: values that
            // wine-fonts.reg added would otherwise survive beside the restored ones.
            runTool("reg.exe delete \"" + key + "\" /f");
            if (!file.empty()) runTool("reg.exe import \"" + file + "\"");
        }
    } catch (...) {
        // A failed REQUIRE inside: nothing may leave a destructor.
    }
}

// Returns quietly when the key cannot be opened, since a destructor must not throw. An entry that
// was there before is written back; otherwise the one the scope set is deleted.
FontSubstituteScope::~FontSubstituteScope() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kFontSubstitutes, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (m_previous) {
        RegSetValueExA(key, m_face.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(m_previous->c_str()),
                       static_cast<DWORD>(m_previous->size() + 1));
    } else {
        RegDeleteValueA(key, m_face.c_str());
    }
    RegCloseKey(key);
}

// ---------------------------------------------------------------------------------------------
// Controls of another process

std::string classOf(HWND window) {
    // The buffer starts zeroed, so a window that has gone meanwhile yields an empty string.
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Asks for the length, then for the text, each with a time limit, so a hung program fails the case
// and does not block the driver. These are the ANSI messages; getUnicodeText is for text outside
// the code page.
std::string getText(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kWait, &length)) {
        FAIL("WM_GETTEXTLENGTH did not answer");
    }
    // One character more than the length, because WM_GETTEXT counts the terminator in the buffer
    // size.
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kWait, &got)) {
        FAIL("WM_GETTEXT did not answer");
    }
    // WM_GETTEXTLENGTH may announce more than is there, and the text can change between the two
    // messages; the count actually copied decides, capped at the length.
    text.resize(std::min<std::size_t>(got, length));
    return text;
}

// Sends without a time limit, so the program has to be handling messages when this is called.
std::string getUnicodeText(HWND control) {
    const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
    // char16_t has the width of a Windows wchar_t, so the buffer can be handed straight to the
    // wide message. The extra unit is for the terminator.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const LRESULT got = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return qp::utf16ToUtf8(text);
}

void setUnicodeText(HWND control, std::string_view utf8) {
    const std::u16string wide = qp::utf8ToUtf16(utf8);
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void setText(HWND control, std::string_view text) {
    // A string_view need not end in a zero, which WM_SETTEXT relies on.
    const std::string copy(text);
    DWORD_PTR result = 0;
    REQUIRE(SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()), SMTO_ABORTIFHUNG, kWait,
                                &result));
}

Selection getSelection(HWND edit) {
    // Wine carries EM_GETSEL's two DWORD pointers across processes, so they may point into the
    // driver; unlike the packed return value they also hold offsets past 65535.
    DWORD start = 0;
    DWORD end = 0;
    DWORD_PTR packed = 0;
    REQUIRE(SendMessageTimeoutA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end),
                                SMTO_ABORTIFHUNG, kWait, &packed));
    // Taken from the two DWORDs, not from `packed`, whose 16-bit halves could not hold an offset
    // such as 70000.
    return {start, end};
}

RECT clientRectOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // A RECT is laid out as two POINTs, so a count of 2 converts both of its corners in one call.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The result is in the client coordinates of the direct parent, the system in which a control's
// place is given at creation.
RECT rectInParent(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Message boxes

MessageBoxInfo readMessageBox(HWND box) {
    MessageBoxInfo info;
    info.window = box;
    info.caption = getText(box);
    // 0xFFFF is the id of the text in a standard message box. A box without such a control leaves
    // info.text empty.
    if (HWND text = GetDlgItem(box, 0xFFFF)) info.text = getText(text);
    for (HWND c : childWindows(box)) {
        // The ids and texts are pushed together, so the same index in both lists means the same
        // button. Hidden buttons are skipped, as a user could not press them.
        if (classOf(c) != "Button" || !IsWindowVisible(c)) continue;
        info.buttonIds.push_back(GetDlgCtrlID(c));
        info.buttonTexts.push_back(getText(c));
    }
    return info;
}

// ---------------------------------------------------------------------------------------------
// App

App::App(const ProgramFolder& folder, StartOptions options) {
    // Quoted, because the folder's path may contain spaces at which the program would split its
    // arguments.
    std::string commandLine = "\"" + folder.exePath() + "\"";
    if (!options.arguments.empty()) commandLine += " " + options.arguments;
    const std::string cwd = options.currentDirectory.empty() ? folder.path() : options.currentDirectory;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Under Wine on a loaded machine, a start right after a killed one now and then fails inside the
    // platform with ERROR_INTERNAL_ERROR before any of the program runs; such a start is tried again.
    BOOL ok = FALSE;
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        if (attempt > 0) {
            // Still the error of the CreateProcessA above. Any other error leaves the loop at
            // once, and the REQUIRE after it reports that one.
            if (GetLastError() != ERROR_INTERNAL_ERROR) break;
            MESSAGE("starting the program failed inside the platform (ERROR_INTERNAL_ERROR); starting it again");
            Sleep(200);
        }
        ok = CreateProcessA(folder.exePath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            cwd.c_str(), &si, &pi);
    }
    REQUIRE_MESSAGE(ok, lastErrorText(("starting " + folder.exePath()).c_str()));
    m_process = pi.hProcess;
    m_thread = pi.hThread;
    m_pid = pi.dwProcessId;
    // Set before waitMainWindow runs, which reads it to decide whether to wait for the paint.
    m_waitForPaint = options.waitForPaint;
    // Without this wait m_main stays null, and main() and what is built on it end the case until
    // waitMainWindow has been called.
    if (options.waitForMainWindow) waitMainWindow();
}

App::~App() {
    if (running()) {
        TerminateProcess(m_process, 0xDEAD);
        // TerminateProcess returns before the process is gone. The wait lets the program's files
        // be released, so the ProgramFolder can be deleted afterwards.
        WaitForSingleObject(m_process, kWait);
    }
    CloseHandle(m_thread);
    CloseHandle(m_process);
}

// Before the main window is known, the thread the process started with stands in for the window's
// own.
DWORD App::threadId() const {
    if (m_main) return GetWindowThreadProcessId(m_main, nullptr);
    return GetThreadId(m_thread);
}

bool App::running() const {
    // A process handle is signalled once the process has ended, so a wait of 0 ms that times out
    // means it still runs.
    return WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

HWND App::waitMainWindow(DWORD timeoutMs) {
    HWND found = nullptr;
    std::vector<MessageBoxInfo> boxes;
    // Ends early on a message box or on the program's end, so such failures are reported at once
    // and not after the whole timeout. The branches below tell these cases apart from a plain
    // timeout.
    waitUntil(
        [&] {
            for (HWND w : topWindows(kMainClass)) {
                if (IsWindowVisible(w)) found = w;
            }
            // A box shown in place of the main window waits for an answer that nobody gives.
            if (found == nullptr) boxes = messageBoxes();
            return found != nullptr || !boxes.empty() || !running();
        },
        timeoutMs);
    if (found == nullptr) {
        std::string why;
        if (!running()) {
            DWORD code = 0;
            GetExitCodeProcess(m_process, &code);
            why = "the program ended before showing its main window, exit code " + std::to_string(code);
        } else if (!boxes.empty()) {
            why = "the program shows the message box \"" + boxes.front().caption + "\" (\"" + boxes.front().text +
                  "\") in place of its main window";
        } else {
            why = "the main window did not appear within " + std::to_string(timeoutMs / 1000) + " s";
        }
        why += "; the screen then: " + shownPath(screenshot("no-main-window"));
        // Comes before FAIL, which throws and does not return.
        stopRun(why);
        FAIL(why);
    }
    WaitForInputIdle(m_process, timeoutMs);
    // Set before settle, which sends its messages only when m_main is known.
    m_main = found;
    // The window is shown before its first paint has reached the screen.
    if (m_waitForPaint) settle();
    return m_main;
}

HWND App::main() const {
    REQUIRE_MESSAGE(m_main != nullptr, "the main window has not been found (WaitMainWindow)");
    return m_main;
}

HWND App::control(int controlId) const {
    HWND c = GetDlgItem(main(), controlId);
    REQUIRE_MESSAGE(c != nullptr, "no control with id " << controlId);
    return c;
}

std::vector<HWND> App::topWindows(const char* className) const {
    std::vector<HWND> windows;
    EnumState state{m_pid, className, &windows};
    EnumWindows(collectTop, reinterpret_cast<LPARAM>(&state));
    return windows;
}

HWND App::waitTopWindow(const char* className, std::optional<std::string> caption, DWORD timeoutMs) {
    HWND found = nullptr;
    const bool ok = waitUntil(
        [&] {
            for (HWND w : topWindows(className)) {
                // Visibility is tested first, so hidden windows are not asked for their text. With
                // several matches the last one enumerated is returned.
                if (IsWindowVisible(w) && (!caption || getText(w) == *caption)) found = w;
            }
            return found != nullptr;
        },
        timeoutMs);
    REQUIRE_MESSAGE(ok, "no window of class " << className << (caption ? (" and caption " + *caption) : std::string()));
    return found;
}

std::vector<MessageBoxInfo> App::messageBoxes() const {
    std::vector<MessageBoxInfo> boxes;
    for (HWND w : topWindows(kMessageBoxClass)) {
        if (IsWindowVisible(w)) boxes.push_back(readMessageBox(w));
    }
    return boxes;
}

MessageBoxInfo App::waitMessageBox(std::string_view caption, DWORD timeoutMs) {
    MessageBoxInfo found;
    waitUntil(
        [&] {
            for (const MessageBoxInfo& b : messageBoxes()) {
                if (b.caption == caption) found = b;
            }
            // Also stops when the program has ended; no box can appear then, and the FAIL below
            // reports it without waiting out the time.
            return found.window != nullptr || !running();
        },
        timeoutMs);
    if (!found.window) {
        FAIL("no message box \"" << std::string(caption)
                                 << "\" appeared; the screen then: " << shownPath(screenshot("no-box")));
    }
    // The box's text is filled in before the box is shown; let its paint reach the screen.
    Sleep(100);
    // Read again after the pause, so the returned details describe the box as the screenshot shows
    // it.
    found = readMessageBox(found.window);
    screenshot("box-" + std::string(caption), found.window);
    return found;
}

// Posts the command the button itself would send and waits until the box is destroyed or hidden.
// Posting keeps the driver free while the program goes on, perhaps to open its next box.
void App::answer(const MessageBoxInfo& box, int buttonId, DWORD timeoutMs) {
    PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, buttonId)));
    const bool gone = waitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); }, timeoutMs);
    REQUIRE_MESSAGE(gone, "the message box \"" << box.caption << "\" did not close");
}

void App::checkNoMessageBox() const {
    std::vector<MessageBoxInfo> boxes = messageBoxes();
    for (const MessageBoxInfo& b : boxes)
        INFO("open box: " << b.caption << ": " << b.text);
    CHECK(boxes.empty());
}

// Posts the click and returns before the program has handled it. This is the one for a button that
// opens a modal box, where a sent message would not be answered until the box closes.
void App::click(int controlId) const {
    PostMessageA(main(), WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(control(controlId)));
}

// Returns once the program's handler has finished, so its effects can be checked straight away,
// unlike after click.
void App::sendClick(int controlId) const {
    DWORD_PTR result = 0;
    REQUIRE_MESSAGE(SendMessageTimeoutA(main(), WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(control(controlId)), SMTO_ABORTIFHUNG, kWait, &result),
                    "the program did not answer the click");
}

void App::requestClose() const {
    PostMessageA(main(), WM_CLOSE, 0, 0);
}

DWORD App::waitExit(DWORD timeoutMs) {
    const bool ended = WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0;
    if (!ended) {
        FAIL("the program did not end; the screen then: " << shownPath(screenshot("did-not-end")));
    }
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return code;
}

// Returns 0xDEAD if the program was still running, or its own exit code if it had ended before.
DWORD App::kill() {
    if (running()) TerminateProcess(m_process, 0xDEAD);
    return waitExit();
}

DWORD App::close(DWORD timeoutMs) {
    // For an ended program waitExit(0) waits for nothing and just fetches the exit code.
    if (!running()) return waitExit(0);
    if (m_main && IsWindow(m_main)) requestClose();
    if (WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0) return waitExit(0);
    // FAIL_CHECK records the failure and carries on, so the kill below still happens; FAIL would
    // throw here.
    FAIL_CHECK("the program did not end after WM_CLOSE; killed");
    return kill();
}

void App::focus(HWND control) const {
    const DWORD self = GetCurrentThreadId();
    const DWORD target = threadId();
    // Given again while it has not arrived: a box that has just closed hands the focus back to
    // where it was, and on a loaded machine that can come after this call.
    bool ok = false;
    for (int attempt = 0; attempt < 20 && !ok; ++attempt) {
        // SetFocus works on windows of the calling thread's own input queue, so the two queues are
        // joined for the call. They are parted again before the wait, so the driver does not share
        // input state with the program for longer.
        AttachThreadInput(self, target, TRUE);
        SetForegroundWindow(main());
        SetActiveWindow(main());
        SetFocus(control);
        AttachThreadInput(self, target, FALSE);
        // Each of the up to 20 attempts waits a twentieth of kWait, so together they take about
        // kWait.
        ok = waitUntil([&] { return focusedWindow() == control; }, kWait / 20);
    }
    REQUIRE_MESSAGE(ok, "could not focus the control " << GetDlgCtrlID(control));
}

HWND App::focusedWindow() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(threadId(), &info)) return nullptr;
    return info.hwndFocus;
}

// 0 stands for no focused window, and also for a focused window without an id.
int App::focusedId() const {
    HWND f = focusedWindow();
    return f ? GetDlgCtrlID(f) : 0;
}

// The first WM_NULL waits until the program answers messages. Sent messages overtake posted ones
// and painting, so the pause gives those time, and the second WM_NULL waits out whatever began
// meanwhile. Without a main window it is only a pause.
void App::settle(DWORD ms) const {
    DWORD_PTR result = 0;
    if (m_main) SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWait, &result);
    Sleep(ms);
    if (m_main) SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWait, &result);
}

// ---------------------------------------------------------------------------------------------
// ClickLog

ClickLog::ClickLog(const App& app) {
    // INVALID_HANDLE_VALUE asks for memory without a file behind it. The name lets the hook DLL,
    // which runs inside the program's process, reach the same block as the driver.
    m_mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ClickLogBlock), kClickLogName);
    REQUIRE_MESSAGE(m_mapping != nullptr, lastErrorText("CreateFileMapping"));
    m_block = MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(ClickLogBlock));
    REQUIRE(m_block != nullptr);
    // Reset before the hook is set, because a block of that name that is still open somewhere
    // would keep its old count.
    static_cast<ClickLogBlock*>(m_block)->count = 0;
    const std::string dll = buildFolder() + "tests\\e2e\\e2e_clickhook.dll";
    m_module = LoadLibraryA(dll.c_str());
    REQUIRE_MESSAGE(m_module != nullptr, lastErrorText(("loading " + dll).c_str()));
    FARPROC exported = GetProcAddress(m_module, "e2eCallWndProc");
    const bool exports = exported != nullptr; // doctest cannot print a function pointer
    REQUIRE_MESSAGE(exports, "the hook DLL exports no e2eCallWndProc");
    // The detour through void* avoids the compiler's warning about casting between unlike function
    // types.
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(exported));
    // WH_CALLWNDPROC sees messages that are sent, such as the WM_COMMAND of a pressed button;
    // posted ones do not pass through it. It is set for the one thread that owns the program's
    // window.
    m_hook = SetWindowsHookExA(WH_CALLWNDPROC, proc, m_module, app.threadId());
    REQUIRE_MESSAGE(m_hook != nullptr, lastErrorText("SetWindowsHookEx"));
    // The program's thread loads the hook's DLL with the first message it handles after this.
    app.settle(50);
}

ClickLog::~ClickLog() {
    // The hook goes before the DLL that holds its procedure, and the view before its mapping.
    if (m_hook) UnhookWindowsHookEx(m_hook);
    if (m_module) FreeLibrary(m_module);
    if (m_block) UnmapViewOfFile(m_block);
    if (m_mapping) CloseHandle(m_mapping);
}

std::vector<int> ClickLog::ids() const {
    const auto* block = static_cast<const ClickLogBlock*>(m_block);
    const long count = block->count;
    // The count can exceed the number of ids the block has room for, so the copy stops at the
    // capacity. It is read once, since the program may add to it meanwhile.
    const long n = std::min(count, kClickLogCapacity);
    return std::vector<int>(block->ids, block->ids + n);
}

// ---------------------------------------------------------------------------------------------
// Input

void keyDown(WORD vk) {
    // The key stays down until keyUp is called for it, also across other input.
    std::vector<INPUT> in{keyInput(vk, false)};
    sendInputs(in);
}

void keyUp(WORD vk) {
    std::vector<INPUT> in{keyInput(vk, true)};
    sendInputs(in);
}

// Modifiers go down in the given order and come up in reverse around the key: Ctrl and Shift with
// A give Ctrl down, Shift down, A down, A up, Shift up, Ctrl up.
void key(WORD vk, std::vector<WORD> modifiers) {
    std::vector<INPUT> in;
    for (WORD m : modifiers)
        in.push_back(keyInput(m, false));
    in.push_back(keyInput(vk, false));
    in.push_back(keyInput(vk, true));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        in.push_back(keyInput(*it, true));
    sendInputs(in);
}

void type(std::string_view text) {
    std::vector<INPUT> in;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue; // CR LF is one Enter
        WORD vk = 0;
        bool shift = false;
        if (c == '\n' || c == '\r') {
            vk = VK_RETURN;
        } else if (c == '\t') {
            vk = VK_TAB;
        } else {
            // The low byte is the virtual key and the high byte the modifiers; -1 means the
            // keyboard layout has no key for the character. An 'A' gives 0x141 on a US layout: key
            // 0x41 with Shift.
            const SHORT scan = VkKeyScanA(c);
            REQUIRE_MESSAGE(scan != -1, "no key types '" << c << "'");
            vk = static_cast<WORD>(scan & 0xFF);
            shift = (scan & 0x100) != 0;
        }
        if (shift) in.push_back(keyInput(VK_SHIFT, false));
        in.push_back(keyInput(vk, false));
        in.push_back(keyInput(vk, true));
        if (shift) in.push_back(keyInput(VK_SHIFT, true));
    }
    sendInputs(in);
}

void typeUnicode(std::string_view utf8) {
    std::vector<INPUT> in;
    // Goes by UTF-16 units and not by keys, so the layout does not matter. A character beyond
    // 0xFFFF is sent as two units, each with its own press and release.
    for (const char16_t unit : qp::utf8ToUtf16(utf8)) {
        for (const bool up : {false, true}) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = unit;
            i.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            in.push_back(i);
        }
    }
    sendInputs(in);
}

void mouseMove(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in = mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    // Absolute coordinates divide the primary screen into 65536 steps; adding w / 2 rounds to the
    // nearest. x = 100 on a width of 1920 gives 3413. In 32 bits the product would overflow from x
    // = 32768 on.
    in.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + w / 2) / w);
    in.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + h / 2) / h);
    std::vector<INPUT> v{in};
    sendInputs(v);
}

void mouseDown() {
    std::vector<INPUT> v{mouseInput(MOUSEEVENTF_LEFTDOWN)};
    sendInputs(v);
}

void mouseUp() {
    std::vector<INPUT> v{mouseInput(MOUSEEVENTF_LEFTUP)};
    sendInputs(v);
}

void mouseClick(POINT screen) {
    mouseMove(screen);
    std::vector<INPUT> v{mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)};
    sendInputs(v);
}

void mouseRightClick(POINT screen) {
    mouseMove(screen);
    std::vector<INPUT> v{mouseInput(MOUSEEVENTF_RIGHTDOWN), mouseInput(MOUSEEVENTF_RIGHTUP)};
    sendInputs(v);
}

void mouseDoubleClick(POINT screen) {
    mouseMove(screen);
    // Both clicks go in one batch, so they follow each other well within the system's double-click
    // time.
    std::vector<INPUT> v{mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP),
                         mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)};
    sendInputs(v);
}

// Without a point it takes the middle of the client area: (100, 15) for one of 200 by 30.
POINT screenPoint(HWND window, std::optional<POINT> client) {
    POINT p{};
    if (client) {
        p = *client;
    } else {
        RECT r{};
        GetClientRect(window, &r);
        p = {r.right / 2, r.bottom / 2};
    }
    ClientToScreen(window, &p);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

std::optional<std::string> clipboardText() {
    REQUIRE_MESSAGE(openClipboardRetrying(clipboardOwner()), "cannot open the clipboard");
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            // Copied while the clipboard is open, because the memory belongs to the clipboard and
            // must not be used after it is closed.
            text = std::string(p);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// No value means that the clipboard holds no text; an empty text gives an empty string.
std::optional<std::string> clipboardUnicode() {
    REQUIRE_MESSAGE(openClipboardRetrying(clipboardOwner()), "cannot open the clipboard");
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const char16_t*>(GlobalLock(data))) {
            text = qp::utf16ToUtf8(p);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void setClipboardUnicode(std::string_view utf8) {
    // Converted before the clipboard is opened, which locks other programs out until it is closed.
    const std::u16string wide = qp::utf8ToUtf16(utf8);
    REQUIRE_MESSAGE(openClipboardRetrying(clipboardOwner()), "cannot open the clipboard");
    EmptyClipboard();
    // SetClipboardData requires movable memory. One unit more than the text makes room for the
    // terminator written below.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (mem) {
        auto* p = static_cast<wchar_t*>(GlobalLock(mem));
        std::copy(wide.begin(), wide.end(), p);
        p[wide.size()] = L'\0';
        GlobalUnlock(mem);
        // Once SetClipboardData has succeeded the system owns the memory; only after a failure is
        // it still the driver's to free.
        if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    }
    CloseClipboard();
}

void setClipboardText(std::string_view text) {
    REQUIRE_MESSAGE(openClipboardRetrying(clipboardOwner()), "cannot open the clipboard");
    // Besides clearing the old formats, this makes the window given to OpenClipboard the owner.
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (mem) {
        char* p = static_cast<char*>(GlobalLock(mem));
        std::copy(text.begin(), text.end(), p);
        p[text.size()] = '\0';
        GlobalUnlock(mem);
        if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem); // on success the clipboard owns it
    }
    CloseClipboard();
}

// ---------------------------------------------------------------------------------------------
// Pixels and screenshots

COLORREF screenPixel(POINT screen) {
    ScreenDc screenDc;
    return GetPixel(screenDc.dc, screen.x, screen.y);
}

// Reads the screen and not the window, so whatever covers the point is what comes back.
COLORREF pixelAt(HWND window, POINT client) {
    return screenPixel(screenPoint(window, client));
}

namespace {

// A rectangle of the screen as a 24-bit bottom-up DIB, as a BMP file stores it.
struct Capture {
    BITMAPINFOHEADER header{};
    // Bytes per row, padding included.
    DWORD stride = 0;
    std::vector<char> bits;
};

Capture captureScreen(RECT r) {
    Capture c;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // An empty rectangle gives an empty Capture, with zero size and no bits, just as a failed one
    // does; callers test for that.
    if (w <= 0 || h <= 0) return c;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A positive height makes the rows run from bottom to top.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels need 15 and take 16.
    c.stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;

    ScreenDc screenDc;
    MemoryDc mem(screenDc.dc);
    void* bits = nullptr;
    DibSection bmp(CreateDIBSection(screenDc.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!mem.dc || !bmp.bitmap) return c;
    HGDIOBJ old = SelectObject(mem.dc, bmp.bitmap);
    BitBlt(mem.dc, 0, 0, w, h, screenDc.dc, r.left, r.top, SRCCOPY);
    // GDI may still hold the copy in its queue; the pixels are read directly below, so it has to
    // be finished first.
    GdiFlush();
    // A bitmap cannot be deleted while it is selected into a DC, and `bmp` is destroyed before
    // `mem`.
    SelectObject(mem.dc, old);
    c.header = bi.bmiHeader;
    const char* first = static_cast<const char*>(bits);
    // Copied out, because the pixel memory goes with the bitmap at the end of this function.
    c.bits.assign(first, first + c.stride * static_cast<DWORD>(h));
    return c;
}

} // namespace

ScreenImage captureImage(RECT screen) {
    const Capture c = captureScreen(screen);
    ScreenImage image;
    image.width = static_cast<int>(c.header.biWidth);
    image.height = static_cast<int>(c.header.biHeight);
    image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Bottom-up rows: the screen's top row is the last.
        const char* row = c.bits.data() + static_cast<std::size_t>(image.height - 1 - y) * c.stride;
        for (int x = 0; x < image.width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(row + 3 * x);
            // The DIB stores blue, green, red; COLORREF wants red first.
            image.pixels.push_back(RGB(p[2], p[1], p[0]));
        }
    }
    return image;
}

ScreenImage captureClient(HWND window, std::optional<RECT> part) {
    // A given part is in client coordinates; both it and the whole client area are moved to the
    // screen below.
    RECT r = part.value_or(RECT{});
    if (!part) GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return captureImage(r);
}

int ScreenImage::dark() const {
    int n = 0;
    for (COLORREF c : pixels)
        n += (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x80) ? 1 : 0;
    return n;
}

std::string screenshot(std::string_view name, HWND window) {
    // Without a window the picture shows the whole primary screen.
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (window) GetWindowRect(window, &r);
    const Capture c = captureScreen(r);
    // The empty path is what shownPath turns into its "no screenshot" message. A second picture of
    // the same name in one case replaces the first.
    if (c.bits.empty()) return {};

    const std::string out = artifactsFolder() + caseFileName() + "-" + safeName(name) + ".bmp";
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42; // "BM"
    // The pixels follow the two headers directly, since a 24-bit bitmap has no colour table: 14 +
    // 40 bytes give an offset of 54.
    fh.bfOffBits = sizeof fh + sizeof c.header;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(c.bits.size());
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    file.write(reinterpret_cast<const char*>(&c.header), sizeof c.header);
    file.write(c.bits.data(), static_cast<std::streamsize>(c.bits.size()));
    return out;
}

} // namespace e2e
