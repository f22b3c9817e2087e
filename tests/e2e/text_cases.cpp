// End-to-end cases of text in any language, run under each locale the suite is registered for
// (tests/e2e/text/text_suite.cmake): files in the system's code page load, show, take typing and
// save byte for byte; text outside it, and the |, are kept in the Unicode form.
#include "Checks.h"
#include "Driver.h"
#include "Utf16.h"
#include "text/CodePageSamples.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kMark = "\xEF\xBB\xBF";

const CodePageSample& SampleOfSystem() {
    for (const auto& s : kCodePageSamples)
        if (s.codePage == GetACP()) return s;
    FAIL("no sample for code page " << GetACP());
    return kCodePageSamples[0];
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
}
