// End-to-end cases of saving: the Save button and its notice, the backups a save makes and keeps,
// the question at close, and saves that meet real faults (a file held by another program, a full
// disk, a read-only program folder, the program killed in the middle of a save).
#include "CaseHelpers.h"
#include "Checks.h"
#include "Driver.h"
#include "Progress.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kErrorCaption = "An error has occurred!";
constexpr const char* kCloseQuestion = "You have made changes!  Save changes now?";
constexpr const char* kExe = "QuillmoorPagewick.exe";
constexpr const char* kData = "notedata.dat";

// The notice after a Save-button save while a page of `length` characters is on show.
std::string savedNotice(std::size_t length) {
    return std::string("Data has been saved!  This page has ") + " " + std::to_string(length) + " characters." +
           "\r\n\r\n" +
           "Remember, if you ever accidently delete something and click Save, you can easily recover by going to the "
           "folder where the program is.  Open any of the last 50 saved data files." +
           " Then, copy your missing data from a previous save and paste it back into the program.";
}

// The bytes of a note data file whose first pages hold `texts` and whose other pages are empty.
std::string pages(std::vector<std::string> texts) {
    texts.resize(20);
    return records(texts);
}

// What the name of a backup tells: its date and time as YYYYMMDDhhmmss, and the number after "rnd".
struct BackupName {
    std::uint64_t time = 0;
    unsigned long number = 0;
};

// Reads a name of the form the program writes, "Prev_Data_MM-DD-YYYY_HH-MM-SS rnd N.txt"; nothing for
// any other name.
std::optional<BackupName> parseBackup(const std::string& name) {
    static const std::regex form(R"(Prev_Data_(\d\d)-(\d\d)-(\d{4})_(\d\d)-(\d\d)-(\d\d) rnd (0|[1-9]\d*)\.txt)");
    std::smatch m;
    if (!std::regex_match(name, m, form)) return std::nullopt;
    auto part = [&](int i) { return std::stoull(m[i].str()); };
    BackupName b;
    b.time = ((((part(3) * 100 + part(1)) * 100 + part(2)) * 100 + part(4)) * 100 + part(5)) * 100 + part(6);
    b.number = std::stoul(m[7].str());
    return b;
}

std::uint64_t timeKey(const SYSTEMTIME& t) {
    std::uint64_t key = t.wYear;
    for (WORD part : {t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond})
        key = key * 100 + part;
    return key;
}

SYSTEMTIME localNow() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return t;
}

SYSTEMTIME addSeconds(SYSTEMTIME t, int seconds) {
    FILETIME ft{};
    SystemTimeToFileTime(&t, &ft);
    ULARGE_INTEGER u{};
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    u.QuadPart += static_cast<ULONGLONG>(seconds) * 10'000'000ULL;
    ft.dwLowDateTime = u.LowPart;
    ft.dwHighDateTime = u.HighPart;
    FileTimeToSystemTime(&ft, &t);
    return t;
}

// A backup name as the program forms it, for fixtures; `prefix` lets a case vary the letter case.
std::string nameOfBackup(int month, int day, int year, int hour, int minute, int second, int number,
                         const char* prefix = "Prev_Data_") {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%02d-%02d-%04d_%02d-%02d-%02d rnd %d.txt", prefix, month, day, year, hour,
                  minute, second, number);
    return buffer;
}

std::string nameOfBackup(const SYSTEMTIME& t, int number) {
    return nameOfBackup(t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute, t.wSecond, number);
}

// Clicks Save, CHECKs that the notice (not an error) came, acknowledges it and returns it.
MessageBoxInfo saveWithButton(App& app) {
    app.click(id::kSave);
    MessageBoxInfo box = nextBox(app);
    CHECK(box.caption == kAppCaption);
    CHECK(box.buttonIds == std::vector<int>{IDOK});
    app.answer(box, IDOK);
    return box;
}

// Files of the folder that are not among `known`.
std::vector<std::string> newFiles(const ProgramFolder& folder, const std::set<std::string>& known) {
    std::vector<std::string> added;
    for (const std::string& name : folder.list()) {
        if (!known.count(name)) added.push_back(name);
    }
    return added;
}

// Waits for the one notice that the recovery file of the changed pages cannot be written (a
// change starts its write about 2 s later) and acknowledges it.
void acknowledgeRecoveryNotWritten(App& app, const char* reason) {
    MessageBoxInfo notice = nextBox(app, 15000);
    CHECK(notice.caption == kErrorCaption);
    CHECK(notice.text == "Error!: The recovery file \"" + recoveryName() + "\" could not be written: " + reason +
                             ".  Until this is put right, notes you have not saved are lost if the program does "
                             "not close normally.");
    app.answer(notice, IDOK);
}

