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
std::string SavedNotice(std::size_t length) {
    return std::string("Data has been saved!  This page has ") + " " + std::to_string(length) + " characters." +
           "\r\n\r\n" +
           "Remember, if you ever accidently delete something and click Save, you can easily recover by going to the "
           "folder where the program is.  Open any of the last 50 saved data files." +
           " Then, copy your missing data from a previous save and paste it back into the program.";
}

// The bytes of a note data file whose first pages hold `texts` and whose other pages are empty.
std::string Pages(std::vector<std::string> texts) {
    texts.resize(20);
    return Records(texts);
}

// What the name of a backup tells: its date and time as YYYYMMDDhhmmss, and the number after "rnd".
struct BackupName {
    std::uint64_t time = 0;
    unsigned long number = 0;
};

// Reads a name of the form the program writes, "Prev_Data_MM-DD-YYYY_HH-MM-SS rnd N.txt"; nothing for
// any other name.
std::optional<BackupName> ParseBackup(const std::string& name) {
    static const std::regex form(R"(Prev_Data_(\d\d)-(\d\d)-(\d{4})_(\d\d)-(\d\d)-(\d\d) rnd (0|[1-9]\d*)\.txt)");
    std::smatch m;
    if (!std::regex_match(name, m, form)) return std::nullopt;
    auto part = [&](int i) { return std::stoull(m[i].str()); };
    BackupName b;
    b.time = ((((part(3) * 100 + part(1)) * 100 + part(2)) * 100 + part(4)) * 100 + part(5)) * 100 + part(6);
    b.number = std::stoul(m[7].str());
    return b;
}

std::uint64_t TimeKey(const SYSTEMTIME& t) {
    std::uint64_t key = t.wYear;
    for (WORD part : {t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond})
        key = key * 100 + part;
    return key;
}

SYSTEMTIME LocalNow() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return t;
}

SYSTEMTIME AddSeconds(SYSTEMTIME t, int seconds) {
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
std::string NameOfBackup(int month, int day, int year, int hour, int minute, int second, int number,
                         const char* prefix = "Prev_Data_") {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%02d-%02d-%04d_%02d-%02d-%02d rnd %d.txt", prefix, month, day, year, hour,
                  minute, second, number);
    return buffer;
}

std::string NameOfBackup(const SYSTEMTIME& t, int number) {
    return NameOfBackup(t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute, t.wSecond, number);
}

// Clicks Save, CHECKs that the notice (not an error) came, acknowledges it and returns it.
MessageBoxInfo SaveWithButton(App& app) {
    app.Click(id::kSave);
    MessageBoxInfo box = NextBox(app);
    CHECK(box.caption == kAppCaption);
    CHECK(box.buttonIds == std::vector<int>{IDOK});
    app.Answer(box, IDOK);
    return box;
}

// Files of the folder that are not among `known`.
std::vector<std::string> NewFiles(const ProgramFolder& folder, const std::set<std::string>& known) {
    std::vector<std::string> added;
    for (const std::string& name : folder.List()) {
        if (!known.count(name)) added.push_back(name);
    }
    return added;
}

// Waits for the one notice that the recovery file of the changed pages cannot be written (a
// change starts its write about 2 s later) and acknowledges it.
void AcknowledgeRecoveryNotWritten(App& app, const char* reason) {
    MessageBoxInfo notice = NextBox(app, 15000);
    CHECK(notice.caption == kErrorCaption);
    CHECK(notice.text == std::string("Error!: The recovery file \"notedata.recovery\" could not be written: ") +
                             reason +
                             ".  Until this is put right, notes you have not saved are lost if the program does "
                             "not close normally.");
    app.Answer(notice, IDOK);
}

