// Two computers for the sync cases (see SyncPair.h).
#include "SyncPair.h"

#include "CaseHelpers.h"
#include "CaseTracker.h"

#include <winhttp.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace e2e {
namespace {

// Lets two drivers, each on its own computer, run one test case in step and share its program
// folder through Syncthing. SyncPeer turns each step into a file in a common folder: one side
// writes it, the other polls for it, and an end file written by the destructor cuts that wait
// short. SyncedFolder registers the case's folder over REST and then meets the other side through
// the SyncPeer it refers to, so the peer must be built first and outlive it. Program files travel
// through Syncthing, steps and their payloads through the signal files.
struct HttpHandle {
    HINTERNET h;
    explicit HttpHandle(HINTERNET handle) : h(handle) {}
    HttpHandle(const HttpHandle&) = delete;
    HttpHandle& operator=(const HttpHandle&) = delete;
    ~HttpHandle() {
        // WinHTTP's open calls give null on failure, and the REQUIRE after each of them throws
        // while the wrapper already exists, so null must be skipped here.
        if (h) WinHttpCloseHandle(h);
    }
};

std::wstring wide(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// One call of this computer's Syncthing REST interface; returns the HTTP status (0: no answer).
DWORD restCall(const wchar_t* method, const std::string& path, const std::string& body) {
    const std::string port = envOr("QP_SYNC_API");
    const std::string key = envOr("QP_SYNC_KEY");
    REQUIRE_MESSAGE(!port.empty(), "QP_SYNC_API is not set: the sync cases run from tests/sync/suite.sh");
    HttpHandle session(
        WinHttpOpen(L"e2e", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    REQUIRE(session.h);
    // Milliseconds for resolving, connecting, sending and receiving, in that order: a silent
    // Syncthing ends as status 0 instead of hanging the case.
    WinHttpSetTimeouts(session.h, 10000, 10000, 30000, 30000);
    HttpHandle connection(WinHttpConnect(session.h, L"127.0.0.1", static_cast<INTERNET_PORT>(std::stoi(port)), 0));
    REQUIRE(connection.h);
    HttpHandle request(WinHttpOpenRequest(connection.h, method, wide(path).c_str(), nullptr, WINHTTP_NO_REFERER,
                                          WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    REQUIRE(request.h);
    const std::wstring headers = L"X-API-Key: " + wide(key) + L"\r\nContent-Type: application/json\r\n";
    // The length -1 makes WinHTTP measure the null-terminated headers itself. The body is passed
    // by pointer, so it has to live until the response has come.
    const BOOL sent =
        WinHttpSendRequest(request.h, headers.c_str(), static_cast<DWORD>(-1), const_cast<char*>(body.data()),
                           static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0);
    if (!sent || !WinHttpReceiveResponse(request.h, nullptr)) return 0;
    DWORD status = 0;
    DWORD size = sizeof status;
    // The number flag has the status written as a DWORD instead of text. If the query fails,
    // status stays 0, the same as no answer.
    WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &status, &size, WINHTTP_NO_HEADER_INDEX);
    return status;
}

// The Unix path Wine maps a "Z:\..." path to, without a trailing slash.
std::string unixPath(std::string windows) {
    REQUIRE(windows.rfind("Z:\\", 0) == 0);
    // Dropping only the drive keeps the leading separator: "Z:\home\a\" becomes "\home\a\", then
    // "/home/a/", then "/home/a". The length check below leaves a bare "/" whole.
    windows.erase(0, 2);
    std::replace(windows.begin(), windows.end(), '\\', '/');
    while (windows.size() > 1 && windows.back() == '/')
        windows.pop_back();
    return windows;
}

bool writeWhole(const std::string& path, std::string_view bytes) {
    const HANDLE f =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    // An empty payload writes nothing and still succeeds (0 == 0), leaving an empty file that
    // marks the step.
    return ok && written == bytes.size();
}

std::optional<std::string> readWhole(const std::string& path) {
    const HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // No value means that the file could not be opened, while an empty file gives an empty string.
    // waitFor needs the difference, since a step without payload is an empty file.
    if (f == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(f);
    return bytes;
}

// Size and last write of a file, to see a change without opening it.
std::optional<std::pair<ULONGLONG, ULONGLONG>> sizeAndTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // Each pair of 32-bit halves becomes one number: a high half of 1 and a low half of 5 give
    // 4294967301.
    return std::pair{(ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                     (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime};
}

} // namespace

// ---------------------------------------------------------------------------------------------

SyncPeer::SyncPeer() {
    const std::string side = envOr("QP_SYNC_SIDE");
    REQUIRE_MESSAGE((side == "A" || side == "B"),
                    "QP_SYNC_SIDE is not A or B: the sync cases run from tests/sync/suite.sh");
    m_side = side[0];
    m_peerComputer = envOr("QP_SYNC_PEER_COMPUTER");
    m_folder = windowsPath(envOr("QP_SYNC_SIGNALS")) + "\\" + caseFileName() + "\\";
    // The other computer may have made the folder already, so the result is not looked at; the
    // check below asks only whether the folder is there.
    CreateDirectoryA(m_folder.substr(0, m_folder.size() - 1).c_str(), nullptr);
    REQUIRE_MESSAGE(GetFileAttributesA(m_folder.c_str()) != INVALID_FILE_ATTRIBUTES, "cannot create " << m_folder);
    REQUIRE_MESSAGE(computerName() != m_peerComputer, "both computers have the name " << m_peerComputer);
}

SyncPeer::~SyncPeer() {
    // Written in place without a rename: a wait for another step looks only at whether this file
    // exists, not at what it holds.
    writeWhole(stepFile(m_side, "end"), currentCaseFailed() ? "failed" : "passed");
}

std::string SyncPeer::computerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    // Going in, size counts the terminating null; coming out, it is the length without it, which
    // the copy below relies on.
    REQUIRE(GetComputerNameW(name, &size));
    return std::string(name, name + size);
}

std::string SyncPeer::stepFile(char side, std::string_view step) const {
    // Side A's step "folder shared" becomes "A-folder_shared". Steps that differ only in
    // punctuation therefore share a file, and the name "end" is taken by the destructor.
    std::string name(step);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return m_folder + side + "-" + name;
}

void SyncPeer::signal(std::string_view step, std::string_view payload) const {
    // Written under another name and renamed, so that the other computer never reads half of it.
    const std::string file = stepFile(m_side, step);
    REQUIRE_MESSAGE(writeWhole(file + ".new", payload), "cannot write " << file);
    REQUIRE_MESSAGE(MoveFileExA((file + ".new").c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING),
                    "cannot rename " << file);
}

std::string SyncPeer::waitFor(std::string_view step, DWORD timeoutMs) const {
    const char other = isA() ? 'B' : 'A';
    // Nothing here removes the file after reading it, so a step name used twice in a case is found
    // as already reached the second time.
    const std::string file = stepFile(other, step);
    const std::string end = stepFile(other, "end");
    std::optional<std::string> payload;
    bool ended = false;
    waitUntil(
        [&] {
            // The step is looked for before the end file, so a case that signalled the step and
            // then finished still delivers its payload. An empty payload counts too, because the
            // optional is tested and not the string.
            payload = readWhole(file);
            ended = !payload && GetFileAttributesA(end.c_str()) != INVALID_FILE_ATTRIBUTES;
            return payload || ended;
        },
        timeoutMs);
    REQUIRE_MESSAGE(!ended, "computer " << other << "'s case ended before it reached \"" << step << "\"");
    REQUIRE_MESSAGE(payload.has_value(), "computer " << other << " did not reach \"" << step << "\"");
    return *payload;
}

void SyncPeer::meet(std::string_view step) const {
    // The signal must come first: if both sides waited first, neither would write its file and
    // both would time out.
    signal(step);
    waitFor(step);
}

// ---------------------------------------------------------------------------------------------

SyncedFolder::SyncedFolder(const SyncPeer& peer) : m_peer(peer), m_id("case-" + caseFileName()) {
    // The program file is each computer's own; Syncthing leaves it out.
    m_folder.write(".stignore", "/QuillmoorPagewick.exe\n");
    const std::string self = envOr("QP_SYNC_DEVICE");
    const std::string other = envOr("QP_SYNC_PEER_DEVICE");
    const std::string config = "{\"id\":\"" + m_id + "\",\"label\":\"" + m_id + "\",\"path\":\"" +
                               unixPath(m_folder.path()) +
                               "\",\"type\":\"sendreceive\",\"fsWatcherEnabled\":true,\"fsWatcherDelayS\":1,"
                               "\"rescanIntervalS\":3600,\"devices\":[{\"deviceID\":\"" +
                               self + "\"},{\"deviceID\":\"" + other + "\"}]}";
    // The ignore file is already in place when Syncthing learns of the folder, so its first scan
    // leaves the program file out. Both sides must use the same id, since Syncthing matches shared
    // folders by it.
    const DWORD status = restCall(L"PUT", "/rest/config/folders/" + m_id, config);
    REQUIRE_MESSAGE(status == 200, "Syncthing did not take the folder " << m_id << " (HTTP status " << status << ")");
    m_peer.meet("folder shared");
}

SyncedFolder::~SyncedFolder() {
    // No REQUIRE here: a destructor may run while a failed check unwinds the case.
    try {
        // This runs before m_folder is destroyed. restCall has REQUIREs of its own, and an
        // exception leaving a destructor would end the whole driver, hence the catch.
        restCall(L"DELETE", "/rest/config/folders/" + m_id, "");
    } catch (...) {
    }
}

void SyncedFolder::share(const std::vector<std::pair<std::string, std::string>>& files) const {
    if (m_peer.isA()) {
        for (const auto& [name, bytes] : files)
            m_folder.write(name, bytes);
    } else {
        // The files are awaited one after another, each with its own full timeout.
        for (const auto& [name, bytes] : files)
            waitArrival(name, bytes);
    }
    m_peer.meet("shared");
}

void SyncedFolder::setPaused(bool paused) const {
    // PATCH changes the paused field alone and keeps the path, devices and other settings that the
    // constructor sent.
    const DWORD status =
        restCall(L"PATCH", "/rest/config/folders/" + m_id, paused ? "{\"paused\":true}" : "{\"paused\":false}");
    REQUIRE_MESSAGE(status == 200, "Syncthing did not " << (paused ? "pause" : "resume") << " the folder (HTTP status "
                                                        << status << ")");
}

void SyncedFolder::pause() const {
    setPaused(true);
}

void SyncedFolder::resume() const {
    setPaused(false);
}

ULONGLONG SyncedFolder::waitArrival(std::string_view name, std::string_view bytes, DWORD timeoutMs) const {
    // The file is read only when its size or time changed: every open of it by the driver could
    // stand in the way of the program's own replace of the file.
    const std::string path = m_folder.pathOf(name);
    std::optional<std::pair<ULONGLONG, ULONGLONG>> seen;
    std::optional<std::string> held;
    ULONGLONG at = 0;
    waitUntil(
        [&] {
            const auto now = sizeAndTime(path);
            if (!now || now == seen) return false;
            // Noted before the size check, so that a file of the wrong size or content is not
            // opened again until its size or time changes.
            seen = now;
            if (now->first != bytes.size()) return false;
            held = readWhole(path);
            // Taken right after the read, so the time returned belongs to the look that found the
            // expected bytes and not to the end of the wait.
            at = GetTickCount64();
            return held && *held == bytes;
        },
        timeoutMs);
    if (held && *held == bytes) return at;
    // Read afresh for the message, since a file whose size never matched has not been read at all.
    held = readWhole(path);
    FAIL("\"" << name << "\" did not arrive: it "
              << (held ? "holds " + std::to_string(held->size()) + " other bytes" : std::string("is not there")));
    return 0;
}

} // namespace e2e