// Starts the program in `folder`, puts "after" on page 1, saves with the button and closes; CHECKs
// that notedata.dat holds the new page and that one new backup, of the backup form, holds
// `previous`. `fixture` names the files the case put there besides the data file.
void saveAfterAndCheckBackup(const ProgramFolder& folder, const std::set<std::string>& fixture,
                             const std::string& previous) {
    App app(folder);
    setText(app.control(id::kTextArea), "after");
    CHECK(saveWithButton(app).text == savedNotice(5));
    CHECK(app.close() == 0);
    CHECK(folder.read(kData) == pages({"after"}));
    std::set<std::string> known = fixture;
    known.insert({kExe, kData});
    const std::vector<std::string> made = newFiles(folder, known);
    REQUIRE(made.size() == 1);
    REQUIRE_MESSAGE(parseBackup(made[0]).has_value(), made[0]);
    CHECK(folder.read(made[0]) == previous);
}

// Clicks Save, CHECKs that it fails with "Error!: " and `description`, answers the report and
// CHECKs that the folder is exactly as `before`.
void checkSaveFails(App& app, const ProgramFolder& folder, const FolderSnapshot& before,
                    const std::string& description) {
    app.click(id::kSave);
    MessageBoxInfo box = nextBox(app);
    CHECK(box.caption == kErrorCaption);
    CHECK(box.text == "Error!: " + description);
    app.answer(box, IDOK);
    CHECK(folder.snapshot() == before);
}

} // namespace