// Starts the program in `folder`, puts "after" on page 1, saves with the button and closes; CHECKs
// that notedata.dat holds the new page and that one new backup, of the backup form, holds
// `previous`. `fixture` names the files the case put there besides the data file.
void SaveAfterAndCheckBackup(const ProgramFolder& folder, const std::set<std::string>& fixture,
                             const std::string& previous) {
    App app(folder);
    SetText(app.Control(id::kTextArea), "after");
    CHECK(SaveWithButton(app).text == SavedNotice(5));
    CHECK(app.Close() == 0);
    CHECK(folder.Read(kData) == Pages({"after"}));
    std::set<std::string> known = fixture;
    known.insert({kExe, kData});
    const std::vector<std::string> made = NewFiles(folder, known);
    REQUIRE(made.size() == 1);
    REQUIRE_MESSAGE(ParseBackup(made[0]).has_value(), made[0]);
    CHECK(folder.Read(made[0]) == previous);
}

// Clicks Save, CHECKs that it fails with "Error!: " and `description`, answers the report and
// CHECKs that the folder is exactly as `before`.
void CheckSaveFails(App& app, const ProgramFolder& folder, const FolderSnapshot& before,
                    const std::string& description) {
    app.Click(id::kSave);
    MessageBoxInfo box = NextBox(app);
    CHECK(box.caption == kErrorCaption);
    CHECK(box.text == "Error!: " + description);
    app.Answer(box, IDOK);
    CHECK(folder.Snapshot() == before);
}

} // namespace

