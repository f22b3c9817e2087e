// End-to-end cases of two computers whose program folders a real Syncthing keeps in sync: both
// run the program at once, each in a Wine prefix of its own (tests/sync/suite.sh starts the two
// drivers; see SyncPair.h). Every case checks the files on both computers.
#include "CaseHelpers.h"
#include "Checks.h"
#include "Driver.h"
#include "SyncPair.h"

#include <doctest/doctest.h>

#include <regex>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// Runs the same cases at the same time on two computers, with peer.isA() choosing the part each
// one plays. A case shares a starting notebook, starts the program on the synced folder, types and
// saves with real keys, and then compares files and screen. The two sides keep step through named
// signals, which can carry the exact bytes that the other side should wait for with waitArrival().
// Signal names and their order must therefore agree in both branches, or one side waits for
// something that does not come. Where both branches meet again at the end, the files are checked
// on both computers.
constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kData = "notedata.dat";
// These ids must equal those of the program's history window, as GetDlgItem finds the two controls
// by them.
constexpr int kHistoryList = 1000;
constexpr int kHistoryPreview = 1001;
// A notice about an outside change comes within 2 s of the file's landing; room for a loaded machine.
constexpr DWORD kNoticeWait = 30000;

// The recovery file of the other computer.
std::string peerRecovery(const SyncPeer& peer) {
    return "notedata-" + peer.peerComputer() + ".recovery";
}

// The notebook both computers start from.
std::vector<std::string> startTexts() {
    // Every page gets a different text, so a page merged into the wrong place shows up in the
    // comparison.
    std::vector<std::string> texts;
    for (int page = 1; page <= 20; ++page)
        texts.push_back("page " + std::to_string(page) + " as both computers have it");
    return texts;
}

// Shows page `page` and types `text` at its end, with real keys.
void typeOnPage(App& app, int page, const std::string& text) {
    app.click(id::pageButton(page));
    checkMarked(app, page);
    HWND area = app.control(id::kTextArea);
    app.focus(area);
    key(VK_END, {VK_CONTROL});
    type(text);
}

// Ctrl+S and its notice.
void saveWithKeys(App& app) {
    app.focus(app.control(id::kTextArea));
    key('S', {VK_CONTROL});
    // Takes whichever box comes next, so an unexpected notice fails the caption or text check
    // here.
    MessageBoxInfo notice = nextBox(app);
    CHECK(notice.caption == kAppCaption);
    CHECK(notice.text.rfind("Data has been saved!", 0) == 0);
    app.answer(notice, IDOK);
}

// Opens the history of the page on screen (Ctrl+H), moves down to the first row of `kind` with the
// keyboard and returns its text as the window shows it; closes the window with Escape.
std::string historyText(App& app, const std::string& kind) {
    app.focus(app.control(id::kTextArea));
    key('H', {VK_CONTROL});
    HWND form = app.waitTopWindow(kHistoryClass);
    HWND list = GetDlgItem(form, kHistoryList);
    // LB_GETCURSEL gives -1 while nothing is selected, so 0 means that the list is filled and
    // stands on its first row.
    REQUIRE(waitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == 0; }));
    const std::vector<std::string> rows = listRows(list);
    int wanted = -1;
    // The three spaces on either side make `kind` match a whole column of the row, not a part of
    // some other text. The first match wins.
    for (std::size_t row = 0; row < rows.size() && wanted < 0; ++row)
        if (rows[row].find("   " + kind + "   ") != std::string::npos) wanted = static_cast<int>(row);
    // Collected only for the failure message, so that a missing kind is reported along with the
    // rows that were there.
    std::string listed;
    for (const std::string& row : rows)
        listed += "\n  " + row;
    INFO("rows:" << listed);
    // The test is > 0 because row 0 is the page as it is now, and -1 means that no row matched.
    REQUIRE_MESSAGE(wanted > 0, "the history lists no row of the kind \"" << kind << "\"");
    // The text of the first row (the page as it is now) shows first; the selected row's follows.
    HWND preview = GetDlgItem(form, kHistoryPreview);
    std::string now;
    REQUIRE(waitUntil([&] {
        now = getUnicodeText(preview);
        return !now.empty();
    }));
    // Starting from row 0, the number of Down presses equals the row index: row 2 takes two.
    for (int row = 0; row < wanted; ++row)
        key(VK_DOWN);
    REQUIRE(waitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == wanted; }));
    std::string shown;
    // Deliberately not REQUIRED: if the preview does not change in time, its last text is returned
    // and the caller's comparison decides.
    waitUntil([&] {
        shown = getUnicodeText(preview);
        return shown != now;
    });
    key(VK_ESCAPE);
    // The window must be gone before the caller presses more keys, or they could still land in it.
    REQUIRE(waitUntil([&] { return !IsWindow(form); }));
    return shown;
}

