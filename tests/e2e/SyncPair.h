// Two computers for the sync cases: tests/sync/suite.sh runs the driver's "sync" cases on two Wine
// prefixes at once, computer A and computer B, each with a host name and a Syncthing instance of
// its own. Both drivers run the same case at the same time and meet at its steps:
//
//     TEST_CASE("...") {
//         e2e::SyncPeer peer;                      // this computer and the other one
//         e2e::SyncedFolder synced(peer);          // the case's program folder, shared by Syncthing
//         synced.share({{"notedata.dat", e2e::records({"milk"})}}); // A writes, B waits for it
//         e2e::App app(synced.folder());
//         if (peer.isA()) {
//             ...                                  // A saves
//             peer.signal("saved", bytes);         // B may go on; the bytes go with the step
//         } else {
//             const std::string bytes = peer.waitFor("saved");
//             synced.waitArrival("notedata.dat", bytes);
//         }
//     }
//
// A step is signalled by a file in a folder both computers see (QP_SYNC_SIGNALS); a wait fails at
// once when the other computer's case has ended (failed) without reaching the step.
#pragma once

#include "Driver.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// A file's way through Syncthing, or the other computer's way to a step: generous, since both
// computers share one busy machine.
inline constexpr DWORD kSyncWait = 90000;

class SyncPeer {
public:
    SyncPeer(); // REQUIREs the suite's environment
    SyncPeer(const SyncPeer&) = delete;
    SyncPeer& operator=(const SyncPeer&) = delete;
    // Tells the other computer that this case has ended here.
    ~SyncPeer();

    bool isA() const { return m_side == 'A'; }
    char side() const { return m_side; }
    // The other computer's name (the host name suite.sh gave it).
    const std::string& peerComputer() const { return m_peerComputer; }
    // This computer's name, as Windows gives it to the program.
    static std::string computerName();

    // Tells the other computer that this one has reached `step`, with `payload` for it.
    void signal(std::string_view step, std::string_view payload = {}) const;
    // Waits until the other computer has reached `step`; returns the payload that came with it.
    std::string waitFor(std::string_view step, DWORD timeoutMs = kSyncWait) const;
    // Both computers reach `step` before either goes on.
    void meet(std::string_view step) const;

private:
    std::string stepFile(char side, std::string_view step) const;

    char m_side = 'A';
    std::string m_folder; // the case's signal files
    std::string m_peerComputer;
};

// The case's program folder on this computer, which Syncthing keeps in sync with the same case's
// folder on the other computer (one Syncthing folder per case, added through this computer's
// instance; the program file stays out of the sync, since each computer copies in its own).
class SyncedFolder {
public:
    explicit SyncedFolder(const SyncPeer& peer);
    SyncedFolder(const SyncedFolder&) = delete;
    SyncedFolder& operator=(const SyncedFolder&) = delete;
    // Takes the folder out of Syncthing, so that removing its files never reaches the other computer.
    ~SyncedFolder();

    const ProgramFolder& folder() const { return m_folder; }

    // Computer A writes the files, computer B waits until they have arrived; then both go on.
    void share(const std::vector<std::pair<std::string, std::string>>& files) const;
    // Stops and starts this computer's syncing of the folder.
    void pause() const;
    void resume() const;
    // Waits until file `name` holds `bytes`; returns GetTickCount64() when it was first seen so.
    ULONGLONG waitArrival(std::string_view name, std::string_view bytes, DWORD timeoutMs = kSyncWait) const;
    // Waits until a file whose name `matches` is there; returns its name.
    template <typename F> std::string waitName(F matches, DWORD timeoutMs = kSyncWait) const {
        std::string found;
        waitUntil(
            [&] {
                for (const std::string& name : m_folder.list())
                    if (matches(name)) found = name;
                return !found.empty();
            },
            timeoutMs);
        return found;
    }

private:
    void setPaused(bool paused) const;

    const SyncPeer& m_peer;
    ProgramFolder m_folder;
    std::string m_id;
};

} // namespace e2e