TEST_SUITE("save") {

    TEST_CASE("the first save makes no backup and the second backs up the previous file; the notice tells the "
              "length of the page on show") {
        ProgramFolder folder;
        App app(folder);
        HWND area = app.Control(id::kTextArea);

        const std::string first = "He said \"hi\"\r\nand left.";
        SetText(area, first);
        MessageBoxInfo box = SaveWithButton(app);
        CHECK(box.text == SavedNotice(first.size()));
        // The file holds a bar for each double quote; the page keeps its double quotes.
        const std::string firstFile = Pages({"He said |hi|\r\nand left."});
        CHECK(folder.Read(kData) == firstFile);
        CHECK(folder.List() == std::vector<std::string>{kExe, kData});
        CHECK(GetText(area) == first);

        // Page 1 grows; the empty page 2 is on show when Save is clicked.
        SetText(area, first + " More.");
        app.Click(id::PageButton(2));
        CheckShown(app, "");
        const SYSTEMTIME before = LocalNow();
        box = SaveWithButton(app);
        const SYSTEMTIME after = LocalNow();
        CHECK(box.text == SavedNotice(0));
        CHECK(folder.Read(kData) == Pages({"He said |hi|\r\nand left. More."}));

        const std::vector<std::string> backups = NewFiles(folder, {kExe, kData});
        REQUIRE(backups.size() == 1);
        const std::optional<BackupName> name = ParseBackup(backups[0]);
        REQUIRE_MESSAGE(name.has_value(), backups[0]);
        CHECK(name->time >= TimeKey(before));
        CHECK(name->time <= TimeKey(after));
        CHECK(name->number <= 99);
        CHECK(folder.Read(backups[0]) == firstFile);

        app.Click(id::PageButton(1));
        CheckShown(app, first + " More.");
        // Everything is saved: closing asks nothing.
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a save keeps the 50 newest backups by the date in their names and no other file is touched") {
        // Backup names of `count` saves, oldest first, one day apart from `month`/1/`year` on.
        auto series = [](int count, int month, int year, const char* prefix = "Prev_Data_") {
            std::vector<std::string> names;
            for (int i = 0; i < count; ++i)
                names.push_back(NameOfBackup(month + i / 28, 1 + i % 28, year, 9 + i % 12, i % 60, 7, i % 100, prefix));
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
                    names.push_back(NameOfBackup(months[k][0], d, months[k][1], 12, 0, d, d));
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
             {NameOfBackup(1, 1, 2020, 0, 0, 0, 1)},
             {"Prev_data_notes.txt", "PREV_DATA_my copy.txt", "Prev_Data_03-01-2025_09-00-07 rnd 0.txt.old"}},
        };

        for (const Case& c : cases) {
            CAPTURE(c.tag);
            ProgramFolder folder(c.tag);
            const std::string previous = Pages({"before"});
            folder.Write(kData, previous);
            std::set<std::string> fixture;
            for (const auto* group : {&c.backups, &c.hidden, &c.others}) {
                for (const std::string& name : *group) {
                    folder.Write(name, "kept: " + name);
                    fixture.insert(name);
                }
            }
            for (const std::string& name : c.hidden) {
                REQUIRE(SetFileAttributesA(folder.PathOf(name).c_str(), FILE_ATTRIBUTE_HIDDEN));
                REQUIRE((GetFileAttributesA(folder.PathOf(name).c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0);
            }

            // The new backup holds the previous file; with it, the 49 newest of the others remain.
            SaveAfterAndCheckBackup(folder, fixture, previous);

            const auto keep = static_cast<std::ptrdiff_t>(std::min<std::size_t>(49, c.backups.size()));
            std::set<std::string> expected(c.backups.end() - keep, c.backups.end());
            expected.insert(c.hidden.begin(), c.hidden.end());
            expected.insert(c.others.begin(), c.others.end());
            std::set<std::string> remaining;
            for (const std::string& name : folder.List()) {
                if (fixture.count(name)) remaining.insert(name);
            }
            CHECK(remaining == expected);
            for (const std::string& name : remaining) {
                CAPTURE(name);
                CHECK(folder.Read(name) == "kept: " + name);
            }
        }
    }

    TEST_CASE("a save never writes over an existing backup, even when every number of its second is taken") {
        ProgramFolder folder;
        const std::string previous = Pages({"before"});
        folder.Write(kData, previous);
        App app(folder);
        SetText(app.Control(id::kTextArea), "after");

        // Every name a save could pick in the next seconds is taken.
        constexpr int kSeconds = 12;
        const SYSTEMTIME start = LocalNow();
        std::set<std::string> taken{kExe, kData};
        for (int s = 0; s < kSeconds; ++s) {
            for (int n = 0; n < 100; ++n) {
                const std::string name = NameOfBackup(AddSeconds(start, s), n);
                folder.Write(name, "taken: " + name);
                taken.insert(name);
            }
        }
        SaveWithButton(app);
        const SYSTEMTIME end = LocalNow();
        REQUIRE_MESSAGE(TimeKey(end) < TimeKey(AddSeconds(start, kSeconds)),
                        "the save ran after the seconds prepared for it; the case proves nothing");
        CHECK(folder.Read(kData) == Pages({"after"}));

        const std::vector<std::string> made = NewFiles(folder, taken);
        REQUIRE(made.size() == 1);
        const std::optional<BackupName> name = ParseBackup(made[0]);
        REQUIRE_MESSAGE(name.has_value(), made[0]);
        CHECK(name->time >= TimeKey(start));
        CHECK(name->time <= TimeKey(end));
        CHECK(folder.Read(made[0]) == previous);
        // The retention kept the 50 newest of the backups dated up to the save's second; those dated
        // after it are neither counted nor deleted. Each one that is left holds what it held.
        std::size_t counted = 0;
        std::size_t ahead = 0;
        for (const std::string& n : folder.List()) {
            const std::optional<BackupName> backup = ParseBackup(n);
            if (!backup) continue;
            ++(backup->time <= name->time ? counted : ahead);
            if (n == made[0]) continue;
            CAPTURE(n);
            CHECK(folder.Read(n) == "taken: " + n);
        }
        std::size_t takenAhead = 0;
        for (const std::string& n : taken) {
            const std::optional<BackupName> backup = ParseBackup(n);
            takenAhead += backup && backup->time > name->time;
        }
        CHECK(counted == 50);
        CHECK(ahead == takenAhead);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a Save while another program holds notedata.dat fails with Permission denied and loses nothing; "
              "the pages still count as unsaved") {
        ProgramFolder folder;
        const std::string previous = Pages({"old page"});
        folder.Write(kData, previous);
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        SetText(area, "new page");
        const FolderSnapshot before = folder.Snapshot();
        {
            HeldFile held = folder.Hold(kData);
            app.Click(id::kSave);
            MessageBoxInfo box = NextBox(app);
            CHECK(box.caption == kErrorCaption);
            CHECK(box.text == "Error!: Permission denied");
            CHECK(box.buttonIds == std::vector<int>{IDOK});
            app.Answer(box, IDOK);
        }
        CHECK(folder.Snapshot() == before);
        CHECK(GetText(area) == "new page");

        // The failed save did not count: the close asks, and Yes saves now that the file is free.
        app.RequestClose();
        MessageBoxInfo question = NextBox(app);
        CHECK(question.text == kCloseQuestion);
        app.Answer(question, IDYES);
        MessageBoxInfo notice = NextBox(app);
        CHECK(notice.text == "Data has been saved!");
        app.Answer(notice, IDOK);
        CHECK(app.WaitExit() == 0);
        CHECK(folder.Read(kData) == Pages({"new page"}));
        const std::vector<std::string> backups = NewFiles(folder, {kExe, kData});
        REQUIRE(backups.size() == 1);
        CHECK(folder.Read(backups[0]) == previous);
    }

    TEST_CASE("the first Save after a start-up that did not read notedata.dat exactly keeps the file as it was "
              "under an Unread_ name; a byte-order mark no longer shifts the pages") {
        std::vector<std::string> twenty;
        for (int page = 1; page <= 20; ++page)
            twenty.push_back("page " + std::to_string(page) + " has real notes\r\nand a second line");
        const std::string real = Records(twenty);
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
            {"utf8-bom", "\xEF\xBB\xBF" + real, false, twenty[0], twenty[1]},
            {"nul", Records(withNul), false, "first", "ab"},
            {"extra-record", Records(extra), false, twenty[0], twenty[1]},
        };
        static const std::regex unreadForm(R"(Unread_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d\.txt)");
        for (const Case& c : cases) {
            CAPTURE(c.tag);
            ProgramFolder folder(c.tag);
            folder.Write(kData, c.file);
            std::optional<HeldFile> held;
            if (c.heldAtStart) held.emplace(folder.Hold(kData));
            App app(folder, StartOptions::NoWait());
            if (c.heldAtStart) {
                MessageBoxInfo box = app.WaitMessageBox(kErrorCaption);
                CHECK(box.text == "Error!: Permission denied");
                app.Answer(box, IDOK);
            }
            app.WaitMainWindow();
            held.reset();
            // The marks tell when a click has been handled (an empty page shows at once), and the
            // first one comes after page 1 was put into the text area at start.
            app.Click(id::PageButton(2));
            CheckMarked(app, 2);
            CheckShown(app, c.page2);
            app.Click(id::PageButton(1));
            CheckMarked(app, 1);
            CheckShown(app, c.page1);
            SetText(app.Control(id::kTextArea), "typed after the start");
            SaveWithButton(app);

            std::vector<std::string> unread;
            std::vector<std::string> backups;
            for (const std::string& name : folder.List()) {
                if (std::regex_match(name, unreadForm)) unread.push_back(name);
                if (ParseBackup(name)) backups.push_back(name);
            }
            REQUIRE(unread.size() == 1);
            CHECK(folder.Read(unread[0]) == c.file);
            REQUIRE(backups.size() == 1);
            CHECK(folder.Read(backups[0]) == c.file);
            CHECK(folder.Read(kData).rfind(Records({"typed after the start"}), 0) == 0);

            // Only the first Save keeps a copy; the next one is an ordinary save.
            SetText(app.Control(id::kTextArea), "typed again");
            SaveWithButton(app);
            CHECK(app.Close() == 0);
            std::size_t unreadAfter = 0;
            for (const std::string& name : folder.List())
                unreadAfter += std::regex_match(name, unreadForm);
            CHECK(unreadAfter == 1);
            CHECK(folder.Read(unread[0]) == c.file);
        }

        // A notebook read exactly is saved without a copy.
        ProgramFolder folder("exact");
        folder.Write(kData, real);
        App app(folder);
        SetText(app.Control(id::kTextArea), "changed");
        SaveWithButton(app);
        CHECK(app.Close() == 0);
        for (const std::string& name : folder.List())
            CHECK_FALSE(std::regex_match(name, unreadForm));
    }

    TEST_CASE("failed Saves on a read-only notedata.dat leave the 50 backups exactly as they were") {
        ProgramFolder folder;
        const std::string previous = Pages({"kept"});
        folder.Write(kData, previous);
        for (int i = 0; i < 50; ++i) {
            const std::string name = NameOfBackup(1 + i % 12, 1 + i / 12, 2024, 10, 0, 0, i);
            folder.Write(name, "backup " + name);
        }
        REQUIRE(SetFileAttributesA(folder.PathOf(kData).c_str(), FILE_ATTRIBUTE_READONLY));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        SetText(area, "changed");
        const FolderSnapshot before = folder.Snapshot();
        // Each failed click used to delete the oldest backup and add another copy of the same file.
        for (int click = 1; click <= 5; ++click) {
            CAPTURE(click);
            CheckSaveFails(app, folder, before, "Permission denied");
        }
        CHECK(GetText(area) == "changed");

        // Once the file may be written again, the same pages are saved and one old backup goes.
        REQUIRE(SetFileAttributesA(folder.PathOf(kData).c_str(), FILE_ATTRIBUTE_NORMAL));
        CHECK(SaveWithButton(app).text == SavedNotice(7));
        CHECK(app.Close() == 0);
        CHECK(folder.Read(kData) == Pages({"changed"}));
        std::size_t backups = 0;
        for (const std::string& name : folder.List())
            backups += ParseBackup(name).has_value();
        CHECK(backups == 50);
        CHECK_FALSE(folder.Exists(NameOfBackup(1, 1, 2024, 10, 0, 0, 0)));
    }

    TEST_CASE("backups dated in the future or on no real date neither count nor go: 50 of them and 2 real ones "
              "keep all 52 after a Save") {
        ProgramFolder folder;
        const std::string previous = Pages({"before"});
        folder.Write(kData, previous);
        const SYSTEMTIME now = LocalNow();
        std::set<std::string> fixture;
        auto put = [&](const std::string& name) {
            folder.Write(name, "kept: " + name);
            fixture.insert(name);
        };
        // Two days ahead of the clock and beyond; then dates no calendar has.
        for (int i = 0; i < 46; ++i)
            put(NameOfBackup(AddSeconds(now, (2 + i) * 86400), i));
        put(NameOfBackup(2, 31, 2024, 10, 0, 0, 1));
        put(NameOfBackup(2, 29, 2023, 10, 0, 0, 2));
        put(NameOfBackup(4, 31, 2024, 10, 0, 0, 3));
        put(NameOfBackup(2, 30, 2020, 10, 0, 0, 4));
        put(NameOfBackup(AddSeconds(now, -2 * 86400), 5));
        put(NameOfBackup(AddSeconds(now, -86400), 6));

        SaveAfterAndCheckBackup(folder, fixture, previous);
        for (const std::string& name : fixture) {
            CAPTURE(name);
            REQUIRE(folder.Exists(name));
            CHECK(folder.Read(name) == "kept: " + name);
        }
    }

    TEST_CASE("a clock set back two hours wears no backup away: 50 backups named up to two hours ahead and three "
              "Saves keep all 53") {
        ProgramFolder folder;
        folder.Write(kData, Pages({"before"}));
        const SYSTEMTIME now = LocalNow();
        std::set<std::string> ahead;
        // From an hour to two hours after the clock, as after a change of time zone.
        for (int i = 0; i < 50; ++i) {
            const std::string name = NameOfBackup(AddSeconds(now, 3600 + i * 72), i);
            folder.Write(name, "ahead: " + name);
            ahead.insert(name);
        }
        App app(folder);
        std::vector<std::string> saves;
        for (int save = 1; save <= 3; ++save) {
            SetText(app.Control(id::kTextArea), "save " + std::to_string(save));
            std::set<std::string> known = ahead;
            known.insert({kExe, kData});
            known.insert(saves.begin(), saves.end());
            SaveWithButton(app);
            const std::vector<std::string> made = NewFiles(folder, known);
            REQUIRE(made.size() == 1);
            CHECK(folder.Read(made[0]) ==
                  (save == 1 ? Pages({"before"}) : Pages({"save " + std::to_string(save - 1)})));
            saves.push_back(made[0]);
        }
        CHECK(app.Close() == 0);
        for (const std::string& name : ahead) {
            CAPTURE(name);
            REQUIRE(folder.Exists(name));
            CHECK(folder.Read(name) == "ahead: " + name);
        }
        for (const std::string& name : saves)
            CHECK(folder.Exists(name));
        CHECK(folder.List().size() == 2 + 50 + 3);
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
            std::vector<std::string> pages = {"alpha", "bravo", "charlie"};
            const std::string previous = Pages(pages);
            folder.Write(kData, previous);
            App app(folder);
            HWND area = app.Control(id::kTextArea);

            if (c.edit != Edit::None) {
                app.Click(id::PageButton(c.page));
                CheckShown(app, pages[static_cast<std::size_t>(c.page - 1)]);
                app.Focus(area);
                if (c.edit == Edit::Overtype) {
                    Key(VK_HOME, {VK_CONTROL});
                    Key(VK_RIGHT, {VK_SHIFT});
                    Type("X");
                } else {
                    Key(VK_END, {VK_CONTROL});
                    Type(" and more");
                }
                CheckShown(app, c.edited);
                pages[static_cast<std::size_t>(c.page - 1)] = c.edited;
                app.Click(id::PageButton(1));
                CheckShown(app, pages[0]);
            }
            const FolderSnapshot before = folder.Snapshot();
            app.RequestClose();
            if (!c.asks) {
                CHECK(app.WaitExit() == 0);
                CHECK(folder.Snapshot() == before);
                continue;
            }
            MessageBoxInfo question = NextBox(app);
            CHECK(question.caption == kAppCaption);
            CHECK(question.text == kCloseQuestion);
            CHECK(question.buttonIds == std::vector<int>{IDYES, IDNO});
            app.Answer(question, c.answer);
            if (c.answer == IDNO) {
                CHECK(app.WaitExit() == 0);
                CHECK(folder.Snapshot() == before);
                continue;
            }
            MessageBoxInfo notice = NextBox(app);
            CHECK(notice.caption == kAppCaption);
            CHECK(notice.text == "Data has been saved!");
            CHECK(notice.buttonIds == std::vector<int>{IDOK});
            app.Answer(notice, IDOK);
            CHECK(app.WaitExit() == 0);
            CHECK(folder.Read(kData) == Pages(pages));
            const std::vector<std::string> backups = NewFiles(folder, {kExe, kData});
            REQUIRE(backups.size() == 1);
            CHECK(folder.Read(backups[0]) == previous);
        }
    }

    TEST_CASE("when the save at close fails the window stays open with the text, and the next close asks again") {
        ProgramFolder folder;
        const std::string previous = Pages({"alpha"});
        folder.Write(kData, previous);
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        app.Focus(area);
        Key(VK_END, {VK_CONTROL});
        Type(" plus");
        CheckShown(app, "alpha plus");
        const FolderSnapshot before = folder.Snapshot();
        {
            HeldFile held = folder.Hold(kData);
            app.RequestClose();
            MessageBoxInfo question = NextBox(app);
            REQUIRE(question.text == kCloseQuestion);
            app.Answer(question, IDYES);
            MessageBoxInfo error = NextBox(app);
            CHECK(error.caption == kErrorCaption);
            CHECK(error.text == "Error!: Permission denied");
            app.Answer(error, IDOK);
            app.Settle(300);
            REQUIRE(app.Running());
            CHECK(IsWindowVisible(app.Main()));
            app.CheckNoMessageBox();
            CHECK(GetText(area) == "alpha plus");
        }
        CHECK(folder.Snapshot() == before);

        app.RequestClose();
        MessageBoxInfo again = NextBox(app);
        CHECK(again.text == kCloseQuestion);
        app.Answer(again, IDNO);
        CHECK(app.WaitExit() == 0);
        CHECK(folder.Snapshot() == before);
    }

    TEST_CASE("a save killed at any moment leaves notedata.dat whole: the old version or the new one") {
        // Twenty pages of about 64000 characters, so that a save takes long enough to be cut.
        // The two versions differ in page 1, whose lengths differ too, so that every later page
        // lies at another place in the file.
        std::vector<std::string> pages;
        for (int page = 1; page <= 20; ++page)
            pages.push_back(PageOf(page, 'p', static_cast<std::size_t>(64000 - page)));
        const std::string pageA = PageOf(1, 'A', 64000);
        const std::string pageB = PageOf(1, 'B', 63000);
        pages[0] = pageA;
        const std::string fileA = Records(pages);
        pages[0] = pageB;
        const std::string fileB = Records(pages);

        ProgramFolder folder;
        folder.Write(kData, fileA);
        const std::string seedText = EnvOr("QP_SAVE_KILL_SEED");
        const unsigned seed = seedText.empty() ? GetTickCount() : static_cast<unsigned>(std::stoul(seedText));
        MESSAGE("kill delays drawn with QP_SAVE_KILL_SEED=" << seed);
        std::mt19937 random(seed);

        // Saves left to finish: the time until the new file is in place sets the range of the delays.
        auto sizeOnDisk = [&] {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            GetFileAttributesExA(folder.PathOf(kData).c_str(), GetFileExInfoStandard, &data);
            return data.nFileSizeLow;
        };
        KillTally tally{fileA, fileB};
        std::vector<ULONGLONG> lengths;
        for (int i = 0; i < 3; ++i) {
            App app(folder);
            SetText(app.Control(id::kTextArea), tally.onDiskIsB ? pageA : pageB);
            const std::size_t newSize = (tally.onDiskIsB ? fileA : fileB).size();
            const ULONGLONG t0 = GetTickCount64();
            app.Click(id::kSave);
            while (sizeOnDisk() != newSize && GetTickCount64() - t0 < 30000)
                Sleep(1);
            lengths.push_back(GetTickCount64() - t0);
            REQUIRE(WaitUntil([&] { return !app.MessageBoxes().empty(); }, 30000));
            app.Kill();
            tally.onDiskIsB = !tally.onDiskIsB;
            REQUIRE(folder.Read(kData) == (tally.onDiskIsB ? fileB : fileA));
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
            for (const std::string& name : folder.List()) {
                if (name == kExe || name == kData) continue;
                if (ParseBackup(name)) {
                    if (!seenBackups.insert(name).second) continue;
                    const std::string bytes = folder.Read(name);
                    if (bytes != fileA && bytes != fileB) ++shortBackups;
                    continue;
                }
                WIN32_FILE_ATTRIBUTE_DATA data{};
                GetFileAttributesExA(folder.PathOf(name).c_str(), GetFileExInfoStandard, &data);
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
            App app(folder);
            SetText(app.Control(id::kTextArea), tally.onDiskIsB ? pageA : pageB);
            const DWORD delay = delays(random);
            app.Click(id::kSave);
            Sleep(delay);
            app.Kill();

            const std::optional<std::string> bytes = folder.TryRead(kData);
            if (!tally.Count(bytes)) {
                FAIL_CHECK("kill " << i + 1 << " after " << delay << " ms left notedata.dat "
                                   << (bytes ? std::to_string(bytes->size()) + " bytes long, neither version"
                                             : std::string("missing")));
                if (bytes)
                    CopyFileA(folder.PathOf(kData).c_str(), (ArtifactsFolder() + "damaged-notedata.dat").c_str(),
                              FALSE);
            }
            lookAround();
            ReportRound("kill", i + 1, kKills);
        }
        int backups = 0;
        for (const std::string& name : folder.List()) {
            if (ParseBackup(name)) ++backups;
        }
        MESSAGE("a save until the new file is in place: "
                << saveMs << " ms; kills: " << tally.Kills() << " after 0.." << maxDelay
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
        SetText(app.Control(id::kTextArea), tally.onDiskIsB ? pageA : pageB);
        CHECK(SaveWithButton(app).text == SavedNotice((tally.onDiskIsB ? pageA : pageB).size()));
        CHECK(app.Close() == 0);
        const bool whole = folder.Read(kData) == (tally.onDiskIsB ? fileA : fileB);
        CHECK(whole);
        backups = 0;
        for (const std::string& name : folder.List()) {
            if (ParseBackup(name)) ++backups;
        }
        CHECK(backups == 50);
    }

    // The two cases below need a fault that tests/save/faults.sh mounts (as root) for the run of
    // the driver it starts; skipped in the ordinary run of the suite.

    TEST_CASE("a full disk fails the Save with Disk full and loses nothing" *
              doctest::skip(!FaultMounted("full-disk"))) {
        struct Room {
            std::string tag;
            LONGLONG bytes;
        };
        // No room at all fails the backup; room for the small backup fails the writing of the pages.
        for (const Room& room : {Room{"none", 0}, Room{"backup-only", 16 * 1024}}) {
            CAPTURE(room.tag);
            ProgramFolder folder(room.tag);
            const std::string previous = Pages({"old"});
            folder.Write(kData, previous);
            App app(folder);
            HWND area = app.Control(id::kTextArea);
            const std::string page = PageOf(1, 'n', 60000);
            SetText(area, page);
            FillDisk(folder, "filler", room.bytes);
            REQUIRE(FreeBytes(folder) < page.size());
            REQUIRE(FreeBytes(folder) >= static_cast<ULONGLONG>(room.bytes));
            const FolderSnapshot before = folder.Snapshot();

            app.Click(id::kSave);
            MessageBoxInfo box = NextBox(app);
            CHECK(box.caption == kErrorCaption);
            CHECK(box.text == "Error!: Disk full");
            app.Answer(box, IDOK);
            // The unsaved page cannot go to the recovery file either.
            AcknowledgeRecoveryNotWritten(app, "Disk full");
            // A backup made before the pages failed is removed again: the old file is still there.
            CHECK(folder.Snapshot() == before);
            CHECK_MESSAGE(GetText(area) == page, "the text area lost the page");

            // With room again the same pages are saved.
            folder.Remove("filler");
            CHECK(SaveWithButton(app).text == SavedNotice(page.size()));
            CHECK_MESSAGE(folder.Read(kData) == Pages({page}), "notedata.dat does not hold the page");
            CHECK(app.Close() == 0);
        }
    }

    TEST_CASE("a read-only program folder fails the Save with Permission denied and loses nothing" *
              doctest::skip(!FaultMounted("read-only"))) {
        const std::string control = WindowsPath(EnvOr("QP_SAVE_CONTROL")) + "\\";
        ProgramFolder folder;
        const std::string previous = Pages({"kept"});
        folder.Write(kData, previous);
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        SetText(area, "changed");

        // The script remounts the folder read-only once the program runs from it.
        Touch(control + "make-read-only");
        WaitUntil([&] { return FileThere(control + "read-only") || FileThere(control + "failed"); }, 30000);
        REQUIRE_MESSAGE(FileThere(control + "read-only"), "the script did not make the folder read-only");
        const HANDLE probe = CreateFileA(folder.PathOf("probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        REQUIRE_MESSAGE(probe == INVALID_HANDLE_VALUE, "the folder still takes new files");
        const FolderSnapshot before = folder.Snapshot();

        CheckSaveFails(app, folder, before, "Permission denied");
        AcknowledgeRecoveryNotWritten(app, "Permission denied");
        CHECK(GetText(area) == "changed");

        app.RequestClose();
        MessageBoxInfo question = NextBox(app);
        CHECK(question.text == kCloseQuestion);
        app.Answer(question, IDNO);
        CHECK(app.WaitExit() == 0);
        CHECK(folder.Snapshot() == before);
    }

} // TEST_SUITE