// The program's own notice, whatever it says; REQUIREs one within `timeoutMs`.
MessageBoxInfo noticeWithin(App& app, DWORD timeoutMs) {
    MessageBoxInfo notice = nextBox(app, timeoutMs);
    CHECK(notice.caption == kAppCaption);
    return notice;
}

// "MM-DD-YYYY_HH-MM-SS" of a file's last write, on the local clock.
std::string stampOf(const ProgramFolder& folder, const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    REQUIRE(GetFileAttributesExA(folder.pathOf(name).c_str(), GetFileExInfoStandard, &data));
    REQUIRE(FileTimeToSystemTime(&data.ftLastWriteTime, &universal));
    // A null time zone means the current one, and this call applies the daylight saving rule of
    // the file's own date.
    REQUIRE(SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local));
    char stamp[32];
    // Zero padding keeps the width fixed, so hour 7 is written "07". The result has 19 characters,
    // ten for the date, one underscore and eight for the time, which fits the buffer with its
    // terminator.
    std::snprintf(stamp, sizeof stamp, "%02u-%02u-%04u_%02u-%02u-%02u", local.wMonth, local.wDay, local.wYear,
                  local.wHour, local.wMinute, local.wSecond);
    return stamp;
}

// Closes the program through its window: nothing differs from the files, so no question comes.
void closeWithoutQuestion(App& app) {
    app.requestClose();
    // Ends on an exit or on a box, so an unwanted save question is caught by the next check and
    // does not use up the wait for the exit.
    waitUntil([&] { return !app.running() || !app.messageBoxes().empty(); });
    app.checkNoMessageBox();
    CHECK(app.waitExit() == 0);
}

} // namespace

