// End-to-end cases of text in any language, run under each locale the suite is registered for
// (tests/e2e/text/text_suite.cmake): files in the system's code page load, show, take typing and
// save byte for byte; text outside it, and the |, are kept in the Unicode form.
#include "Checks.h"
#include "Driver.h"
#include "Utf16.h"
#include "text/CodePageSamples.h"

#include <doctest/doctest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";

const CodePageSample& sampleOfSystem() {
    const CodePageSample* sample = sampleOf(GetACP());
    REQUIRE_MESSAGE(sample, "no sample for code page " << GetACP());
    return *sample;
}

std::string twenty(std::vector<std::string> texts) {
    texts.resize(20);
    return records(texts);
}

// Twenty records in the Unicode form: the mark, each text quoted with its quotes doubled.
std::string unicodeForm(std::vector<std::string> texts) {
    texts.resize(20);
    return unicodeRecords(texts);
}

void checkShownUnicode(const App& app, const std::string& text) {
    HWND area = app.control(id::kTextArea);
    waitUntil([&] { return getUnicodeText(area) == text; });
    CHECK(getUnicodeText(area) == text);
}

// Saves with the Save button and returns the notice's text.
std::string save(App& app) {
    app.click(id::kSave);
    const MessageBoxInfo box = app.waitMessageBox(kAppCaption);
    app.answer(box, IDOK);
    return box.text;
}

// Keeps a saved data file and the pages it should hold (UTF-8, separated by 0x1E) in the
// artefacts folder, where csv_check.py reads the file with Python's csv module after the suites.
void keepForCsv(const std::string& form, const std::string& file, std::vector<std::string> pages) {
    pages.resize(20);
    const std::string stem = artifactsFolder() + "csv-" + std::to_string(GetACP()) + "-" + form;
    std::string joined;
    for (std::size_t i = 0; i < pages.size(); ++i)
        joined += (i ? "\x1E" : "") + pages[i];
    for (const auto& output : {std::pair{stem + ".dat", file}, std::pair{stem + ".txt", joined}}) {
        const std::string& name = output.first;
        const std::string& bytes = output.second;
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        REQUIRE_MESSAGE(out.good(), "cannot write " << name);
    }
}

std::string countOf(std::size_t characters) {
    return "This page has  " + std::to_string(characters) + " characters.";
}

// The next notice of the program, its text read as the box holds it, answered with OK.
std::string noticeText(App& app) {
    const MessageBoxInfo box = app.waitMessageBox(kAppCaption);
    const std::string text = getUnicodeText(GetDlgItem(box.window, 0xFFFF));
    app.answer(box, IDOK);
    return text;
}

// A page's text as the text area holds a file byte that maps to no character.
std::string kept(unsigned char byte) {
    return qp::utf16ToUtf8(std::u16string{static_cast<char16_t>(0xDC00 + byte)});
}

// Whether the code page of this system has a form of its own for every character of `text`.
bool systemHolds(const std::string& text) {
    const std::u16string wide = qp::utf8ToUtf16(text);
    BOOL usedDefault = FALSE;
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(wide.data()),
                                          static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
    return bytes > 0 && !usedDefault;
}

// Today's form of a text the system's code page holds.
std::string systemBytes(const std::string& text) {
    const std::u16string wide = qp::utf8ToUtf16(text);
    std::string bytes(wide.size() * 2, '\0');
    const int got = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(wide.data()),
                                        static_cast<int>(wide.size()), bytes.data(), static_cast<int>(bytes.size()),
                                        nullptr, nullptr);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// Moves the file's last write a day back.
void writtenADayAgo(const ProgramFolder& folder, const char* name) {
    const HANDLE f = CreateFileA(folder.pathOf(name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= 24ULL * 60 * 60 * 10000000ULL;
    const FILETIME then{t.LowPart, t.HighPart};
    const BOOL set = SetFileTime(f, nullptr, nullptr, &then);
    CloseHandle(f);
    REQUIRE(set);
}

// The history window's rows, and the window once its first row is selected.
constexpr int kHistoryList = 1000;
std::vector<std::string> historyRows(HWND form) {
    HWND list = GetDlgItem(form, kHistoryList);
    std::vector<std::string> rows;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        std::u16string text(
            static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0)) + 1, u'\0');
        const LRESULT got =
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        rows.push_back(qp::utf16ToUtf8(text));
    }
    return rows;
}
HWND openHistory(App& app) {
    // A notice just answered gives the focus back to where it was when it has closed: only then
    // does the text area keep it.
    app.settle(500);
    app.focus(app.control(id::kTextArea));
    key('H', {VK_CONTROL});
    HWND form = app.waitTopWindow(kHistoryClass);
    REQUIRE(waitUntil([&] { return SendMessageW(GetDlgItem(form, kHistoryList), LB_GETCURSEL, 0, 0) == 0; }));
    return form;
}

} // namespace

