// End-to-end cases of the recovery file: typed pages that survive a killed program, the start-up
// question and its answers, the file's removal once nothing is unsaved, files that are not offered
// (not whole, older than notedata.dat) or cannot be read, a second copy of the program, kills in
// the middle of its writes, and writes that fail and are reported once.
#include "CaseHelpers.h"
#include "Checks.h"
#include "Driver.h"
#include "Progress.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kErrorCaption = "An error has occurred!";
constexpr const char* kQuestion =
    "Notes typed after the last Save were found (the program did not close normally).  Restore them?";
constexpr const char* kCloseQuestion = "You have made changes!  Save changes now?";
constexpr const char* kExe = "QuillmoorPagewick.exe";
constexpr const char* kData = "notedata.dat";
const std::string kRecovery = recoveryName();
// Past the pause after typing (about 2 s), with room for a loaded machine.
constexpr DWORD kPastPause = 15000;

std::string pages(std::vector<std::string> texts) {
    texts.resize(20);
    return records(texts);
}

// Shows page `page` and types `text` at the end of it, with real keys.
void typeOnPage(App& app, int page, const std::string& text) {
    app.click(id::pageButton(page));
    app.settle();
    HWND area = app.control(id::kTextArea);
    app.focus(area);
    key(VK_END, {VK_CONTROL});
    type(text);
}

// Waits until the recovery file holds `bytes`. Its size is watched first and the file read only
// when the size is right: an open file (here, the test's own read) makes the program's next
// replace of it fail, which is then tried again only at the next change.
void waitRecovery(const ProgramFolder& folder, const std::string& bytes) {
    auto sizeIsRight = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExA(folder.pathOf(kRecovery).c_str(), GetFileExInfoStandard, &data) &&
               data.nFileSizeHigh == 0 && data.nFileSizeLow == bytes.size() && !folder.exists(kRecovery + ".new");
    };
    const bool written = waitUntil([&] { return sizeIsRight() && folder.tryRead(kRecovery) == bytes; }, kPastPause);
    const auto held = folder.tryRead(kRecovery);
    REQUIRE_MESSAGE(written, "the recovery file " << (held ? "holds " + std::to_string(held->size()) + " other bytes"
                                                           : std::string("is not there")));
}

// The question about the recovery file of `folder` as it is on disk: `pages` names the pages that
// differ ("Page 3", "Pages 1, 2 and 3"), and the time is the file's last write on the local clock.
std::string questionAbout(const ProgramFolder& folder, const std::string& pages) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    REQUIRE(GetFileAttributesExA(folder.pathOf(kRecovery).c_str(), GetFileExInfoStandard, &data));
    REQUIRE(FileTimeToSystemTime(&data.ftLastWriteTime, &universal));
    REQUIRE(SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local));
    char when[64];
    std::snprintf(when, sizeof when, ", last typed %02u-%02u-%04u at %02u:%02u.", local.wMonth, local.wDay, local.wYear,
                  local.wHour, local.wMinute);
    return std::string(kQuestion) + "\r\n\r\n" + pages + when;
}

// Starts the program, which should ask `question` about the recovery file before its main window shows.
MessageBoxInfo startToQuestion(App& app, const std::string& question) {
    MessageBoxInfo box = nextBox(app);
    CHECK(box.caption == kAppCaption);
    CHECK(box.text == question);
    CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});
    for (HWND w : app.topWindows(kMainClass))
        CHECK_MESSAGE(!IsWindowVisible(w), "the main window shows before the question is answered");
    return box;
}

bool isUnsavedName(const std::string& name) {
    static const std::regex form(R"(Unsaved_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d on [A-Za-z0-9_-]+\.txt)");
    return std::regex_match(name, form);
}

bool isUnreadName(const std::string& name) {
    static const std::regex form(R"(Unread_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d on [A-Za-z0-9_-]+\.txt)");
    return std::regex_match(name, form);
}