TEST_SUITE("sync") {
    TEST_CASE("A saves page 1 while B has nothing unsaved: B shows it within a few seconds of the file landing, "
              "its caret where it was, and asks nothing") {
        SyncPeer peer;
        SyncedFolder synced(peer);
        const std::vector<std::string> start = startTexts();
        // Both computers must hold the same notebook before either program starts, otherwise the
        // first difference seen would not be A's Save.
        synced.share({{kData, records(start)}});
        std::vector<std::string> saved = start;
        saved[0] += " and A's line";
        App app(synced.folder());
        HWND area = app.control(id::kTextArea);
        if (peer.isA()) {
            // A holds back until B has placed its caret, since B's check is that the caret stays
            // put when the page is replaced.
            peer.waitFor("ready");
            typeOnPage(app, 1, " and A's line");
            saveWithKeys(app);
            // Confirms the bytes on A's disk before they are announced, because B waits for
            // exactly these.
            REQUIRE(synced.folder().read(kData) == records(saved));
            peer.signal("saved", records(saved));
            peer.waitFor("shown");
        } else {
            // The caret after the fourth character of page 1.
            app.focus(area);
            key(VK_HOME, {VK_CONTROL});
            for (int i = 0; i < 4; ++i)
                key(VK_RIGHT);
            REQUIRE(waitUntil([&] { return getSelection(area) == Selection{4, 4}; }));
            peer.signal("ready");
            // The inner waitFor runs first and delivers the bytes A saved. waitArrival then
            // returns the tick at which they landed, the starting point for the time measured
            // below.
            const ULONGLONG landed = synced.waitArrival(kData, peer.waitFor("saved"));
            // The wait is far longer than the limit checked below, so a slow update is still
            // measured and reported: at 7000 ms this passes and the check for 5000 fails.
            const bool shown = waitUntil([&] { return getText(area) == saved[0]; }, kNoticeWait);
            const ULONGLONG after = GetTickCount64() - landed;
            MESSAGE("page 1 on screen " << after << " ms after the file landed");
            REQUIRE(shown);
            CHECK(after <= 5000);
            CHECK(getSelection(area) == Selection{4, 4});
            app.checkNoMessageBox();
            peer.signal("shown");
        }
        closeWithoutQuestion(app);
        CHECK(synced.folder().read(kData) == records(saved));
    }

    TEST_CASE("A saves page 2 while B has unsaved typing on page 5: B keeps page 5 and shows page 2, B's Save writes "
              "both, A receives both") {
        SyncPeer peer;
        SyncedFolder synced(peer);
        const std::vector<std::string> start = startTexts();
        synced.share({{kData, records(start)}});
        std::vector<std::string> fromA = start;
        fromA[1] += " and A's line";
        // The expected merge holds A's line on page 2 and B's on page 5, with the other pages as
        // they started.
        std::vector<std::string> both = fromA;
        both[4] += " and B's unsaved line";
        App app(synced.folder());
        HWND area = app.control(id::kTextArea);
        if (peer.isA()) {
            // A saves only once B's typing is in B's recovery file, so the merge really meets
            // unsaved text.
            peer.waitFor("typed");
            typeOnPage(app, 2, " and A's line");
            saveWithKeys(app);
            peer.signal("saved", records(fromA));
            synced.waitArrival(kData, records(both));
            // Page 2 on screen is as here; page 5 shows B's line.
            checkShown(app, fromA[1]);
            app.click(id::pageButton(5));
            CHECK(waitUntil([&] { return getText(area) == both[4]; }, kNoticeWait));
            app.checkNoMessageBox();
            peer.signal("received");
        } else {
            // Before A's Save arrives the recovery file holds only B's change, so page 2 is still
            // the starting text here.
            std::vector<std::string> typed = start;
            typed[4] = both[4];
            typeOnPage(app, 5, " and B's unsaved line");
            synced.waitArrival(recoveryName(), records(typed));
            peer.signal("typed");
            synced.waitArrival(kData, peer.waitFor("saved"));
            // The merge: the recovery file follows it, page 5 keeps the typing, page 2 is A's.
            synced.waitArrival(recoveryName(), records(both));
            checkShown(app, both[4]);
            app.checkNoMessageBox();
            app.click(id::pageButton(2));
            checkShown(app, fromA[1]);
            saveWithKeys(app);
            CHECK(synced.folder().read(kData) == records(both));
            // After the Save nothing is unsaved any more, so the recovery file has to go. It may
            // vanish a moment after the notice, hence the wait.
            CHECK(waitUntil([&] { return !synced.folder().exists(recoveryName()); }));
            peer.waitFor("received");
        }
        closeWithoutQuestion(app);
        CHECK(synced.folder().read(kData) == records(both));
    }

    TEST_CASE("both change page 3: B's text stays on screen, A's is kept beside the notebook and in B's history, "
              "the notice says where, and after both Save nothing is lost on either computer") {
        SyncPeer peer;
        SyncedFolder synced(peer);
        const ProgramFolder& folder = synced.folder();
        const std::vector<std::string> start = startTexts();
        synced.share({{kData, records(start)}});
        std::vector<std::string> fromA = start;
        fromA[2] += " and A's line";
        std::vector<std::string> fromB = start;
        fromB[2] += " and B's line";
        auto isKept = [](const std::string& name) {
            // The name has a fixed shape but a varying stamp and computer name, so A can recognise
            // the file that B created without being told its name.
            static const std::regex form(R"(Other_computer_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d on [A-Za-z0-9_-]+\.txt)");
            return std::regex_match(name, form);
        };
        App app(synced.folder());
        if (peer.isA()) {
            peer.waitFor("typed");
            typeOnPage(app, 3, " and A's line");
            saveWithKeys(app);
            peer.signal("saved", records(fromA));
            // B's Save arrives: page 3 changed there only, since this Save, so it shows at once.
            synced.waitArrival(kData, records(fromB));
            checkShown(app, fromB[2]);
            app.checkNoMessageBox();
            // A saves without having typed again; the file must keep B's page 3 and not fall back
            // to A's earlier line.
            saveWithKeys(app);
            CHECK(folder.read(kData) == records(fromB));
        } else {
            typeOnPage(app, 3, " and B's line");
            synced.waitArrival(recoveryName(), records(fromB));
            peer.signal("typed");
            synced.waitArrival(kData, peer.waitFor("saved"));
            // The kept copy is named after the last write of the notebook as it came from A. The
            // stamp must be read before B saves, because that Save rewrites the file and its time.
            const std::string stamp = stampOf(folder, kData);
            MessageBoxInfo notice = noticeWithin(app, kNoticeWait);
            const std::string kept = "Other_computer_" + stamp + " on " + SyncPeer::computerName() + ".txt";
            CHECK(notice.text == "Page 3 was changed here and on another computer.  Both versions are kept: yours "
                                 "stays in the program, and the other computer's is in \"" +
                                     kept + "\" beside the program, listed in the page's history (Ctrl+H).");
            app.answer(notice, IDOK);
            // The copy is A's whole notebook, not just page 3.
            CHECK(folder.tryRead(kept) == records(fromA));
            checkShown(app, fromB[2]);
            CHECK(historyText(app, "another computer") == fromA[2]);
            saveWithKeys(app);
            CHECK(folder.read(kData) == records(fromB));
            peer.signal("saved");
        }
        // Both computers hold B's page 3 in the notebook and A's in the kept copy, which arrived at A too.
        const std::string kept = synced.waitName(isKept);
        REQUIRE_MESSAGE(!kept.empty(), "no Other_computer_ copy in the folder");
        CHECK(synced.waitArrival(kept, records(fromA)) > 0);
        // Neither side closes its program before both have seen the kept copy.
        peer.meet("checked");
        closeWithoutQuestion(app);
        CHECK(folder.read(kData) == records(fromB));
        CHECK(folder.read(kept) == records(fromA));
    }

    TEST_CASE("sync paused, both Save page 4, sync resumed: the sync program's conflict copy is found on both "
              "computers, listed in the page's history and never deleted") {
        SyncPeer peer;
        SyncedFolder synced(peer);
        const ProgramFolder& folder = synced.folder();
        const std::vector<std::string> start = startTexts();
        synced.share({{kData, records(start)}});
        std::vector<std::string> mine = start;
        // The two lists mirror each other: what is `mine` on A is `theirs` on B, so the rest of
        // the case can be the same code on both.
        mine[3] += peer.isA() ? " and A's line" : " and B's line";
        std::vector<std::string> theirs = start;
        theirs[3] += peer.isA() ? " and B's line" : " and A's line";
        // Both sides must be paused before either saves. Otherwise the first Save would reach the
        // other computer and be merged there, and no conflict copy would arise.
        synced.pause();
        peer.meet("paused");
        App app(folder);
        typeOnPage(app, 4, peer.isA() ? " and A's line" : " and B's line");
        saveWithKeys(app);
        REQUIRE(folder.read(kData) == records(mine));
        // Sync resumes only when both Saves are on disk, so that Syncthing finds two competing
        // versions.
        peer.meet("saved");
        synced.resume();
        // Which computer's Save wins is Syncthing's choice: the notebook then holds the one, and
        // a conflict copy the other, on both computers alike.
        auto isConflictCopy = [](const std::string& name) {
            // The pattern follows the names Syncthing gives to conflict copies: date, time and a
            // seven-character id in front of the extension.
            static const std::regex form(R"(notedata\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}\.dat)");
            return std::regex_match(name, form);
        };
        const std::string copy = synced.waitName(isConflictCopy);
        REQUIRE_MESSAGE(!copy.empty(), "no conflict copy arrived");
        std::string winner, loser;
        REQUIRE(waitUntil(
            [&] {
                const auto data = folder.tryRead(kData);
                const auto other = folder.tryRead(copy);
                // A missing file or two equal ones mean that the sync is still under way. Only two
                // different files, each equal to one of the expected notebooks, end the wait.
                if (!data || !other || *data == *other) return false;
                winner = *data;
                loser = *other;
                return (winner == records(mine) || winner == records(theirs)) &&
                       (loser == records(mine) || loser == records(theirs));
            },
            kSyncWait));
        // Each side sends its result before it waits for the other's, so neither blocks the other.
        // Equal bytes show that both settled on the same winner.
        peer.signal("settled", winner);
        CHECK(peer.waitFor("settled") == winner);
        // The winner differs from run to run, so the expected screen text and history text are
        // picked by comparison and not by which computer this is.
        const std::vector<std::string>& won = winner == records(mine) ? mine : theirs;
        const std::vector<std::string>& lost = winner == records(mine) ? theirs : mine;
        MessageBoxInfo notice = noticeWithin(app, kNoticeWait);
        CHECK(notice.text == "A sync program kept other copies of the notebook: \"" + copy +
                                 "\" holds other texts of page 4.  Each page's history (Ctrl+H) lists them; the "
                                 "program never changes or deletes these files.");
        app.answer(notice, IDOK);
        checkShown(app, won[3]);
        CHECK(historyText(app, "copy from a sync program") == lost[3]);
        // Saving once more must change neither file: the notebook still equals the winner and the
        // copy the loser when both are read at the end.
        saveWithKeys(app);
        peer.meet("saved again");
        closeWithoutQuestion(app);
        CHECK(folder.read(kData) == winner);
        CHECK(folder.tryRead(copy) == loser);
    }

    TEST_CASE("A's recovery file arriving at B is not offered there, nor renamed or removed; A offers it") {
        SyncPeer peer;
        SyncedFolder synced(peer);
        const ProgramFolder& folder = synced.folder();
        const std::vector<std::string> start = startTexts();
        synced.share({{kData, records(start)}});
        std::vector<std::string> typed = start;
        typed[0] += " typed on A, never saved";
        // Both branches mean the same file, which is A's own recovery file here and the peer's on
        // B.
        const std::string recovery = peer.isA() ? recoveryName() : peerRecovery(peer);
        if (peer.isA()) {
            {
                App app(folder);
                typeOnPage(app, 1, " typed on A, never saved");
                // Killing the program before its recovery file holds the typing would leave
                // nothing to offer at the next start.
                synced.waitArrival(recovery, records(typed));
                app.kill();
            }
            peer.signal("crashed", records(typed));
            // A restarts only after B has finished. Answering No creates an Unsaved_ file, which
            // would sync over and upset B's comparison of its folder.
            peer.waitFor("not offered");
            // Here the file is this computer's own: the start asks about it.
            App app(folder, StartOptions::noWait());
            MessageBoxInfo question = nextBox(app);
            CHECK(question.caption == kAppCaption);
            CHECK(question.text.rfind("Notes typed after the last Save were found", 0) == 0);
            CHECK(question.text.find("Page 1, last typed") != std::string::npos);
            app.answer(question, IDNO);
            app.waitMainWindow();
            checkShown(app, start[0]);
            closeWithoutQuestion(app);
            // This computer's name is built into the pattern, so a file carrying the other
            // computer's name does not count.
            const std::regex unsavedForm(R"(Unsaved_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d on )" + SyncPeer::computerName() +
                                         R"(\.txt)");
            auto isUnsaved = [&](const std::string& name) { return std::regex_match(name, unsavedForm); };
            const std::string unsaved = synced.waitName(isUnsaved, kWait);
            CHECK_MESSAGE(!unsaved.empty(), "No did not keep the notes under an Unsaved_ name of this computer");
            // CHECK_MESSAGE does not stop the case, so the read is skipped when no name was found.
            if (!unsaved.empty()) CHECK(folder.read(unsaved) == records(typed));
        } else {
            const std::string bytes = peer.waitFor("crashed");
            synced.waitArrival(recovery, bytes);
            // Taken after the recovery file has arrived and before the program starts, so any
            // difference at the end comes from the time B's program ran.
            const FolderSnapshot before = synced.folder().snapshot();
            App app(folder, StartOptions::noWait());
            // Waits for whichever comes first, a box or the main window, so that a wrongly offered
            // recovery is caught by the next check.
            waitUntil([&] { return !app.messageBoxes().empty() || !app.topWindows(kMainClass).empty(); });
            app.checkNoMessageBox();
            app.waitMainWindow();
            // A second look half a second later catches a question that comes only after the main
            // window is up.
            app.settle(500);
            app.checkNoMessageBox();
            checkShown(app, start[0]);
            closeWithoutQuestion(app);
            // The same snapshot means that A's recovery file still has its name and content, and
            // that B's start and close added no file.
            CHECK(synced.folder().snapshot() == before);
            peer.signal("not offered");
        }
    }
}