TEST_SUITE("text") {
    TEST_CASE("a notebook in the code page's letters loads, shows, takes typing and saves byte for byte") {
        const CodePageSample& sample = sampleOfSystem();
        CAPTURE(sample.codePage);
        const std::string bytes = sample.bytes;
        const std::string text = sample.text;
        ProgramFolder folder;
        // Page 2 is the text alone: its second bytes 0x7C must not become double quotes; page 3 holds a
        // real double quote, stored as "|".
        folder.write("notedata.dat", twenty({"first", bytes, "say |hi|"}));
        {
            App app(folder);
            app.click(id::pageButton(2));
            checkMarked(app, 2);
            checkShownUnicode(app, text);
            // Typing on the page is kept: the characters typed are the page's own again.
            app.focus(app.control(id::kTextArea));
            key(VK_END, {VK_CONTROL});
            typeUnicode(" " + text);
            checkShownUnicode(app, text + " " + text);
            const std::u16string typed = qp::utf8ToUtf16(text + " " + text);
            CHECK(save(app).find(countOf(typed.size())) != std::string::npos);
            CHECK(folder.read("notedata.dat") == twenty({"first", bytes + " " + bytes, "say |hi|"}));
            keepForCsv("todays", folder.read("notedata.dat"), {"first", text + " " + text, "say \"hi\""});
            CHECK(app.close() == 0);
        }
        // The next start shows the same and reaches every page.
        App again(folder);
        again.click(id::pageButton(3));
        checkShownUnicode(again, "say \"hi\"");
        again.click(id::pageButton(2));
        checkShownUnicode(again, text + " " + text);
        CHECK(again.close() == 0);
    }

    TEST_CASE("text outside the code page and the | are kept in the Unicode form until no page needs it") {
        const std::string pasted = "Καλημέρα 你好 😀 e\u0301 Łódź café → ✓ | ps aux | grep x \"q\"";
        ProgramFolder folder;
        folder.write("notedata.dat", twenty({"plain"}));
        {
            App app(folder);
            setClipboardUnicode(pasted);
            app.focus(app.control(id::kTextArea));
            key(VK_END, {VK_CONTROL});
            key('V', {VK_CONTROL});
            checkShownUnicode(app, "plain" + pasted);
            CHECK(save(app).find(countOf(qp::utf8ToUtf16("plain" + pasted).size())) != std::string::npos);
            CHECK(folder.read("notedata.dat") == unicodeForm({"plain" + pasted}));
            keepForCsv("unicode", folder.read("notedata.dat"), {"plain" + pasted});
            CHECK(app.close() == 0);
        }
        {
            App app(folder);
            checkShownUnicode(app, "plain" + pasted);
            // Back to text the code page holds: the next save writes today's form again.
            setUnicodeText(app.control(id::kTextArea), "plain \"again\"");
            save(app);
            CHECK(folder.read("notedata.dat") == twenty({"plain |again|"}));
            CHECK(app.close() == 0);
        }
    }

    TEST_CASE("the typing limit and the Save message count characters as the text area does, not bytes") {
        // 800 lines of 78 letters and CR LF: 64000 characters, twice as many bytes in a double-byte
        // code page and in UTF-8. What is pasted beyond them is left out, and the program says so.
        const std::string letter = sampleOfSystem().codePage == 1252 ? "é" : "Ж";
        std::string line;
        for (int i = 0; i < 78; ++i)
            line += letter;
        std::string full;
        for (int i = 0; i < 800; ++i)
            full += line + "\r\n";
        ProgramFolder folder;
        App app(folder);
        setClipboardUnicode(full + letter + letter);
        app.focus(app.control(id::kTextArea));
        key('V', {VK_CONTROL});
        CHECK(noticeText(app) == "A page holds at most 64000 characters: the last 2 pasted characters were left out.");
        HWND area = app.control(id::kTextArea);
        CHECK(waitUntil([&] { return SendMessageW(area, WM_GETTEXTLENGTH, 0, 0) == 64000; }));
        CHECK(getUnicodeText(area) == full);
        CHECK(save(app).find(countOf(64000)) != std::string::npos);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a paste at the limit never splits a pair and says what it left out; a lone half becomes U+FFFD") {
        // 63,991 characters: 799 lines of 78 letters and CR LF, then 71 letters.
        std::string page(78, 'x');
        page += "\r\n";
        std::string base;
        for (int i = 0; i < 799; ++i)
            base += page;
        base += std::string(71, 'x');
        ProgramFolder folder;
        folder.write("notedata.dat", twenty({base}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        REQUIRE(waitUntil([&] { return SendMessageW(area, WM_GETTEXTLENGTH, 0, 0) == 63991; }));
        app.focus(area);
        key(VK_END, {VK_CONTROL});
        std::string twenty;
        for (int i = 0; i < 20; ++i)
            twenty += "😀";
        // Nine units are left: four emoji go in, not four and a half.
        setClipboardUnicode(twenty);
        key('V', {VK_CONTROL});
        CHECK(noticeText(app) == "A page holds at most 64000 characters: the last 32 pasted characters were left out.");
        checkShownUnicode(app, base + "😀😀😀😀");
        // One unit is left, and an emoji takes two.
        app.focus(area);
        key(VK_END, {VK_CONTROL});
        setClipboardUnicode("😀");
        key('V', {VK_CONTROL});
        CHECK(noticeText(app) == "A page holds at most 64000 characters: the last 2 pasted characters were left out.");
        checkShownUnicode(app, base + "😀😀😀😀");

        // Half a pair from another program, U+DC41, and a kept byte's unit, U+DC85, on page 2.
        app.click(id::pageButton(2));
        checkMarked(app, 2);
        app.focus(area);
        setClipboardUnicode("a" + qp::utf16ToUtf8(std::u16string{0xDC41}) + "b" + kept(0x85));
        key('V', {VK_CONTROL});
        CHECK(noticeText(app) == "The pasted text held half of a character (a lone surrogate), which no file can keep: "
                                 "the page shows it as \"\uFFFD\".");
        checkShownUnicode(app, "a\uFFFDb" + kept(0x85));
        // The kept byte has no place in the Unicode form the page now needs: Save says so first.
        app.click(id::kSave);
        CHECK(noticeText(app).rfind("Page 2 held characters that no file can keep as they were", 0) == 0);
        checkShownUnicode(app, "a\uFFFDb\uFFFD");
        app.answer(app.waitMessageBox(kAppCaption), IDOK);
        const std::string saved = folder.read("notedata.dat");
        CHECK(saved == unicodeForm({base + "😀😀😀😀", "a\uFFFDb\uFFFD"}));
        keepForCsv("paste", saved, {base + "😀😀😀😀", "a\uFFFDb\uFFFD"});
        CHECK(app.close() == 0);
    }

    TEST_CASE("history Restore brings back a page in four scripts and an emoji as it was, and Save writes it") {
        const std::string page = "café Журнал 中文 😀";
        ProgramFolder folder;
        App app(folder);
        HWND area = app.control(id::kTextArea);
        app.click(id::pageButton(2));
        checkMarked(app, 2);
        setUnicodeText(area, page);
        save(app);
        // The next Save in a second of its own, so that the backup's name tells its order.
        Sleep(1100);
        setUnicodeText(area, "changed");
        save(app);
        HWND form = openHistory(app);
        const std::vector<std::string> rows = historyRows(form);
        REQUIRE(rows.size() == 2);
        CHECK(rows[1].find("backup   17 characters") != std::string::npos);
        key(VK_DOWN);
        REQUIRE(waitUntil([&] { return SendMessageW(GetDlgItem(form, kHistoryList), LB_GETCURSEL, 0, 0) == 1; }));
        key(VK_RETURN);
        REQUIRE(waitUntil([&] { return !IsWindow(form); }));
        checkShownUnicode(app, page);
        CHECK(save(app).find(countOf(17)) != std::string::npos);
        const std::string saved = folder.read("notedata.dat");
        CHECK(saved == unicodeForm({"", page}));
        keepForCsv("restore", saved, {"", page});
        CHECK(app.close() == 0);
    }

    TEST_CASE("a double quote or letter typed after a kept lead byte never joins it into another character") {
        // Where a second byte can be 0x7C (932, 936, 950), a lead byte at the end of a record maps to
        // nothing and is kept; written before the "|" of a double quote it would read back as the
        // double-byte character of the two.
        const CodePageSample& sample = sampleOfSystem();
        const std::string bytes = sample.bytes;
        const std::size_t bar = bytes.find('|');
        if (sample.bars == 0 || bar == std::string::npos || bar == 0) {
            MESSAGE("no second byte 0x7C in code page " << sample.codePage);
            return;
        }
        const auto lead = static_cast<unsigned char>(bytes[bar - 1]);
        CAPTURE(sample.codePage);
        for (const char* typed : {"\"B", "B"}) {
            CAPTURE(typed);
            const std::string file = twenty({std::string("A") + static_cast<char>(lead)});
            ProgramFolder folder(typed[0] == '"' ? "quote" : "letter");
            folder.write("notedata.dat", file);
            {
                App app(folder);
                checkShownUnicode(app, "A" + kept(lead));
                app.focus(app.control(id::kTextArea));
                key(VK_END, {VK_CONTROL});
                typeUnicode(typed);
                checkShownUnicode(app, "A" + kept(lead) + typed);
                app.click(id::kSave);
                CHECK(noticeText(app).rfind("Page 1 held characters that no file can keep as they were", 0) == 0);
                checkShownUnicode(app, std::string("A\uFFFD") + typed);
                app.answer(app.waitMessageBox(kAppCaption), IDOK);
                const std::string saved = folder.read("notedata.dat");
                CHECK(saved == unicodeForm({std::string("A\uFFFD") + typed}));
                keepForCsv(typed[0] == '"' ? "lead-quote" : "lead-letter", saved, {std::string("A\uFFFD") + typed});
                // The file as it was is kept.
                std::vector<std::string> unread;
                for (const std::string& name : folder.list())
                    if (name.rfind("Unread_", 0) == 0) unread.push_back(name);
                REQUIRE(unread.size() == 1);
                CHECK(folder.read(unread[0]) == file);
                CHECK(app.close() == 0);
            }
            App again(folder);
            checkShownUnicode(again, std::string("A\uFFFD") + typed);
            CHECK(again.close() == 0);
        }
    }

    TEST_CASE("a recovery file and a backup in the Unicode form from another code page are offered and listed") {
        // What a computer whose code page lacks "é" writes; this one may hold it in today's form.
        const std::string typed = "café notes";
        ProgramFolder folder;
        folder.write("notedata.dat", twenty({"notes"}));
        folder.write("Prev_Data_12-01-2026_10-00-00 rnd 1.txt", unicodeForm({"café, an older version"}));
        folder.write("notedata.recovery", unicodeForm({typed}));
        writtenADayAgo(folder, "notedata.dat");
        // The question comes before the main window.
        App app(folder, StartOptions::noWait());
        const MessageBoxInfo question = app.waitMessageBox(kAppCaption);
        CHECK(question.text.rfind("Notes typed after the last Save were found", 0) == 0);
        app.answer(question, IDYES);
        app.waitMainWindow();
        checkShownUnicode(app, typed);
        // Every version is listed; no file is left out.
        HWND form = openHistory(app);
        const std::vector<std::string> rows = historyRows(form);
        REQUIRE(rows.size() == 3);
        CHECK(rows[1] == "last save   the page as saved   5 characters");
        CHECK(rows[2] == "12-01-2026 10:00:00   backup   22 characters");
        key(VK_ESCAPE);
        REQUIRE(waitUntil([&] { return !IsWindow(form); }));
        // The next Save writes the form this computer's code page picks.
        save(app);
        const std::string saved = folder.read("notedata.dat");
        keepForCsv("offered", saved, {typed});
        if (systemHolds(typed)) {
            CHECK(saved == twenty({systemBytes(typed)}));
        } else {
            CHECK(saved == unicodeForm({typed}));
        }
        CHECK(app.close() == 0);
    }

    TEST_CASE("a byte that maps to no character stays in the text area; where the file needs the Unicode form, the "
              "user is told it becomes U+FFFD") {
        // 0xFF is no UTF-8; page 2's "|" keeps the file in the Unicode form.
        const std::string file = unicodeForm({"a\xFF"
                                              "b",
                                              "|x"});
        ProgramFolder folder;
        folder.write("notedata.dat", file);
        App app(folder);
        // The text area holds it as the lone surrogate U+DCFF, between the letters.
        checkShownUnicode(app, "a" + kept(0xFF) + "b");
        app.focus(app.control(id::kTextArea));
        key(VK_END, {VK_CONTROL});
        typeUnicode("c");
        checkShownUnicode(app, "a" + kept(0xFF) + "bc");
        app.click(id::kSave);
        CHECK(noticeText(app) ==
              "Page 1 held characters that no file can keep as they were: half of a character (a lone surrogate), or "
              "a byte read from the file that is no character where the pages need the Unicode form.  They are saved "
              "as \"\uFFFD\", as the page now shows them.");
        checkShownUnicode(app, "a\uFFFDbc");
        app.answer(app.waitMessageBox(kAppCaption), IDOK);
        CHECK(folder.read("notedata.dat") == unicodeForm({"a\uFFFDbc", "|x"}));
        keepForCsv("kept-byte", folder.read("notedata.dat"), {"a\uFFFDbc", "|x"});
        // Such a start did not read the file exactly: the first Save kept it as it was.
        std::vector<std::string> unread;
        for (const std::string& name : folder.list())
            if (name.rfind("Unread_", 0) == 0) unread.push_back(name);
        REQUIRE(unread.size() == 1);
        CHECK(folder.read(unread[0]) == file);
        CHECK(app.close() == 0);
    }
}
