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
    std::string out = kMark;
    for (const auto& t : texts) {
        out += '"';
        for (const char c : t)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += "\"\r\n";
    }
    return out;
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
        // code page and in UTF-8. What is pasted beyond them is refused.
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
        HWND area = app.control(id::kTextArea);
        CHECK(waitUntil([&] { return SendMessageW(area, WM_GETTEXTLENGTH, 0, 0) == 64000; }));
        CHECK(getUnicodeText(area) == full);
        CHECK(save(app).find(countOf(64000)) != std::string::npos);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a byte that maps to no character stays in the text area and goes back into the file unchanged") {
        // 0xFF is no UTF-8; page 2's "|" keeps the file in the Unicode form.
        const std::string file = unicodeForm({"a\xFF"
                                              "b",
                                              "|x"});
        ProgramFolder folder;
        folder.write("notedata.dat", file);
        App app(folder);
        // The text area holds it as the lone surrogate U+DCFF, between the letters.
        checkShownUnicode(app, "a\xED\xB3\xBF"
                               "b");
        app.focus(app.control(id::kTextArea));
        key(VK_END, {VK_CONTROL});
        typeUnicode("c");
        checkShownUnicode(app, "a\xED\xB3\xBF"
                               "bc");
        save(app);
        CHECK(folder.read("notedata.dat") == unicodeForm({"a\xFF"
                                                          "bc",
                                                          "|x"}));
        // Such a start did not read the file exactly: the first Save kept it as it was.
        std::vector<std::string> unread;
        for (const std::string& name : folder.list())
            if (name.rfind("Unread_", 0) == 0) unread.push_back(name);
        REQUIRE(unread.size() == 1);
        CHECK(folder.read(unread[0]) == file);
        CHECK(app.close() == 0);
    }
}