// The names in the folder of that form.
template <typename Form> std::vector<std::string> namesOf(const ProgramFolder& folder, Form isOfForm) {
    std::vector<std::string> names;
    for (const std::string& name : folder.list()) {
        if (isOfForm(name)) names.push_back(name);
    }
    return names;
}

// Moves the file's last write `seconds` back.
void writtenEarlier(const ProgramFolder& folder, const std::string& name, LONGLONG seconds) {
    const HANDLE f = CreateFileA(folder.pathOf(name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= static_cast<ULONGLONG>(seconds) * 10000000ULL;
    const FILETIME then{t.LowPart, t.HighPart};
    const BOOL set = SetFileTime(f, nullptr, nullptr, &then);
    CloseHandle(f);
    REQUIRE(set);
}

// The texts the program gives about a recovery file it does not offer or cannot keep.
std::string keptAsideNotice(bool older, const std::string& unsaved) {
    return "The recovery file \"" + kRecovery + "\" " +
           (older ? "is older than \"notedata.dat\", so it was not offered for restoring."
                  : "could not be read whole, so it was not offered for restoring.") +
           "  It was renamed to \"" + unsaved + "\"; open it in any text editor to copy text from it.";
}
std::string cannotReadError(const char* reason) {
    return "Error!: The recovery file \"" + kRecovery + "\" could not be read: " + reason +
           ".  It is left as it is, and until the program starts again notes you have not saved are lost if it "
           "does not close normally.";
}
std::string protectionOffError(const char* step, const char* reason) {
    return "Error!: The recovery file \"" + kRecovery + "\" could not be " + step + ": " + reason +
           ".  Until this is put right, notes you have not saved are lost if the program does not close normally.";
}

// Acknowledges the Save button's notice.
void saveAndAcknowledge(App& app) {
    app.click(id::kSave);
    MessageBoxInfo notice = nextBox(app);
    CHECK(notice.caption == kAppCaption);
    CHECK(notice.text.rfind("Data has been saved!", 0) == 0);
    app.answer(notice, IDOK);
}

// Closes through the window; with changes the question is answered `answer`, and a Yes's notice
// acknowledged.
void closeAnswering(App& app, int answer) {
    app.requestClose();
    MessageBoxInfo question = nextBox(app);
    CHECK(question.text == kCloseQuestion);
    app.answer(question, answer);
    if (answer == IDYES) {
        MessageBoxInfo notice = nextBox(app);
        CHECK(notice.text == "Data has been saved!");
        app.answer(notice, IDOK);
    }
    CHECK(app.waitExit() == 0);
}

} // namespace

TEST_SUITE("recovery") {

    TEST_CASE("pages typed before a kill are offered at the next start: Yes restores them unsaved, No keeps "
              "them in an Unsaved_ file") {
        ProgramFolder folder;
        const std::string saved = pages({"one", "two", "three"});
        const std::string typed = pages({"one", "two", "three and typed"});
        folder.write(kData, saved);
        {
            App app(folder);
            typeOnPage(app, 3, " and typed");
            waitRecovery(folder, typed);
            app.kill();
        }
        CHECK(folder.read(kData) == saved);

        SUBCASE("Yes") {
            App app(folder, StartOptions::noWait());
            app.answer(startToQuestion(app, questionAbout(folder, "Page 3")), IDYES);
            app.waitMainWindow();
            checkShown(app, "one");
            checkMarked(app, 1);
            app.click(id::pageButton(3));
            checkShown(app, "three and typed");
            // Nothing reaches notedata.dat until the user saves; the recovery file stays until then.
            CHECK(folder.read(kData) == saved);
            CHECK(folder.exists(kRecovery));
            closeAnswering(app, IDYES);
            CHECK(folder.read(kData) == typed);
            // The restore replaced what notedata.dat held: it is kept as it was.
            const auto unread = namesOf(folder, isUnreadName);
            REQUIRE(unread.size() == 1);
            CHECK(folder.read(unread[0]) == saved);
        }
        SUBCASE("No") {
            App app(folder, StartOptions::noWait());
            app.answer(startToQuestion(app, questionAbout(folder, "Page 3")), IDNO);
            app.waitMainWindow();
            checkShown(app, "one");
            app.click(id::pageButton(3));
            checkShown(app, "three");
            CHECK(app.close() == 0); // nothing changed: no question
            CHECK(folder.read(kData) == saved);
            std::vector<std::string> unsaved;
            for (const std::string& name : folder.list()) {
                if (isUnsavedName(name)) unsaved.push_back(name);
            }
            REQUIRE(unsaved.size() == 1);
            CHECK(folder.read(unsaved[0]) == typed);
            CHECK(folder.list() == std::vector<std::string>{kExe, unsaved[0], kData});
        }
        CHECK_FALSE(folder.exists(kRecovery));
    }

    TEST_CASE("no recovery file remains after a Save, a close answered No, or a start with nothing typed") {
        ProgramFolder folder;
        folder.write(kData, pages({"saved"}));
        {
            App app(folder);
            typeOnPage(app, 1, " once");
            waitRecovery(folder, pages({"saved once"}));
            app.click(id::kSave);
            MessageBoxInfo notice = nextBox(app);
            CHECK(notice.caption == kAppCaption);
            app.answer(notice, IDOK);
            CHECK(waitUntil([&] { return !folder.exists(kRecovery); }));

            typeOnPage(app, 2, "twice");
            waitRecovery(folder, pages({"saved once", "twice"}));
            closeAnswering(app, IDNO);
            CHECK_FALSE(folder.exists(kRecovery));
            CHECK(folder.read(kData) == pages({"saved once"}));
        }
        const FolderSnapshot before = folder.snapshot();
        {
            App app(folder);
            app.click(id::pageButton(4));
            app.settle(2500); // past the pause
            CHECK(app.close() == 0);
        }
        CHECK(folder.snapshot() == before);

        // Typed and typed back: the file goes once the pages equal the saved ones again.
        {
            App app(folder);
            typeOnPage(app, 1, "x");
            waitRecovery(folder, pages({"saved oncex", ""}));
            key(VK_BACK);
            CHECK(waitUntil([&] { return !folder.exists(kRecovery); }, kPastPause));
            CHECK(app.close() == 0);
        }
        // One left holding the saved pages is removed at start without a question.
        folder.write(kRecovery, folder.read(kData));
        {
            App app(folder);
            app.checkNoMessageBox();
            CHECK_FALSE(folder.exists(kRecovery));
            CHECK(app.close() == 0);
        }
        CHECK(folder.snapshot() == before);
    }

    TEST_CASE("only a recovery file read whole and written after notedata.dat is offered; any other is kept "
              "aside or left alone, and Save never costs a saved page") {
        const std::string saved = pages({"one", "two", "three"});
        const std::string typed = pages({"one", "two", "three and typed"});
        const std::string savedMore = pages({"one more", "two", "three"});
        enum class Kind { NotWhole, Older, Held, Folder, ReadOnly };
        struct Case {
            const char* name;
            Kind kind;
            std::string recovery; // its bytes, for the kinds that write one
        };
        const Case cases[] = {
            {"cut short", Kind::NotWhole, typed.substr(0, typed.size() / 3)},
            {"empty", Kind::NotWhole, ""},
            {"NUL bytes", Kind::NotWhole, std::string(120, '\0')},
            {"text without quotes", Kind::NotWhole, "one\r\ntwo\r\nthree and typed\r\n"},
            {"a 21st record", Kind::NotWhole, typed + "\"more\"\r\n"},
            {"older than notedata.dat", Kind::Older, typed},
            {"held at start, then released", Kind::Held, typed},
            {"a folder of that name", Kind::Folder, ""},
            {"read-only", Kind::ReadOnly, typed},
        };
        for (const Case& c : cases) {
            reportStep(std::string("recovery file: ") + c.name);
            CAPTURE(c.name);
            ProgramFolder folder(std::to_string(&c - cases));
            folder.write(kData, saved);
            std::optional<HeldFile> held;
            if (c.kind == Kind::Folder) {
                REQUIRE(CreateDirectoryA(folder.pathOf(kRecovery).c_str(), nullptr));
            } else {
                folder.write(kRecovery, c.recovery);
                if (c.kind == Kind::Older) writtenEarlier(folder, kRecovery, 3 * 24 * 60 * 60);
                if (c.kind == Kind::Held) held.emplace(folder.hold(kRecovery));
                if (c.kind == Kind::ReadOnly)
                    REQUIRE(SetFileAttributesA(folder.pathOf(kRecovery).c_str(), FILE_ATTRIBUTE_READONLY));
            }

            App app(folder, StartOptions::noWait());
            MessageBoxInfo box = nextBox(app);
            switch (c.kind) {
            case Kind::NotWhole:
            case Kind::Older: {
                // Renamed, never offered: the notice names both files.
                const auto unsaved = namesOf(folder, isUnsavedName);
                REQUIRE(unsaved.size() == 1);
                CHECK(folder.read(unsaved[0]) == c.recovery);
                CHECK(box.caption == kAppCaption);
                CHECK(box.text == keptAsideNotice(c.kind == Kind::Older, unsaved[0]));
                CHECK(box.buttonIds == std::vector<int>{IDOK});
                CHECK_FALSE(fileThere(folder.pathOf(kRecovery)));
                app.answer(box, IDOK);
                break;
            }
            case Kind::Held:
            case Kind::Folder:
                CHECK(box.caption == kErrorCaption);
                CHECK(box.text == cannotReadError("Permission denied"));
                app.answer(box, IDOK);
                held.reset();
                break;
            case Kind::ReadOnly:
                CHECK(box.text == questionAbout(folder, "Page 3"));
                app.answer(box, IDYES);
                break;
            }
            app.waitMainWindow();
            app.checkNoMessageBox();
            const bool restored = c.kind == Kind::ReadOnly;
            checkShown(app, "one");
            typeOnPage(app, 1, " more");
            if (restored) {
                // The file cannot be written: the user is told once.
                MessageBoxInfo off = nextBox(app, kPastPause);
                CHECK(off.caption == kErrorCaption);
                CHECK(off.text == protectionOffError("written", "Permission denied"));
                app.answer(off, IDOK);
            } else {
                app.settle(2500); // past the pause: a file left alone is not written over
                app.checkNoMessageBox();
            }
            saveAndAcknowledge(app);
            CHECK(folder.read(kData) == (restored ? pages({"one more", "two", "three and typed"}) : savedMore));
            // A restore kept what notedata.dat held; nothing else made an Unread_ copy.
            const auto unread = namesOf(folder, isUnreadName);
            CHECK(unread.size() == (restored ? 1u : 0u));
            if (restored && unread.size() == 1) CHECK(folder.read(unread[0]) == saved);
            CHECK(app.close() == 0); // a removal that fails again is not told twice
            if (c.kind == Kind::Held) CHECK(folder.read(kRecovery) == typed);

            if (c.kind == Kind::Held || c.kind == Kind::ReadOnly) {
                // Left from before the save: never offered again.
                App next(folder, StartOptions::noWait());
                MessageBoxInfo notice = nextBox(next);
                const auto unsaved = namesOf(folder, isUnsavedName);
                REQUIRE(unsaved.size() == 1);
                CHECK(notice.text == keptAsideNotice(true, unsaved[0]));
                next.answer(notice, IDOK);
                next.waitMainWindow();
                CHECK(next.close() == 0);
                CHECK(folder.read(kData) == (restored ? pages({"one more", "two", "three and typed"}) : savedMore));
                SetFileAttributesA(folder.pathOf(unsaved[0]).c_str(), FILE_ATTRIBUTE_NORMAL);
            }
            if (c.kind == Kind::Folder) CHECK(fileThere(folder.pathOf(kRecovery)));
        }
    }

    TEST_CASE("a recovery file written after a start that could not read notedata.dat is offered with every page "
              "it changes, and its Save keeps notedata.dat as an Unread_ copy") {
        ProgramFolder folder;
        const std::string saved = pages({"one", "two", "three"});
        folder.write(kData, saved);
        {
            std::optional<HeldFile> held(folder.hold(kData));
            App app(folder, StartOptions::noWait());
            MessageBoxInfo box = nextBox(app);
            CHECK(box.text == "Error!: Permission denied");
            app.answer(box, IDOK);
            app.waitMainWindow();
            typeOnPage(app, 3, "typed");
            waitRecovery(folder, pages({"", "", "typed"}));
            app.kill();
        }
        App app(folder, StartOptions::noWait());
        app.answer(startToQuestion(app, questionAbout(folder, "Pages 1, 2 and 3")), IDYES);
        app.waitMainWindow();
        saveAndAcknowledge(app);
        CHECK(folder.read(kData) == pages({"", "", "typed"}));
        const auto unread = namesOf(folder, isUnreadName);
        REQUIRE(unread.size() == 1);
        CHECK(folder.read(unread[0]) == saved);
        CHECK(app.close() == 0);
        CHECK_FALSE(folder.exists(kRecovery));
    }

    TEST_CASE("a recovery file another program holds during the session is reported once, naming it and the "
              "reason; the Save still works") {
        ProgramFolder folder;
        folder.write(kData, pages({"saved"}));
        App app(folder);
        typeOnPage(app, 1, " once");
        waitRecovery(folder, pages({"saved once"}));
        {
            HeldFile held = folder.hold(kRecovery);
            typeOnPage(app, 1, " twice");
            MessageBoxInfo off = nextBox(app, kPastPause);
            CHECK(off.caption == kErrorCaption);
            CHECK(off.text == protectionOffError("written", "Permission denied"));
            app.answer(off, IDOK);
            typeOnPage(app, 2, "again");
            app.settle(4000); // another failed write: not told again
            app.checkNoMessageBox();
        }
        typeOnPage(app, 2, "!");
        waitRecovery(folder, pages({"saved once twice", "again!"}));
        saveAndAcknowledge(app);
        CHECK(folder.read(kData) == pages({"saved once twice", "again!"}));
        CHECK(waitUntil([&] { return !folder.exists(kRecovery); }));
        CHECK(app.close() == 0);
    }

    TEST_CASE("a second copy of the program neither asks about the recovery file nor touches it") {
        ProgramFolder folder;
        folder.write(kData, pages({"saved"}));
        App first(folder);
        folder.write(kRecovery, pages({"typed elsewhere"}));
        const FolderSnapshot before = folder.snapshot();
        App second(folder, StartOptions::noWait());
        MessageBoxInfo box = nextBox(second);
        CHECK(box.caption == "On no!");
        second.answer(box, IDOK);
        CHECK(second.waitExit() == 0);
        CHECK(folder.snapshot() == before);
        first.kill();
    }

    TEST_CASE("a program killed at any moment of its recovery writes leaves the old recovery file or the new one, "
              "whole, and notedata.dat untouched") {
        // The largest notebook; the two versions differ at the start of page 1 ("AA" or "B"), in
        // length too, so that every later page lies at another place in the file. The edit between
        // them is small, so that the text area's layout does not fill the time between kills.
        std::vector<std::string> pages;
        for (int page = 1; page <= 20; ++page)
            pages.push_back(pageOf(page, 'p', static_cast<std::size_t>(64000 - page)));
        const std::string saved = records(pages);
        const std::string rest = pages[0].substr(2);
        pages[0] = "AA" + rest;
        const std::string fileA = records(pages);
        pages[0] = "B" + rest;
        const std::string fileB = records(pages);

        ProgramFolder folder;
        folder.write(kData, saved);
        // The program built with a pause of 50 ms instead of 2 s, so that 200 kills fit in about two
        // minutes; everything else is the program's own code.
        copyFromBuild("tests/e2e/QuillmoorPagewick_quickrecovery.exe", folder.exePath());
        const std::string seedText = envOr("QP_RECOVERY_KILL_SEED");
        const unsigned seed = seedText.empty() ? GetTickCount() : static_cast<unsigned>(std::stoul(seedText));
        MESSAGE("kill delays drawn with QP_RECOVERY_KILL_SEED=" << seed);
        std::mt19937 random(seed);

        // Starts the program, restores what the recovery file holds and turns the start of page 1
        // into the other version as one edit (EM_REPLACESEL, which the text area reports as a change).
        KillTally tally{fileA, fileB};
        const std::string writing = kRecovery + ".new"; // there while a write is on its way
        // Waited for without screenshots or pauses, which would take most of the time of a kill.
        auto startAndEdit = [&](App& app) {
            const bool restore = folder.exists(kRecovery);
            if (restore) {
                std::vector<MessageBoxInfo> boxes;
                REQUIRE(waitUntil([&] { return !(boxes = app.messageBoxes()).empty(); }));
                REQUIRE(boxes.front().text.rfind(kQuestion, 0) == 0);
                app.answer(boxes.front(), IDYES);
            }
            HWND area = nullptr;
            const std::size_t shownLength = rest.size() + (restore && tally.onDiskIsB ? 1 : 2);
            REQUIRE(waitUntil([&] {
                for (HWND w : app.topWindows(kMainClass)) {
                    if (IsWindowVisible(w)) area = GetDlgItem(w, id::kTextArea);
                }
                DWORD_PTR length = 0;
                return area && SendMessageTimeoutA(area, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 1000, &length) &&
                       length == shownLength;
            }));
            // The saved page and version A begin with two characters that differ, version B with one.
            const bool shownB = restore && tally.onDiskIsB;
            SendMessageA(area, EM_SETSEL, 0, shownB ? 1 : 2);
            SendMessageA(area, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(tally.onDiskIsB ? "AA" : "B"));
        };
        // Polled without a pause: the temporary file is there for a few milliseconds only.
        auto waitFor = [&](auto done) {
            const ULONGLONG until = GetTickCount64() + kPastPause;
            while (!done() && GetTickCount64() < until) {
            }
        };
        // When the write begins and when the new file is in place, after the edit: the delays of the
        // kills are drawn around that stretch.
        std::vector<ULONGLONG> begins, ends;
        for (int i = 0; i < 3; ++i) {
            App app(folder, StartOptions::noWait());
            startAndEdit(app);
            const ULONGLONG t0 = GetTickCount64();
            waitFor([&] { return folder.exists(writing); });
            begins.push_back(GetTickCount64() - t0);
            waitRecovery(folder, tally.onDiskIsB ? fileA : fileB);
            ends.push_back(GetTickCount64() - t0);
            app.kill();
            tally.onDiskIsB = !tally.onDiskIsB;
        }
        std::sort(begins.begin(), begins.end());
        std::sort(ends.begin(), ends.end());
        const DWORD firstDelay = static_cast<DWORD>(begins[1] * 2 / 3);
        const DWORD lastDelay = static_cast<DWORD>(ends[1] + 5);
        std::uniform_int_distribution<DWORD> delays(firstDelay, lastDelay);

        constexpr int kKills = 200;
        int cutWhileWriting = 0; // the temporary file was there after the kill
        bool dataTouched = false;
        const ULONGLONG started = GetTickCount64();
        for (int i = 0; i < kKills && tally.damaged == 0 && !dataTouched; ++i) {
            // A temporary file left by a kill before is taken away, so that one found after this kill
            // was left by this one.
            if (folder.exists(writing)) folder.remove(writing);
            {
                App app(folder, StartOptions::noWait());
                startAndEdit(app);
                Sleep(delays(random));
                app.kill();
            }
            if (folder.exists(writing)) ++cutWhileWriting;
            const std::optional<std::string> bytes = folder.tryRead(kRecovery);
            if (!tally.count(bytes)) {
                FAIL_CHECK("kill " << i + 1 << " left the recovery file "
                                   << (bytes ? std::to_string(bytes->size()) + " bytes long, neither version"
                                             : std::string("missing")));
            }
            dataTouched = folder.read(kData) != saved;
            reportRound("kill", i + 1, kKills);
        }
        MESSAGE("after the edit a recovery write begins after "
                << begins[1] << " ms and is in place after " << ends[1] << " ms; kills: " << tally.kills() << " after "
                << firstDelay << ".." << lastDelay << " ms; old version kept: " << tally.oldKept
                << "; new version written: " << tally.newWritten << "; damaged: " << tally.damaged
                << "; kills with the temporary file on its way: " << cutWhileWriting << "; "
                << (GetTickCount64() - started) / 1000 << " s");
        CHECK_FALSE(dataTouched);
        CHECK(tally.damaged == 0);
        CHECK(tally.oldKept + tally.newWritten == kKills);
        // The delays reached both sides of the moment the new file takes the old one's place.
        CHECK(tally.oldKept > 0);
        CHECK(tally.newWritten > 0);
    }

    // The two cases below need a fault that tests/save/faults.sh mounts (as root) for the run of
    // the driver it starts; skipped in the ordinary run of the suite.

    TEST_CASE("on a full disk typing goes on after one notice and the folder stays as it was; the recovery file "
              "is written at the next change once there is room" *
              doctest::skip(!faultMounted("full-disk"))) {
        ProgramFolder folder;
        folder.write(kData, pages({"old"}));
        App app(folder);
        fillDisk(folder, "filler", 0);
        const FolderSnapshot before = folder.snapshot();
        typeOnPage(app, 1, " typed");
        MessageBoxInfo off = nextBox(app, kPastPause);
        CHECK(off.caption == kErrorCaption);
        CHECK(off.text == protectionOffError("written", "Disk full"));
        app.answer(off, IDOK);
        typeOnPage(app, 1, " on");
        app.settle(4000); // past the pause: another write has been tried, and is not told again
        app.checkNoMessageBox();
        CHECK(folder.snapshot() == before);

        app.click(id::kSave);
        MessageBoxInfo box = nextBox(app);
        CHECK(box.caption == kErrorCaption);
        CHECK(box.text == "Error!: Disk full");
        app.answer(box, IDOK);

        folder.remove("filler");
        typeOnPage(app, 1, "!");
        waitRecovery(folder, pages({"old typed on!"}));
        closeAnswering(app, IDNO);
        CHECK_FALSE(folder.exists(kRecovery));
    }

    TEST_CASE("in a read-only folder typing goes on after one notice and nothing in the folder changes" *
              doctest::skip(!faultMounted("read-only"))) {
        const std::string control = windowsPath(envOr("QP_SAVE_CONTROL")) + "\\";
        ProgramFolder folder;
        folder.write(kData, pages({"kept"}));
        App app(folder);
        touch(control + "make-read-only");
        waitUntil([&] { return fileThere(control + "read-only") || fileThere(control + "failed"); }, 30000);
        REQUIRE_MESSAGE(fileThere(control + "read-only"), "the script did not make the folder read-only");
        const FolderSnapshot before = folder.snapshot();

        typeOnPage(app, 1, " typed");
        MessageBoxInfo off = nextBox(app, kPastPause);
        CHECK(off.caption == kErrorCaption);
        CHECK(off.text == protectionOffError("written", "Permission denied"));
        app.answer(off, IDOK);
        CHECK(folder.snapshot() == before);

        app.click(id::kSave);
        MessageBoxInfo box = nextBox(app);
        CHECK(box.caption == kErrorCaption);
        CHECK(box.text == "Error!: Permission denied");
        app.answer(box, IDOK);
        checkShown(app, "kept typed");
        closeAnswering(app, IDNO);
        CHECK(folder.snapshot() == before);
    }

} // TEST_SUITE