TEST_SUITE("save") {

    TEST_CASE("the first save makes no backup and the second backs up the previous file; the notice tells the "
              "length of the page on show") {
        ProgramFolder folder;
        App app(folder);
        HWND area = app.control(id::kTextArea);

        const std::string first = "He said \"hi\"\r\nand left.";
        setText(area, first);
        MessageBoxInfo box = saveWithButton(app);
        CHECK(box.text == savedNotice(first.size()));
        // The file holds a bar for each double quote; the page keeps its double quotes.
        const std::string firstFile = pages({"He said |hi|\r\nand left."});
        CHECK(folder.read(kData) == firstFile);
        CHECK(folder.list() == std::vector<std::string>{kExe, kData});
        CHECK(getText(area) == first);

        // Page 1 grows; the empty page 2 is on show when Save is clicked.
        setText(area, first + " More.");
        app.click(id::pageButton(2));
        checkShown(app, "");
        const SYSTEMTIME before = localNow();
        box = saveWithButton(app);
        const SYSTEMTIME after = localNow();
        CHECK(box.text == savedNotice(0));
        CHECK(folder.read(kData) == pages({"He said |hi|\r\nand left. More."}));

        const std::vector<std::string> backups = newFiles(folder, {kExe, kData});
        REQUIRE(backups.size() == 1);
        const std::optional<BackupName> name = parseBackup(backups[0]);
        REQUIRE_MESSAGE(name.has_value(), backups[0]);
        CHECK(name->time >= timeKey(before));
        CHECK(name->time <= timeKey(after));
        CHECK(name->number <= 99);
        CHECK(folder.read(backups[0]) == firstFile);

        app.click(id::pageButton(1));
        checkShown(app, first + " More.");
        // Everything is saved: closing asks nothing.
        CHECK(app.close() == 0);
    }

    TEST_CASE("a save keeps the 50 newest backups by the date in their names and no other file is touched") {
        // Backup names of `count` saves, oldest first, one day apart from `month`/1/`year` on.
        auto series = [](int count, int month, int year, const char* prefix = "Prev_Data_") {
            std::vector<std::string> names;
            for (int i = 0; i < count; ++i)
                names.push_back(nameOfBackup(month + i / 28, 1 + i % 28, year, 9 + i % 12, i % 60, 7, i % 100, prefix));
            return names;
        };
        auto join = [](std::vector<std::vector<std::string>> parts) {
            std::vector<std::string> all;
            for (auto& p : parts)
                all.insert(all.end(), p.begin(), p.end());
            return all;
        };
        // Months of two years where the name order (month first) is not the time order.
        auto decemberJanuary = [&] {
            std::vector<std::string> names;
            const int months[][2] = {{12, 2024}, {1, 2025}, {12, 2025}, {1, 2026}};
            const int counts[] = {10, 10, 20, 15};
            for (int k = 0; k < 4; ++k) {
                for (int d = 1; d <= counts[k]; ++d)
                    names.push_back(nameOfBackup(months[k][0], d, months[k][1], 12, 0, d, d));
            }
            return names;
        };

        struct Case {
            std::string tag;
            std::vector<std::string> backups; // oldest first
            std::vector<std::string> hidden;  // backups with the hidden attribute
            std::vector<std::string> others;  // the user's files whose names begin like backups
        };
        const std::vector<Case> cases = {
            {"50", series(50, 3, 2025), {}, {}},
            {"60", join({series(5, 1, 2025, "prev_data_"), series(55, 3, 2025)}), {}, {}},
            {"december-january", decemberJanuary(), {}, {}},
            {"user-files-hidden",
             series(50, 3, 2025),
             {nameOfBackup(1, 1, 2020, 0, 0, 0, 1)},
             {"Prev_data_notes.txt", "PREV_DATA_my copy.txt", "Prev_Data_03-01-2025_09-00-07 rnd 0.txt.old"}},
        };

        for (const Case& c : cases) {
            CAPTURE(c.tag);
            ProgramFolder folder(c.tag);
            const std::string previous = pages({"before"});
            folder.write(kData, previous);
            std::set<std::string> fixture;
            for (const auto* group : {&c.backups, &c.hidden, &c.others}) {
                for (const std::string& name : *group) {
                    folder.write(name, "kept: " + name);
                    fixture.insert(name);
                }
            }
            for (const std::string& name : c.hidden) {
                REQUIRE(SetFileAttributesA(folder.pathOf(name).c_str(), FILE_ATTRIBUTE_HIDDEN));
                REQUIRE((GetFileAttributesA(folder.pathOf(name).c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0);
            }

            // The new backup holds the previous file; with it, the 49 newest of the others remain.
            saveAfterAndCheckBackup(folder, fixture, previous);

            const auto keep = static_cast<std::ptrdiff_t>(std::min<std::size_t>(49, c.backups.size()));
            std::set<std::string> expected(c.backups.end() - keep, c.backups.end());
            expected.insert(c.hidden.begin(), c.hidden.end());
            expected.insert(c.others.begin(), c.others.end());
            std::set<std::string> remaining;
            for (const std::string& name : folder.list()) {
                if (fixture.count(name)) remaining.insert(name);
            }
            CHECK(remaining == expected);
            for (const std::string& name : remaining) {
                CAPTURE(name);
                CHECK(folder.read(name) == "kept: " + name);
            }
        }
    }

    TEST_CASE("a save never writes over an existing backup, even when every number of its second is taken") {
        ProgramFolder folder;
        const std::string previous = pages({"before"});
        folder.write(kData, previous);
        App app(folder);
        setText(app.control(id::kTextArea), "after");

        // Every name a save could pick in the next seconds is taken.
        constexpr int kSeconds = 12;
        const SYSTEMTIME start = localNow();
        std::set<std::string> taken{kExe, kData};
        for (int s = 0; s < kSeconds; ++s) {
            for (int n = 0; n < 100; ++n) {
                const std::string name = nameOfBackup(addSeconds(start, s), n);
                folder.write(name, "taken: " + name);
                taken.insert(name);
            }
        }
        saveWithButton(app);
        const SYSTEMTIME end = localNow();
        REQUIRE_MESSAGE(timeKey(end) < timeKey(addSeconds(start, kSeconds)),
                        "the save ran after the seconds prepared for it; the case proves nothing");
        CHECK(folder.read(kData) == pages({"after"}));

        const std::vector<std::string> made = newFiles(folder, taken);
        REQUIRE(made.size() == 1);
        const std::optional<BackupName> name = parseBackup(made[0]);
        REQUIRE_MESSAGE(name.has_value(), made[0]);
        CHECK(name->time >= timeKey(start));
        CHECK(name->time <= timeKey(end));
        CHECK(folder.read(made[0]) == previous);
        // The retention kept the 50 newest of the backups dated up to the save's second; those dated
        // after it are neither counted nor deleted. Each one that is left holds what it held.
        std::size_t counted = 0;
        std::size_t ahead = 0;
        for (const std::string& n : folder.list()) {
            const std::optional<BackupName> backup = parseBackup(n);
            if (!backup) continue;
            ++(backup->time <= name->time ? counted : ahead);
            if (n == made[0]) continue;
            CAPTURE(n);
            CHECK(folder.read(n) == "taken: " + n);
        }
        std::size_t takenAhead = 0;
        for (const std::string& n : taken) {
            const std::optional<BackupName> backup = parseBackup(n);
            takenAhead += backup && backup->time > name->time;
        }
        CHECK(counted == 50);
        CHECK(ahead == takenAhead);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a Save while another program holds notedata.dat fails with Permission denied and loses nothing; "
              "the pages still count as unsaved") {
        ProgramFolder folder;
        const std::string previous = pages({"old page"});
        folder.write(kData, previous);
        App app(folder);
        HWND area = app.control(id::kTextArea);
        setText(area, "new page");
        const FolderSnapshot before = folder.snapshot();
        {
            HeldFile held = folder.hold(kData);
            app.click(id::kSave);
            MessageBoxInfo box = nextBox(app);
            CHECK(box.caption == kErrorCaption);
            CHECK(box.text == "Error!: Permission denied");
            CHECK(box.buttonIds == std::vector<int>{IDOK});
            app.answer(box, IDOK);
        }
        CHECK(folder.snapshot() == before);
        CHECK(getText(area) == "new page");

        // The failed save did not count: the close asks, and Yes saves now that the file is free.
        app.requestClose();
        MessageBoxInfo question = nextBox(app);
        CHECK(question.text == kCloseQuestion);
        app.answer(question, IDYES);
        MessageBoxInfo notice = nextBox(app);
        CHECK(notice.text == "Data has been saved!");
        app.answer(notice, IDOK);
        CHECK(app.waitExit() == 0);
        CHECK(folder.read(kData) == pages({"new page"}));
        const std::vector<std::string> backups = newFiles(folder, {kExe, kData});
        REQUIRE(backups.size() == 1);
        CHECK(folder.read(backups[0]) == previous);
    }

    TEST_CASE("the first Save after a start-up that did not read notedata.dat exactly keeps the file as it was "
              "under an Unread_ name; a byte-order mark shifts no page") {
        std::vector<std::string> twenty;
        for (int page = 1; page <= 20; ++page)
            twenty.push_back("page " + std::to_string(page) + " has real notes\r\nand a second line");
        const std::string real = records(twenty);
        std::vector<std::string> withNul = {"first", std::string("ab\0cd", 5)};
        withNul.resize(20);
        std::vector<std::string> extra = twenty;
        extra.push_back("a 21st record");
        struct Case {
            std::string tag;
            std::string file;
            bool heldAtStart;
            std::string page1; // what the text area shows at start
            std::string page2;
        };
        const std::vector<Case> cases = {
            {"held", real, true, "", ""},
            {"nul", records(withNul), false, "first", "ab"},
            {"extra-record", records(extra), false, twenty[0], twenty[1]},
        };
        static const std::regex unreadForm(R"(Unread_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d on [A-Za-z0-9_-]+\.txt)");
        for (const Case& c : cases) {
            CAPTURE(c.tag);
            ProgramFolder folder(c.tag);
            folder.write(kData, c.file);
            std::optional<HeldFile> held;
            if (c.heldAtStart) held.emplace(folder.hold(kData));
            App app(folder, StartOptions::noWait());
            if (c.heldAtStart) {
                MessageBoxInfo box = app.waitMessageBox(kErrorCaption);
                CHECK(box.text == "Error!: Permission denied");
                app.answer(box, IDOK);
            }
            app.waitMainWindow();
            held.reset();
            // The marks tell when a click has been handled (an empty page shows at once), and the
            // first one comes after page 1 was put into the text area at start.
            app.click(id::pageButton(2));
            checkMarked(app, 2);
            checkShown(app, c.page2);
            app.click(id::pageButton(1));
            checkMarked(app, 1);
            checkShown(app, c.page1);
            setText(app.control(id::kTextArea), "typed after the start");
            saveWithButton(app);

            std::vector<std::string> unread;
            std::vector<std::string> backups;
            for (const std::string& name : folder.list()) {
                if (std::regex_match(name, unreadForm)) unread.push_back(name);
                if (parseBackup(name)) backups.push_back(name);
            }
            REQUIRE(unread.size() == 1);
            CHECK(folder.read(unread[0]) == c.file);
            REQUIRE(backups.size() == 1);
            CHECK(folder.read(backups[0]) == c.file);
            CHECK(folder.read(kData).rfind(records({"typed after the start"}), 0) == 0);

            // Only the first Save keeps a copy; the next one is an ordinary save.
            setText(app.control(id::kTextArea), "typed again");
            saveWithButton(app);
            CHECK(app.close() == 0);
            std::size_t unreadAfter = 0;
            for (const std::string& name : folder.list())
                unreadAfter += std::regex_match(name, unreadForm);
            CHECK(unreadAfter == 1);
            CHECK(folder.read(unread[0]) == c.file);
        }

        // A notebook read exactly is saved without a copy: so is one with a byte-order mark whose
        // pages the Unicode form writes as these bytes, and its pages stay in place.
        for (const auto& entry : {std::pair{"exact", real}, std::pair{"utf8-bom", "\xEF\xBB\xBF" + real}}) {
            CAPTURE(entry.first);
            ProgramFolder folder(entry.first);
            folder.write(kData, entry.second);
            App app(folder);
            app.click(id::pageButton(2));
            checkMarked(app, 2);
            checkShown(app, twenty[1]);
            setText(app.control(id::kTextArea), "changed");
            saveWithButton(app);
            CHECK(app.close() == 0);
            for (const std::string& name : folder.list())
                CHECK_FALSE(std::regex_match(name, unreadForm));
        }
    }

    TEST_CASE("failed Saves on a read-only notedata.dat leave the 50 backups exactly as they were") {
        ProgramFolder folder;
        const std::string previous = pages({"kept"});
        folder.write(kData, previous);
        for (int i = 0; i < 50; ++i) {
            const std::string name = nameOfBackup(1 + i % 12, 1 + i / 12, 2024, 10, 0, 0, i);
            folder.write(name, "backup " + name);
        }
        REQUIRE(SetFileAttributesA(folder.pathOf(kData).c_str(), FILE_ATTRIBUTE_READONLY));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        setText(area, "changed");
        const FolderSnapshot before = folder.snapshot();
        // Each failed click used to delete the oldest backup and add another copy of the same file.
        for (int click = 1; click <= 5; ++click) {
            CAPTURE(click);
            checkSaveFails(app, folder, before, "Permission denied");
        }
        CHECK(getText(area) == "changed");

        // Once the file may be written again, the same pages are saved and one old backup goes.
        REQUIRE(SetFileAttributesA(folder.pathOf(kData).c_str(), FILE_ATTRIBUTE_NORMAL));
        CHECK(saveWithButton(app).text == savedNotice(7));
        CHECK(app.close() == 0);
        CHECK(folder.read(kData) == pages({"changed"}));
        std::size_t backups = 0;
        for (const std::string& name : folder.list())
            backups += parseBackup(name).has_value();
        CHECK(backups == 50);
        CHECK_FALSE(folder.exists(nameOfBackup(1, 1, 2024, 10, 0, 0, 0)));
    }

    TEST_CASE("backups dated in the future or on no real date neither count nor go: 50 of them and 2 real ones "
              "keep all 52 after a Save") {
        ProgramFolder folder;
        const std::string previous = pages({"before"});
        folder.write(kData, previous);
        const SYSTEMTIME now = localNow();
        std::set<std::string> fixture;
        auto put = [&](const std::string& name) {
            folder.write(name, "kept: " + name);
            fixture.insert(name);
        };
        // Two days ahead of the clock and beyond; then dates no calendar has.
        for (int i = 0; i < 46; ++i)
            put(nameOfBackup(addSeconds(now, (2 + i) * 86400), i));
        put(nameOfBackup(2, 31, 2024, 10, 0, 0, 1));
        put(nameOfBackup(2, 29, 2023, 10, 0, 0, 2));
        put(nameOfBackup(4, 31, 2024, 10, 0, 0, 3));
        put(nameOfBackup(2, 30, 2020, 10, 0, 0, 4));
        put(nameOfBackup(addSeconds(now, -2 * 86400), 5));
        put(nameOfBackup(addSeconds(now, -86400), 6));

        saveAfterAndCheckBackup(folder, fixture, previous);
        for (const std::string& name : fixture) {
            CAPTURE(name);
            REQUIRE(folder.exists(name));
            CHECK(folder.read(name) == "kept: " + name);
        }
    }

    TEST_CASE("a clock set back two hours wears no backup away: 50 backups named up to two hours ahead and three "
              "Saves keep all 53") {
        ProgramFolder folder;
        folder.write(kData, pages({"before"}));
        const SYSTEMTIME now = localNow();
        std::set<std::string> ahead;
        // From an hour to two hours after the clock, as after a change of time zone.
        for (int i = 0; i < 50; ++i) {
            const std::string name = nameOfBackup(addSeconds(now, 3600 + i * 72), i);
            folder.write(name, "ahead: " + name);
            ahead.insert(name);
        }
        App app(folder);
        std::vector<std::string> saves;
        for (int save = 1; save <= 3; ++save) {
            setText(app.control(id::kTextArea), "save " + std::to_string(save));
            std::set<std::string> known = ahead;
            known.insert({kExe, kData});
            known.insert(saves.begin(), saves.end());
            saveWithButton(app);
            const std::vector<std::string> made = newFiles(folder, known);
            REQUIRE(made.size() == 1);
            CHECK(folder.read(made[0]) ==
                  (save == 1 ? pages({"before"}) : pages({"save " + std::to_string(save - 1)})));
            saves.push_back(made[0]);
        }
        CHECK(app.close() == 0);
        for (const std::string& name : ahead) {
            CAPTURE(name);
            REQUIRE(folder.exists(name));
            CHECK(folder.read(name) == "ahead: " + name);
        }
        for (const std::string& name : saves)
            CHECK(folder.exists(name));
        CHECK(folder.list().size() == 2 + 50 + 3);
    }

    TEST_CASE("closing asks only when a page changed, writes nothing on No and saves on Yes") {
        enum class Edit { None, Overtype, Append };
        struct Case {
            std::string tag;
            Edit edit;
            int page;           // the page edited; page 1 is on show again at the close
            std::string edited; // the page's text after the edit
            bool asks;
            int answer;
        };
        const std::vector<Case> cases = {
            {"no-edit", Edit::None, 1, "alpha", false, 0},
            {"overtype-page-2-no", Edit::Overtype, 2, "Xravo", true, IDNO},
            {"append-no", Edit::Append, 1, "alpha and more", true, IDNO},
            {"append-page-3-yes", Edit::Append, 3, "charlie and more", true, IDYES},
        };
        for (const Case& c : cases) {
            CAPTURE(c.tag);
            ProgramFolder folder(c.tag);
            std::vector<std::string> texts = {"alpha", "bravo", "charlie"};
            const std::string previous = pages(texts);
            folder.write(kData, previous);
            App app(folder);
            HWND area = app.control(id::kTextArea);

            if (c.edit != Edit::None) {
                app.click(id::pageButton(c.page));
                checkShown(app, texts[static_cast<std::size_t>(c.page - 1)]);
                app.focus(area);
                if (c.edit == Edit::Overtype) {
                    key(VK_HOME, {VK_CONTROL});
                    key(VK_RIGHT, {VK_SHIFT});
                    type("X");
                } else {
                    key(VK_END, {VK_CONTROL});
                    type(" and more");
                }
                checkShown(app, c.edited);
                texts[static_cast<std::size_t>(c.page - 1)] = c.edited;
                app.click(id::pageButton(1));
                checkShown(app, texts[0]);
            }
            const FolderSnapshot before = folder.snapshot();
            app.requestClose();
            if (!c.asks) {
                CHECK(app.waitExit() == 0);
                CHECK(folder.snapshot() == before);
                continue;
            }
            MessageBoxInfo question = nextBox(app);
            CHECK(question.caption == kAppCaption);
            CHECK(question.text == kCloseQuestion);
            CHECK(question.buttonIds == std::vector<int>{IDYES, IDNO});
            app.answer(question, c.answer);
            if (c.answer == IDNO) {
                CHECK(app.waitExit() == 0);
                CHECK(folder.snapshot() == before);
                continue;
            }
            MessageBoxInfo notice = nextBox(app);
            CHECK(notice.caption == kAppCaption);
            CHECK(notice.text == "Data has been saved!");
            CHECK(notice.buttonIds == std::vector<int>{IDOK});
            app.answer(notice, IDOK);
            CHECK(app.waitExit() == 0);
            CHECK(folder.read(kData) == pages(texts));
            const std::vector<std::string> backups = newFiles(folder, {kExe, kData});
            REQUIRE(backups.size() == 1);
            CHECK(folder.read(backups[0]) == previous);
        }
    }

    TEST_CASE("when the save at close fails the window stays open with the text, and the next close asks again") {
        ProgramFolder folder;
        const std::string previous = pages({"alpha"});
        folder.write(kData, previous);
        App app(folder);
        HWND area = app.control(id::kTextArea);
        app.focus(area);
        key(VK_END, {VK_CONTROL});
        type(" plus");
        checkShown(app, "alpha plus");
        const FolderSnapshot before = folder.snapshot();
        {
            HeldFile held = folder.hold(kData);
            app.requestClose();
            MessageBoxInfo question = nextBox(app);
            REQUIRE(question.text == kCloseQuestion);
            app.answer(question, IDYES);
            MessageBoxInfo error = nextBox(app);
            CHECK(error.caption == kErrorCaption);
            CHECK(error.text == "Error!: Permission denied");
            app.answer(error, IDOK);
            app.settle(300);
            REQUIRE(app.running());
            CHECK(IsWindowVisible(app.main()));
            app.checkNoMessageBox();
            CHECK(getText(area) == "alpha plus");
        }
        CHECK(folder.snapshot() == before);

        app.requestClose();
        MessageBoxInfo again = nextBox(app);
        CHECK(again.text == kCloseQuestion);
        app.answer(again, IDNO);
        CHECK(app.waitExit() == 0);
        CHECK(folder.snapshot() == before);
    }

    TEST_CASE("a save killed at any moment leaves notedata.dat whole: the old version or the new one") {
        // Twenty pages of about 64000 characters, so that a save takes long enough to be cut.
        // The two versions differ in page 1, whose lengths differ too, so that every later page
        // lies at another place in the file.
        std::vector<std::string> pages;
        for (int page = 1; page <= 20; ++page)
            pages.push_back(pageOf(page, 'p', static_cast<std::size_t>(64000 - page)));
        const std::string pageA = pageOf(1, 'A', 64000);
        const std::string pageB = pageOf(1, 'B', 63000);
        pages[0] = pageA;
        const std::string fileA = records(pages);
        pages[0] = pageB;
        const std::string fileB = records(pages);

        ProgramFolder folder;
        folder.write(kData, fileA);
        const std::string seedText = envOr("QP_SAVE_KILL_SEED");
        const unsigned seed = seedText.empty() ? GetTickCount() : static_cast<unsigned>(std::stoul(seedText));
        MESSAGE("kill delays drawn with QP_SAVE_KILL_SEED=" << seed);
        std::mt19937 random(seed);

        // Saves left to finish: the time until the new file is in place sets the range of the delays.
        auto sizeOnDisk = [&] {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            GetFileAttributesExA(folder.pathOf(kData).c_str(), GetFileExInfoStandard, &data);
            return data.nFileSizeLow;
        };
        KillTally tally{fileA, fileB};
        std::vector<ULONGLONG> lengths;
        // Started without the pause for the first paint, which nothing here looks at.
        for (int i = 0; i < 3; ++i) {
            App app(folder, StartOptions::noPaintWait());
            setText(app.control(id::kTextArea), tally.onDiskIsB ? pageA : pageB);
            const std::size_t newSize = (tally.onDiskIsB ? fileA : fileB).size();
            const ULONGLONG t0 = GetTickCount64();
            app.click(id::kSave);
            while (sizeOnDisk() != newSize && GetTickCount64() - t0 < 30000)
                Sleep(1);
            lengths.push_back(GetTickCount64() - t0);
            REQUIRE(waitUntil([&] { return !app.messageBoxes().empty(); }, 30000));
            app.kill();
            tally.onDiskIsB = !tally.onDiskIsB;
            REQUIRE(folder.read(kData) == (tally.onDiskIsB ? fileB : fileA));
        }
        std::sort(lengths.begin(), lengths.end());
        const ULONGLONG saveMs = lengths[1];
        // Up to twice that: a save among many backups takes longer, and some kills should land after it.
        const DWORD maxDelay = static_cast<DWORD>(2 * saveMs + 5);
        std::uniform_int_distribution<DWORD> delays(0, maxDelay);

        // What a kill left besides notedata.dat: backups cut short, and other files (the new pages
        // on their way) that are new or changed since the kill before.
        std::set<std::string> seenBackups;
        std::map<std::string, std::pair<DWORD, std::uint64_t>> others; // size and last write
        int shortBackups = 0;
        int cutWhileWriting = 0;
        auto lookAround = [&] {
            std::map<std::string, std::pair<DWORD, std::uint64_t>> now;
            for (const std::string& name : folder.list()) {
                if (name == kExe || name == kData) continue;
                if (parseBackup(name)) {
                    if (!seenBackups.insert(name).second) continue;
                    const std::string bytes = folder.read(name);
                    if (bytes != fileA && bytes != fileB) ++shortBackups;
                    continue;
                }
                WIN32_FILE_ATTRIBUTE_DATA data{};
                GetFileAttributesExA(folder.pathOf(name).c_str(), GetFileExInfoStandard, &data);
                now[name] = {data.nFileSizeLow, (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                                    data.ftLastWriteTime.dwLowDateTime};
            }
            for (const auto& [name, state] : now) {
                const auto before = others.find(name);
                if (before == others.end() || before->second != state) ++cutWhileWriting;
            }
            others = std::move(now);
        };
        lookAround();

        constexpr int kKills = 200;
        const ULONGLONG started = GetTickCount64();
        for (int i = 0; i < kKills && tally.damaged == 0; ++i) {
            App app(folder, StartOptions::noPaintWait());
            setText(app.control(id::kTextArea), tally.onDiskIsB ? pageA : pageB);
            const DWORD delay = delays(random);
            app.click(id::kSave);
            Sleep(delay);
            app.kill();

            const std::optional<std::string> bytes = folder.tryRead(kData);
            if (!tally.count(bytes)) {
                FAIL_CHECK("kill " << i + 1 << " after " << delay << " ms left notedata.dat "
                                   << (bytes ? std::to_string(bytes->size()) + " bytes long, neither version"
                                             : std::string("missing")));
                if (bytes)
                    CopyFileA(folder.pathOf(kData).c_str(), (artifactsFolder() + "damaged-notedata.dat").c_str(),
                              FALSE);
            }
            lookAround();
            reportRound("kill", i + 1, kKills);
        }
        int backups = 0;
        for (const std::string& name : folder.list()) {
            if (parseBackup(name)) ++backups;
        }
        MESSAGE("a save until the new file is in place: "
                << saveMs << " ms; kills: " << tally.kills() << " after 0.." << maxDelay
                << " ms; old version kept: " << tally.oldKept << "; new version written: " << tally.newWritten
                << "; damaged: " << tally.damaged << "; kills that cut the new pages on their way: " << cutWhileWriting
                << "; backups cut short: " << shortBackups << " of " << seenBackups.size()
                << " made; backups after the last kill: " << backups << "; " << (GetTickCount64() - started) / 1000
                << " s");
        CHECK(tally.damaged == 0);
        // A backup is given its name only when its copy is complete.
        CHECK(shortBackups == 0);
        CHECK(tally.oldKept + tally.newWritten == kKills);
        // The delays reached both sides of the moment the new file takes the old one's place.
        CHECK(tally.oldKept > 0);
        CHECK(tally.newWritten > 0);
        REQUIRE(tally.damaged == 0);

        // A save left to finish after all that keeps the 50 newest backups again.
        App app(folder);
        setText(app.control(id::kTextArea), tally.onDiskIsB ? pageA : pageB);
        CHECK(saveWithButton(app).text == savedNotice((tally.onDiskIsB ? pageA : pageB).size()));
        CHECK(app.close() == 0);
        const bool whole = folder.read(kData) == (tally.onDiskIsB ? fileA : fileB);
        CHECK(whole);
        backups = 0;
        for (const std::string& name : folder.list()) {
            if (parseBackup(name)) ++backups;
        }
        CHECK(backups == 50);
    }

    // The two cases below need a fault that tests/save/faults.sh mounts (as root) for the run of
    // the driver it starts; skipped in the ordinary run of the suite.

    TEST_CASE("a full disk fails the Save with Disk full and loses nothing" *
              doctest::skip(!faultMounted("full-disk"))) {
        struct Room {
            std::string tag;
            LONGLONG bytes;
        };
        // No room at all fails the backup; room for the small backup fails the writing of the pages.
        for (const Room& room : {Room{"none", 0}, Room{"backup-only", 16 * 1024}}) {
            CAPTURE(room.tag);
            ProgramFolder folder(room.tag);
            const std::string previous = pages({"old"});
            folder.write(kData, previous);
            App app(folder);
            HWND area = app.control(id::kTextArea);
            const std::string page = pageOf(1, 'n', 60000);
            setText(area, page);
            fillDisk(folder, "filler", room.bytes);
            REQUIRE(freeBytes(folder) < page.size());
            REQUIRE(freeBytes(folder) >= static_cast<ULONGLONG>(room.bytes));
            const FolderSnapshot before = folder.snapshot();

            app.click(id::kSave);
            MessageBoxInfo box = nextBox(app);
            CHECK(box.caption == kErrorCaption);
            CHECK(box.text == "Error!: Disk full");
            app.answer(box, IDOK);
            // The unsaved page cannot go to the recovery file either.
            acknowledgeRecoveryNotWritten(app, "Disk full");
            // A backup made before the pages failed is removed again: the old file is still there.
            CHECK(folder.snapshot() == before);
            CHECK_MESSAGE(getText(area) == page, "the text area lost the page");

            // With room again the same pages are saved.
            folder.remove("filler");
            CHECK(saveWithButton(app).text == savedNotice(page.size()));
            CHECK_MESSAGE(folder.read(kData) == pages({page}), "notedata.dat does not hold the page");
            CHECK(app.close() == 0);
        }
    }

    TEST_CASE("a read-only program folder fails the Save with Permission denied and loses nothing" *
              doctest::skip(!faultMounted("read-only"))) {
        const std::string control = windowsPath(envOr("QP_SAVE_CONTROL")) + "\\";
        ProgramFolder folder;
        const std::string previous = pages({"kept"});
        folder.write(kData, previous);
        App app(folder);
        HWND area = app.control(id::kTextArea);
        setText(area, "changed");

        // The script remounts the folder read-only once the program runs from it.
        touch(control + "make-read-only");
        waitUntil([&] { return fileThere(control + "read-only") || fileThere(control + "failed"); }, 30000);
        REQUIRE_MESSAGE(fileThere(control + "read-only"), "the script did not make the folder read-only");
        const HANDLE probe = CreateFileA(folder.pathOf("probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        REQUIRE_MESSAGE(probe == INVALID_HANDLE_VALUE, "the folder still takes new files");
        const FolderSnapshot before = folder.snapshot();

        checkSaveFails(app, folder, before, "Permission denied");
        acknowledgeRecoveryNotWritten(app, "Permission denied");
        CHECK(getText(area) == "changed");

        app.requestClose();
        MessageBoxInfo question = nextBox(app);
        CHECK(question.text == kCloseQuestion);
        app.answer(question, IDNO);
        CHECK(app.waitExit() == 0);
        CHECK(folder.snapshot() == before);
    }

} // TEST_SUITE
