// End-to-end cases of another computer's save arriving while the program runs: the test writes the
// notebook's files as a sync program does (a temporary file renamed over the old one, the sender's
// file time kept; half-written files; files that vanish; conflict copies) and works the real
// program through its windows.
#include "CaseHelpers.h"
#include "Driver.h"
#include "Progress.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

// The notices and questions these cases wait for all carry this caption, so the caption cannot
// tell one box from another: the cases compare the text as well.
constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kData = "notedata.dat";
constexpr const char* kDeleteQuestion = "You are about to delete this entire page!  Delete it?";
// Control id of the list in the history window; historyRows finds the list by it.
constexpr int kHistoryList = 1000;
// Changes on disk are noticed within 2 s; the waits leave room for a loaded machine.
constexpr DWORD kNoticed = 10000;

// Takes the texts by value so that the resize pads a copy: three texts give pages 4 to 20 as
// empty, and a 21st text would be cut off.
std::string pages(std::vector<std::string> texts) {
    texts.resize(20);
    return records(texts);
}

// Each page gets a text that names it, so a text merged into the wrong page shows at once.
std::vector<std::string> basePages() {
    std::vector<std::string> texts;
    for (int page = 1; page <= 20; ++page)
        texts.push_back("page " + std::to_string(page));
    return texts;
}

// Pages count from 1 and the vector from 0: baseWith(3, "x") replaces texts[2]. The page must lie
// in 1 to 20, as the index is not checked.
std::string baseWith(int page, const std::string& text) {
    auto texts = basePages();
    texts[static_cast<std::size_t>(page - 1)] = text;
    return pages(texts);
}

// Declared ahead because syncWrite calls it before its definition.
DWORD renameOver(const std::string& from, const std::string& to);

// Writes `bytes` as a sync program does: into a temporary file, dated a day back as the sender's
// copy was, then renamed over `name` in one step.
void syncWrite(const ProgramFolder& folder, const std::string& name, const std::string& bytes) {
    // The temporary file lies in the notebook's own folder: without MOVEFILE_COPY_ALLOWED,
    // MoveFileExA cannot move a file to another volume.
    const std::string temporary = ".syncthing." + name + ".tmp";
    folder.write(temporary, bytes);
    // The right to write attributes is all SetFileTime needs; the bytes are already in the file.
    HANDLE file = CreateFileA(folder.pathOf(temporary).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // Joins the two 32-bit halves into one 64-bit number, so that the subtraction can borrow from
    // the high half.
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    // A FILETIME counts steps of 100 nanoseconds, 10,000,000 to the second, so a day is
    // 864,000,000,000 of them. The ULL keeps the product in 64 bits; it would overflow an int.
    t.QuadPart -= 24ULL * 3600 * 10000000;
    const FILETIME sender{t.LowPart, t.HighPart};
    // Sets the last-write time alone; the null pointers leave the creation and access times as
    // they are. It is done before the rename, which carries the time along, so the notebook
    // appears under its name with the old date already on it.
    SetFileTime(file, nullptr, nullptr, &sender);
    // The handle shares nothing, so it must be closed before the rename, which would be refused
    // while it is open.
    CloseHandle(file);
    const DWORD error = renameOver(folder.pathOf(temporary), folder.pathOf(name));
    REQUIRE_MESSAGE(error == ERROR_SUCCESS, "renaming over " << name << " failed with error " << error);
}

// Renames `from` over `to` as a sync program does, trying again for a while when the system
// refuses (Access denied): no rename replaces a file that any program has open at that moment,
// whatever it shares, and the folder watch reads the file after each change. The error of the
// last try, or ERROR_SUCCESS.
DWORD renameOver(const std::string& from, const std::string& to) {
    // Up to 200 tries with a pause of 10 ms after each refusal give a reader about two seconds or
    // more to let go of the file.
    DWORD error = ERROR_SUCCESS;
    for (int tries = 0; tries < 200; ++tries) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return ERROR_SUCCESS;
        // Read straight after the failed call, before Sleep or another call can replace the error
        // code.
        error = GetLastError();
        // Any other error goes back at once without a new try. A sharing violation is among these,
        // which lets the case with twenty renames count it.
        if (error != ERROR_ACCESS_DENIED) return error;
        Sleep(10);
    }
    return error;
}

