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
constexpr const char* kMark = "\xEF\xBB\xBF";

const CodePageSample& SampleOfSystem() {
    const CodePageSample* sample = SampleOf(GetACP());
    REQUIRE_MESSAGE(sample, "no sample for code page " << GetACP());
    return *sample;
}

std::string Twenty(std::vector<std::string> records) {
    records.resize(20);
    return Records(records);
}

// Twenty records in the Unicode form: the mark, each text quoted with its quotes doubled.
std::string UnicodeForm(std::vector<std::string> texts) {
    texts.resize(20);
    std::string out = kMark;
    for (const auto& t : texts) {
        out += '"';
        for (const char c : t)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += "\"\r\n";
    }
    return out;
}

void CheckShownUnicode(const App& app, const std::string& text) {
    HWND area = app.Control(id::kTextArea);
    WaitUntil([&] { return GetUnicodeText(area) == text; }, 3000);
    CHECK(GetUnicodeText(area) == text);
}

// Saves with the Save button and returns the notice's text.
std::string Save(App& app) {
    app.Click(id::kSave);
    const MessageBoxInfo box = app.WaitMessageBox(kAppCaption);
    app.Answer(box, IDOK);
    return box.text;
}

// Keeps a saved data file and the pages it should hold (UTF-8, separated by 0x1E) in the
// artefacts folder, where csv_check.py reads the file with Python's csv module after the suites.
void KeepForCsv(const std::string& form, const std::string& file, std::vector<std::string> pages) {
    pages.resize(20);
    const std::string stem = ArtifactsFolder() + "csv-" + std::to_string(GetACP()) + "-" + form;
    std::string joined;
    for (std::size_t i = 0; i < pages.size(); ++i)
        joined += (i ? "\x1E" : "") + pages[i];
    for (const auto& [name, bytes] : {std::pair{stem + ".dat", file}, std::pair{stem + ".txt", joined}}) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        REQUIRE_MESSAGE(out.good(), "cannot write " << name);
    }
}

std::string CountOf(std::size_t characters) {
    return "This page has  " + std::to_string(characters) + " characters.";
}

} // namespace

TEST_SUITE("text") {
    TEST_CASE("a notebook in the code page's letters loads, shows, takes typing and saves byte for byte") {
        const CodePageSample& sample = SampleOfSystem();
        CAPTURE(sample.codePage);
        const std::string bytes = sample.bytes;
        const std::string text = sample.text;
        ProgramFolder folder;
        // Page 2 is the text alone: its second bytes 0x7C must not become double quotes; page 3 holds a
        // real double quote, stored as "|".
        folder.Write("notedata.dat", Twenty({"first", bytes, "say |hi|"}));
        {
            App app(folder);
            app.Click(id::PageButton(2));
            CheckMarked(app, 2);
            CheckShownUnicode(app, text);
            // Typing on the page is kept: the characters typed are the page's own again.
            app.Focus(app.Control(id::kTextArea));
            Key(VK_END, {VK_CONTROL});
            TypeUnicode(" " + text);
            CheckShownUnicode(app, text + " " + text);
            const std::u16string typed = qp::utf8ToUtf16(text + " " + text);
            CHECK(Save(app).find(CountOf(typed.size())) != std::string::npos);
            CHECK(folder.Read("notedata.dat") == Twenty({"first", bytes + " " + bytes, "say |hi|"}));
            KeepForCsv("todays", folder.Read("notedata.dat"), {"first", text + " " + text, "say \"hi\""});
            CHECK(app.Close() == 0);
        }
        // The next start shows the same and reaches every page.
        App again(folder);
        again.Click(id::PageButton(3));
        CheckShownUnicode(again, "say \"hi\"");
        again.Click(id::PageButton(2));
        CheckShownUnicode(again, text + " " + text);
        CHECK(again.Close() == 0);
    }

    TEST_CASE("text outside the code page and the | are kept in the Unicode form until no page needs it") {
        const std::string pasted = "Καλημέρα 你好 😀 e\u0301 Łódź café → ✓ | ps aux | grep x \"q\"";
        ProgramFolder folder;
        folder.Write("notedata.dat", Twenty({"plain"}));
        {
            App app(folder);
            SetClipboardUnicode(pasted);
            app.Focus(app.Control(id::kTextArea));
            Key(VK_END, {VK_CONTROL});
            Key('V', {VK_CONTROL});
            CheckShownUnicode(app, "plain" + pasted);
            CHECK(Save(app).find(CountOf(qp::utf8ToUtf16("plain" + pasted).size())) != std::string::npos);
            CHECK(folder.Read("notedata.dat") == UnicodeForm({"plain" + pasted}));
            KeepForCsv("unicode", folder.Read("notedata.dat"), {"plain" + pasted});
            CHECK(app.Close() == 0);
        }
        {
            App app(folder);
            CheckShownUnicode(app, "plain" + pasted);
            // Back to text the code page holds: the next save writes today's form again.
            SetUnicodeText(app.Control(id::kTextArea), "plain \"again\"");
            Save(app);
            CHECK(folder.Read("notedata.dat") == Twenty({"plain |again|"}));
            CHECK(app.Close() == 0);
        }
    }

    TEST_CASE("the typing limit and the Save message count characters as the text area does, not bytes") {
        // 800 lines of 78 letters and CR LF: 64000 characters, twice as many bytes in a double-byte
        // code page and in UTF-8. What is pasted beyond them is refused.
        const std::string letter = SampleOfSystem().codePage == 1252 ? "é" : "Ж";
        std::string line;
        for (int i = 0; i < 78; ++i)
            line += letter;
        std::string full;
        for (int i = 0; i < 800; ++i)
            full += line + "\r\n";
        ProgramFolder folder;
        App app(folder);
        SetClipboardUnicode(full + letter + letter);
        app.Focus(app.Control(id::kTextArea));
        Key('V', {VK_CONTROL});
        HWND area = app.Control(id::kTextArea);
        CHECK(WaitUntil([&] { return SendMessageW(area, WM_GETTEXTLENGTH, 0, 0) == 64000; }));
        CHECK(GetUnicodeText(area) == full);
        CHECK(Save(app).find(CountOf(64000)) != std::string::npos);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a byte that maps to no character stays in the text area and goes back into the file unchanged") {
        // 0xFF is no UTF-8; page 2's "|" keeps the file in the Unicode form.
        const std::string file = UnicodeForm({"a\xFF"
                                              "b",
                                              "|x"});
        ProgramFolder folder;
        folder.Write("notedata.dat", file);
        App app(folder);
        // The text area holds it as the lone surrogate U+DCFF, between the letters.
        CheckShownUnicode(app, "a\xED\xB3\xBF"
                               "b");
        app.Focus(app.Control(id::kTextArea));
        Key(VK_END, {VK_CONTROL});
        TypeUnicode("c");
        CheckShownUnicode(app, "a\xED\xB3\xBF"
                               "bc");
        Save(app);
        CHECK(folder.Read("notedata.dat") == UnicodeForm({"a\xFF"
                                                          "bc",
                                                          "|x"}));
        // Such a start did not read the file exactly: the first Save kept it as it was.
        std::vector<std::string> unread;
        for (const std::string& name : folder.List())
            if (name.rfind("Unread_", 0) == 0) unread.push_back(name);
        REQUIRE(unread.size() == 1);
        CHECK(folder.Read(unread[0]) == file);
        CHECK(app.Close() == 0);
    }
}