// A sync program that writes the file in place and keeps it open meanwhile, letting readers in.
class InPlaceWriter {
public:
    // Opens a file that must exist and leaves its bytes alone until empty() is called. All three
    // share flags let others open the file meanwhile, but a reader must share writing in turn, or
    // its own open fails against this handle.
    explicit InPlaceWriter(const std::string& path)
        : m_file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        // A failed REQUIRE throws out of the constructor, so the destructor does not run and no
        // invalid handle is closed.
        REQUIRE_MESSAGE(m_file != INVALID_HANDLE_VALUE, "cannot open " << path << ": error " << GetLastError());
    }
    // A copy would close the same handle a second time.
    InPlaceWriter(const InPlaceWriter&) = delete;
    InPlaceWriter& operator=(const InPlaceWriter&) = delete;
    ~InPlaceWriter() { CloseHandle(m_file); }

    // Empties the file, to write it anew.
    void empty() {
        // SetEndOfFile cuts the file at the current position, so the pointer has to go to the
        // start first. SetFilePointer returns the new position, hence 0 for success. The next
        // write then begins at the start of the file.
        REQUIRE(SetFilePointer(m_file, 0, nullptr, FILE_BEGIN) == 0);
        REQUIRE(SetEndOfFile(m_file));
    }
    // Goes on where the last write stopped, so two calls with the two halves of a text put the
    // whole text in the file.
    void write(const std::string& bytes) {
        DWORD written = 0;
        REQUIRE(WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        REQUIRE(written == bytes.size());
        // Pushes the bytes out now, as the handle stays open and closing it cannot do so yet.
        REQUIRE(FlushFileBuffers(m_file));
    }

private:
    HANDLE m_file;
};

// Reads the text as Unicode and asks for the control anew on each call, so waitArea can poll with
// it.
std::string areaText(App& app) {
    return getUnicodeText(app.control(id::kTextArea));
}

// Polls for exactly this text. The default wait suits a change that comes from the disk; callers
// pass kWait where the program answers the test's own input. The message reads the area again, so
// it can show a later text than the last one compared.
void waitArea(App& app, const std::string& text, DWORD timeoutMs = kNoticed) {
    const bool shown = waitUntil([&] { return areaText(app) == text; }, timeoutMs);
    REQUIRE_MESSAGE(shown, "the text area holds \"" << areaText(app) << "\"");
}

// Searching backwards from position 0 can match at the very start and nowhere else, which makes
// rfind a test for the prefix. The cases use an empty result as proof that the program kept no
// file of that kind.
std::vector<std::string> named(const ProgramFolder& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const std::string& name : folder.list())
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    return names;
}

// Types `typed` at the end of the page on screen, as a user does, and waits until it shows.
void typeAtEnd(App& app, const std::string& typed) {
    // Read before the typing, as the text to wait for is built from it. A merge that changed this
    // page meanwhile would make the wait fail.
    const std::string before = areaText(app);
    app.focus(app.control(id::kTextArea));
    // Ctrl+End puts the caret behind the last character, wherever it stood, so the typed text is
    // appended.
    key(VK_END, {VK_CONTROL});
    type(typed);
    waitArea(app, before + typed, kWait);
}

// Checks nothing itself; callers that need the page's text on screen follow with waitArea.
void showPage(App& app, int page) {
    app.sendClick(id::pageButton(page));
}

void save(App& app) {
    app.click(id::kSave);
    // Takes whichever box comes next rather than waiting for the save notice, so a merge notice or
    // an error in its place fails here, with its caption and text logged.
    const MessageBoxInfo box = nextBox(app);
    INFO(box.caption << ": " << box.text);
    REQUIRE(box.text.rfind("Data has been saved!", 0) == 0);
    app.answer(box, IDOK);
}

// The history rows of the page on screen (Ctrl+H), the window closed again.
std::vector<std::string> historyRows(App& app) {
    // Ctrl+H is sent as keyboard input and goes to whatever has the focus, so the main window's
    // text area gets it first.
    app.focus(app.control(id::kTextArea));
    key('H', {VK_CONTROL});
    HWND form = app.waitTopWindow(kHistoryClass);
    HWND list = GetDlgItem(form, kHistoryList);
    // The rows are read once row 0 is selected. A list without a selection answers LB_ERR, which
    // is -1, so the wait does not end on a list that is still without one.
    REQUIRE(waitUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 0; }));
    std::vector<std::string> rows = listRows(list);
    key(VK_ESCAPE);
    // Waits until the window is gone, so that the caller's next keys and clicks do not meet it.
    REQUIRE(waitUntil([&] { return !IsWindow(form); }));
    return rows;
}

// Looks for a part of a row, so callers can leave out what they cannot know beforehand, such as
// the time of a merge.
bool hasRowWith(const std::vector<std::string>& rows, const std::string& part) {
    for (const std::string& row : rows)
        if (row.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_SUITE("outside") {
    TEST_CASE("a page changed only on the other computer shows at once, the caret kept, and nothing is asked") {
        ProgramFolder folder;
        folder.write(kData, baseWith(1, "alpha beta gamma"));
        App app(folder);
        app.settle();
        HWND area = app.control(id::kTextArea);
        // Characters 6 to 10 of "alpha beta gamma" are "beta". The incoming text has "BETA" at the
        // same place and is longer after it, so the same selection stays valid in the new text.
        SendMessageW(area, EM_SETSEL, 6, 10);

        reportStep("the other computer's Save lands");
        const std::string theirs = pages({"alpha BETA gamma delta", "page 2 from the laptop", "page 3"});
        // pages 4..20 the other computer emptied: changed only there, so taken too.
        const ULONGLONG landed = GetTickCount64();
        syncWrite(folder, kData, theirs);
        waitArea(app, "alpha BETA gamma delta");
        MESSAGE("shown " << GetTickCount64() - landed << " ms after the file landed");
        // Setting a control's whole text normally puts the caret at the start, so the selection
        // must have been restored after the merge.
        CHECK(getSelection(area) == Selection{6, 10});
        app.checkNoMessageBox();
        showPage(app, 2);
        waitArea(app, "page 2 from the laptop", kWait);
        // Nothing differs from the disk: the close asks nothing, and the program wrote nothing.
        CHECK(app.close() == 0);
        // Compared byte for byte with what the other computer wrote: a write by the program that
        // changed anything would show here.
        CHECK(folder.read(kData) == theirs);
        CHECK(named(folder, "Prev_Data_").empty());
    }

    TEST_CASE("typing on another page is kept; the Save writes both, and its own write is no outside change") {
        ProgramFolder folder;
        folder.write(kData, pages(basePages()));
        App app(folder);
        showPage(app, 5);
        waitArea(app, "page 5", kWait);
        // Page 5 now holds text that is in no file, while the sync below changes page 2 alone, so
        // the two changes do not collide.
        typeAtEnd(app, " typed here");
        syncWrite(folder, kData, baseWith(2, "page 2 from the laptop"));
        // Saved at once: whether the watch has merged yet or the save finds the file changed, both
        // pages reach the file.
        save(app);
        auto expected = basePages();
        expected[1] = "page 2 from the laptop";
        expected[4] = "page 5 typed here";
        // Comparing the whole file also shows that the other 18 pages came through unchanged.
        CHECK(folder.read(kData) == pages(expected));
        waitArea(app, "page 5 typed here", kWait);
        // The program's own save is not taken for another's: no notice, nothing kept aside.
        app.settle(3000);
        app.checkNoMessageBox();
        CHECK(named(folder, "Other_computer_").empty());
        CHECK(named(folder, "Unread_").empty());
        showPage(app, 2);
        waitArea(app, "page 2 from the laptop", kWait);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a page changed on both computers keeps ours on screen, the other in a file of its own and the history") {
        ProgramFolder folder;
        folder.write(kData, pages(basePages()));
        App app(folder);
        showPage(app, 3);
        waitArea(app, "page 3", kWait);
        // Page 3 is now "page 3 mine" here, "page 3 theirs" in the file to come and "page 3" in
        // the version both started from: a change on both sides.
        typeAtEnd(app, " mine");
        const std::string theirs = baseWith(3, "page 3 theirs");
        syncWrite(folder, kData, theirs);

        const MessageBoxInfo box = app.waitMessageBox(kAppCaption, kNoticed);
        const auto kept = named(folder, "Other_computer_");
        // Must stop the case if it fails, as kept[0] is used from here on.
        REQUIRE(kept.size() == 1);
        CHECK(kept[0].find(" on ") != std::string::npos);
        CHECK(box.text == "Page 3 was changed here and on another computer.  Both versions are kept: yours stays "
                          "in the program, and the other computer's is in \"" +
                              kept[0] + "\" beside the program, listed in the page's history (Ctrl+H).");
        app.answer(box, IDOK);
        // The kept file is the other computer's whole notebook, byte for byte, not just the page
        // in dispute.
        CHECK(folder.read(kept[0]) == theirs);
        CHECK(areaText(app) == "page 3 mine");

        save(app);
        CHECK(folder.read(kData) == baseWith(3, "page 3 mine"));
        const auto rows = historyRows(app);
        // "page 3 theirs" has 13 characters. The part of the row before "another computer" is not
        // compared.
        CHECK(hasRowWith(rows, "another computer   13 characters"));
        // The kept file stays after the save, and after many more.
        CHECK(folder.read(kept[0]) == theirs);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a change that arrives while a question is open is merged when it closes, never under it") {
        ProgramFolder folder;
        folder.write(kData, pages(basePages()));
        App app(folder);
        app.click(id::kDelete);
        const MessageBoxInfo question = app.waitMessageBox(kAppCaption);
        // Makes sure the open box is the delete question before the file changes under it.
        REQUIRE(question.text == kDeleteQuestion);
        syncWrite(folder, kData, baseWith(1, "page 1 from the laptop"));
        // Outlasts the 2 s in which a change is noticed, so the unchanged text below means that
        // the merge was held back, not that the watch had yet to look.
        app.settle(3000);
        CHECK(areaText(app) == "page 1");
        // No leaves page 1 as it was, so the change on disk is the only one to that page and can
        // be merged without a conflict.
        app.answer(question, IDNO);
        waitArea(app, "page 1 from the laptop");
        CHECK(app.close() == 0);
    }

    TEST_CASE("a half-written file is read again once whole; another program's bytes are kept aside with a notice") {
        ProgramFolder folder;
        folder.write(kData, pages(basePages()));
        App app(folder);
        const std::string theirs = baseWith(1, "page 1 from the laptop");

        reportStep("half-written, then whole");
        // Half the bytes stand for a write still under way. For 1.5 s the program must neither
        // report them nor take anything from them.
        folder.write(kData, theirs.substr(0, theirs.size() / 2));
        app.settle(1500);
        app.checkNoMessageBox();
        CHECK(areaText(app) == "page 1");
        folder.write(kData, theirs);
        waitArea(app, "page 1 from the laptop");
        app.checkNoMessageBox();
        // The half-written state must leave nothing behind, not even a copy kept aside.
        CHECK(named(folder, "Unread_").empty());

        reportStep("bytes that are no notebook, and stay");
        const std::string odd = "a note written by another program\r\n";
        folder.write(kData, odd);
        // These bytes stay as they are, so here a notice is due. It has up to kNoticed to come,
        // well beyond the 1.5 s in which the half-written file had to go unreported.
        const MessageBoxInfo box = app.waitMessageBox(kAppCaption, kNoticed);
        const auto unread = named(folder, "Unread_");
        REQUIRE(unread.size() == 1);
        CHECK(box.text == "\"notedata.dat\" was changed outside the program, but it cannot be read exactly, so "
                          "nothing of it was merged.  It was kept as it is under \"" +
                              unread[0] + "\"; your pages stay as they are, and the next Save writes them.");
        app.answer(box, IDOK);
        CHECK(folder.read(unread[0]) == odd);
        // The page still holds the text merged in the step before: the unreadable bytes emptied
        // nothing.
        CHECK(areaText(app) == "page 1 from the laptop");

        reportStep("the file vanishes; the next Save writes it");
        folder.remove(kData);
        // Past the 2 s for noticing a change: a missing file must bring no box and is not taken
        // for a notebook with empty pages.
        app.settle(2500);
        app.checkNoMessageBox();
        save(app);
        // The program's pages are the base with page 1 from the laptop, which is just what
        // `theirs` holds, so the new file must equal it.
        CHECK(folder.read(kData) == theirs);
        CHECK(folder.read(unread[0]) == odd);
        CHECK(app.close() == 0);
    }

    TEST_CASE(
        "the watch reads the notebook while others write, read or rename over it, and takes no file half-written") {
        // Ten full pages make each read of the file take a while.
        std::vector<std::string> texts = basePages();
        // Page 11 is filled with 'a', page 12 with 'b' and so on to 'j' on page 20: 600,000
        // characters in all.
        for (int page = 11; page <= 20; ++page)
            texts[static_cast<std::size_t>(page - 1)] = std::string(60000, static_cast<char>('a' + page - 11));
        ProgramFolder folder;
        folder.write(kData, pages(texts));
        App app(folder);

        reportStep("a sync program writes the file in place and holds it open");
        {
            // Lives to the end of this block, so the program has to read and merge both versions
            // while the file is open for writing.
            InPlaceWriter writer(folder.pathOf(kData));
            texts[0] = "page 1 written in place";
            // Until the next write lands the file has no bytes at all. A read at that moment must
            // not be taken as twenty emptied pages.
            writer.empty();
            writer.write(pages(texts));
            waitArea(app, "page 1 written in place");

            reportStep("half of the next version, held a while, then the rest");
            texts[0] = "page 1, second version";
            const std::string second = pages(texts);
            writer.empty();
            // Half the bytes cannot hold all ten filled pages. Merging them would lose text, so
            // the area must go on showing the first version until the rest is there.
            writer.write(second.substr(0, second.size() / 2));
            app.settle(1500);
            app.checkNoMessageBox();
            CHECK(areaText(app) == "page 1 written in place");
            // The writer's position is still at the end of the first half, so this completes the
            // file without rewriting it.
            writer.write(second.substr(second.size() / 2));
            waitArea(app, "page 1, second version");
        }
        app.checkNoMessageBox();
        CHECK(named(folder, "Unread_").empty());
        CHECK(named(folder, "Other_computer_").empty());

        reportStep("twenty Saves renamed over it, each read by another program while the watch reads it");
        const std::string path = folder.pathOf(kData);
        const std::string temporary = folder.pathOf(".syncthing.notedata.dat.tmp");
        // Counts sharing violations from the renames and from the reads. They are added up instead
        // of ending the case, so the check after the loop can report the total.
        int violations = 0;
        for (int round = 1; round <= 20; ++round) {
            // A new text in each round, so each rename brings the watch something to merge.
            texts[1] = "page 2, round " + std::to_string(round);
            folder.write(".syncthing.notedata.dat.tmp", pages(texts));
            const DWORD renamed = renameOver(temporary, path);
            // A sharing violation passes here because it is counted below; any other error ends
            // the case.
            REQUIRE_MESSAGE((renamed == ERROR_SUCCESS || renamed == ERROR_SHARING_VIOLATION),
                            "renaming over notedata.dat failed with error " << renamed);
            violations += renamed == ERROR_SHARING_VIOLATION;
            // Without the rename there is no new version to read, so the round ends here.
            if (renamed != ERROR_SUCCESS) continue;
            // Opens the file over and over for 300 ms, which makes about 6 s of competing reads
            // over twenty rounds.
            for (const ULONGLONG until = GetTickCount64() + 300; GetTickCount64() < until;) {
                // Fails with a sharing violation when someone holds the file without letting
                // readers in, which is what this case looks for in the watch.
                const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (file == INVALID_HANDLE_VALUE) {
                    // Other errors are not counted; the loop just tries again until the time is
                    // up.
                    violations += GetLastError() == ERROR_SHARING_VIOLATION;
                    continue;
                }
                // A glance (a sync program's look at the start of the file): a short hold, so that the
                // watch's reads fall in between.
                char buffer[4096];
                DWORD got = 0;
                ReadFile(file, buffer, sizeof buffer, &got, nullptr);
                CloseHandle(file);
            }
        }
        CHECK_MESSAGE(violations == 0, violations << " opens or renames met a sharing violation");
        showPage(app, 2);
        // Checks the last round alone: the watch may pass over versions in between, but it must
        // end on the newest one.
        waitArea(app, "page 2, round 20");
        app.checkNoMessageBox();
        CHECK(app.close() == 0);
    }

    TEST_CASE("conflict copies of sync programs are told of at start and when they appear, listed, never touched") {
        ProgramFolder folder;
        folder.write(kData, pages(basePages()));
        // The date and time in the name, 20261218-093015, come back in the history row below as
        // 12-18-2026 09:30:15.
        const std::string syncthing = "notedata.sync-conflict-20261218-093015-ABCDEF7.dat";
        folder.write(syncthing, baseWith(4, "page 4 as the laptop had it"));
        // A notice is due at start, so the case waits for the main window and the box itself.
        App app(folder, StartOptions::noWait());
        app.waitMainWindow();
        MessageBoxInfo box = app.waitMessageBox(kAppCaption, kNoticed);
        CHECK(box.text == "A sync program kept other copies of the notebook: \"" + syncthing +
                              "\" holds other texts of page 4.  Each page's history (Ctrl+H) lists them; the program "
                              "never changes or deletes these files.");
        app.answer(box, IDOK);

        // The second style of name, with spaces, an apostrophe and brackets. It gives a day but no
        // time, and the check of its history row leaves the date out.
        const std::string dropbox = "notedata (Anna's conflicted copy 2026-12-18).dat";
        syncWrite(folder, dropbox, baseWith(6, "page 6 from Anna"));
        box = app.waitMessageBox(kAppCaption, kNoticed);
        CHECK(box.text == "A sync program kept other copies of the notebook: \"" + dropbox +
                              "\" holds other texts of page 6.  Each page's history (Ctrl+H) lists them; the program "
                              "never changes or deletes these files.");
        app.answer(box, IDOK);
        // Taken when both copies are in place and before any page is deleted or saved, to compare
        // with afterwards.
        const FolderSnapshot before = folder.snapshot();

        showPage(app, 4);
        // The copy's text for page 4, "page 4 as the laptop had it", has 27 characters.
        CHECK(hasRowWith(historyRows(app), "12-18-2026 09:30:15   copy from a sync program   27 characters"));
        showPage(app, 6);
        CHECK(hasRowWith(historyRows(app), "copy from a sync program   16 characters"));
        // Page 6 is on screen, a page that one of the copies has a text for. Emptying it and
        // saving must still leave both copies as they were.
        app.click(id::kDelete);
        app.answer(app.waitMessageBox(kAppCaption), IDYES);
        save(app);
        const FolderSnapshot after = folder.snapshot();
        for (const std::string& name : {syncthing, dropbox}) {
            REQUIRE(after.count(name) == 1);
            CHECK(after.at(name) == before.at(name));
        }
        CHECK(app.close() == 0);
    }

    TEST_CASE("labels another computer changed show on the buttons") {
        ProgramFolder folder;
        folder.write(kData, pages(basePages()));
        App app(folder);
        std::vector<std::string> labels;
        for (int page = 1; page <= 20; ++page)
            labels.push_back("Page " + std::to_string(page));
        labels[1] = "Work";
        // This case wrote no label file before; the rename works whether or not one is there to
        // replace.
        syncWrite(folder, "notepages.dat", records(labels));
        const bool shown = waitUntil([&] { return getText(app.control(id::pageButton(2))) == "Work"; }, kNoticed);
        CHECK(shown);
        app.checkNoMessageBox();
        CHECK(app.close() == 0);
    }

    TEST_CASE("another computer's recovery file is never offered or touched; this computer's old one still is") {
        reportStep("another computer's recovery file");
        {
            ProgramFolder folder;
            folder.write(kData, pages(basePages()));
            const std::string theirs = "notedata-LAPTOP.recovery";
            folder.write(theirs, baseWith(2, "typed on the laptop"));
            // Recorded before the program starts, so that anything done to the file at start, on
            // typing, on saving or on closing shows in the comparison at the end.
            const FileState before = folder.snapshot().at(theirs);
            App app(folder);
            app.checkNoMessageBox();
            CHECK(areaText(app) == "page 1");
            typeAtEnd(app, " here");
            // The program's own recovery file has to appear first; otherwise its absence after the
            // save would prove nothing.
            REQUIRE(waitUntil([&] { return folder.exists(recoveryName()); }, 15000));
            save(app);
            CHECK(waitUntil([&] { return !folder.exists(recoveryName()); }));
            CHECK(app.close() == 0);
            CHECK(folder.snapshot().at(theirs) == before);
        }
        reportStep("this computer's recovery file of the name before");
        {
            ProgramFolder folder;
            folder.write(kData, pages(basePages()));
            folder.write("notedata.recovery", baseWith(3, "typed before the upgrade"));
            // The recovery question comes before the main window, so the start must not wait for
            // that window; the case does so after its answer.
            App app(folder, StartOptions::noWait());
            const MessageBoxInfo question = app.waitMessageBox(kAppCaption);
            CHECK(question.text.find("Page 3, last typed") != std::string::npos);
            app.answer(question, IDYES);
            app.waitMainWindow();
            showPage(app, 3);
            waitArea(app, "typed before the upgrade", kWait);
            save(app);
            CHECK(folder.read(kData) == baseWith(3, "typed before the upgrade"));
            // The old file may go only after its text is in the notebook, which the line above has
            // checked.
            CHECK(waitUntil([&] { return !folder.exists("notedata.recovery"); }));
            CHECK(app.close() == 0);
        }
    }
}
