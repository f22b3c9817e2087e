// End-to-end cases of the search across pages and Clear Search.
#include "Checks.h"
#include "Driver.h"
#include "Utf16.h"

#include <doctest/doctest.h>

#include <string>
#include <utility>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAlert = "Alert!";
constexpr const char* kAttention = "Attention!";
constexpr const char* kSaveCaption = "Quillmoor Pagewick";

std::string QuestionCaption(int page, const std::string& label) {
    return "Stop here? Match on page " + std::to_string(page) + " (" + label + ") - Info copied to clipboard.";
}
std::string QuestionCaption(int page) {
    return QuestionCaption(page, "Page " + std::to_string(page));
}

bool IsQuestion(const MessageBoxInfo& box) {
    return box.caption.rfind("Stop here?", 0) == 0;
}

// Twenty pages, empty unless given.
std::string Pages(const std::vector<std::pair<int, std::string>>& given) {
    std::vector<std::string> pages(20);
    for (const auto& [page, text] : given)
        pages[static_cast<std::size_t>(page - 1)] = text;
    return Records(pages);
}

MessageBoxInfo Search(App& app, const std::string& key, const std::string& caption) {
    SetText(app.Control(id::kSearchBox), key);
    app.Click(id::kSearch);
    return app.WaitMessageBox(caption);
}

// CHECKs one question: caption, the snippet as text and on the clipboard, Yes and No only, owned by
// the main window and modal to it.
void CheckQuestion(const App& app, const MessageBoxInfo& box, const std::string& caption, const std::string& snippet) {
    CHECK(box.caption == caption);
    CHECK(box.text == snippet);
    CHECK(ClipboardText() == snippet);
    CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});
    CHECK(GetWindow(box.window, GW_OWNER) == app.Main());
    CHECK_FALSE(IsWindowEnabled(app.Main()));
}

// Answers No and expects "Search completed!" next, then answers it.
void ExpectCompleted(App& app, const MessageBoxInfo& lastQuestion) {
    app.Answer(lastQuestion, IDNO);
    MessageBoxInfo done = app.WaitMessageBox(kAttention);
    CHECK(done.text == "Search completed!");
    CHECK(done.buttonIds == std::vector<int>{IDOK});
    app.Answer(done, IDOK);
    app.Settle();
    app.CheckNoMessageBox();
}

// One page in the system's code page where it holds every character (the file the single-byte
// program would have written), else in the Unicode form.
std::string NotebookOf(const std::string& page) {
    const std::u16string wide = qp::utf8ToUtf16(page);
    const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
    const int count = static_cast<int>(wide.size());
    BOOL lost = FALSE;
    std::string bytes(wide.size() * 2, '\0');
    bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, bytes.data(),
                                                              static_cast<int>(bytes.size()), nullptr, &lost)));
    if (!lost) return Pages({{1, bytes}});
    std::string unicode = "\xEF\xBB\xBF\"" + page + "\"\r\n";
    for (int i = 2; i <= 20; ++i)
        unicode += "\"\"\r\n";
    return unicode;
}

} // namespace

TEST_SUITE("search") {

    TEST_CASE("letter case in every script: each match asked in its own letters, Yes selects it by characters") {
        struct Case {
            const char* what;
            std::string page;
            std::string key;
            std::vector<std::size_t> starts; // in UTF-16 units; the last one is answered Yes
            std::size_t length;
        };
        const Case cases[] = {
            {"Cyrillic", "Привет мир. ПРИВЕТ! привет", "пРИВЕТ", {0, 12, 20}, 6},
            {"Greek with the final sigma", "ΤΗΣ ΘΑΛΑΣΣΑΣ της", "της", {0, 13}, 3},
            {"Turkish dotted capital I", "İSTANBUL ve ırmak, IRMAK", "istanbul", {0}, 8},
            {"Turkish dotless small i", "İSTANBUL ve ırmak, IRMAK", "irmak", {12, 19}, 5},
            {"accented Latin", "Café CAFÉ café, Łódź ŁÓDŹ", "CAFÉ", {0, 5, 10}, 4},
            {"Polish", "Café CAFÉ café, Łódź ŁÓDŹ", "łódź", {16, 21}, 4},
            // In code page 932 the second byte of 人 is "l" and that of 伸 is "L"; ポ's is "|".
            {"Japanese", "スポーツ 人 伸 ポ", "人", {5}, 1},
            {"Japanese with a second byte |", "スポーツ 人 伸 ポ", "ポ", {1, 9}, 1},
            {"simplified Chinese", "中国 億 東 中国", "中国", {0, 7}, 2},
            {"traditional Chinese", "四 會 育 院", "會", {2}, 1},
            {"Korean", "한국어 메모 한국어", "한국어", {0, 7}, 3},
            {"beyond the Basic Multilingual Plane", "a😀b 😀B", "😀b", {1, 5}, 3},
        };
        for (const Case& c : cases) {
            CAPTURE(c.what);
            const std::u16string page = qp::utf8ToUtf16(c.page);
            ProgramFolder folder;
            folder.Write("notedata.dat", NotebookOf(c.page));
            App app(folder);
            HWND area = app.Control(id::kTextArea);
            REQUIRE(GetUnicodeText(area) == c.page);
            SetUnicodeText(app.Control(id::kSearchBox), c.key);
            app.Click(id::kSearch);
            for (std::size_t i = 0; i < c.starts.size(); ++i) {
                CAPTURE(i);
                const MessageBoxInfo box = app.WaitMessageBox(QuestionCaption(1));
                const std::string snippet = qp::utf16ToUtf8(page.substr(c.starts[i]));
                CHECK(GetUnicodeText(GetDlgItem(box.window, 0xFFFF)) == snippet);
                CHECK(ClipboardUnicode() == snippet);
                app.Answer(box, i + 1 == c.starts.size() ? IDYES : IDNO);
            }
            app.Settle();
            app.CheckNoMessageBox();
            const DWORD start = static_cast<DWORD>(c.starts.back());
            CHECK(GetSelection(area) == Selection{start, start + static_cast<DWORD>(c.length)});
            CHECK(qp::utf16ToUtf8(qp::utf8ToUtf16(GetUnicodeText(area)).substr(start, c.length)) ==
                  qp::utf16ToUtf8(page.substr(start, c.length)));
            CHECK(app.Close() == 0);
        }
    }

    TEST_CASE("an empty search box only alerts; a search finds text typed but not yet stored") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "stored text"}, {2, "two"}}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        SetText(area, "typed needle");
        SetClipboardText("clipboard before");

        MessageBoxInfo alert = Search(app, "", kAlert);
        CHECK(alert.text == "Please enter some text to search for!");
        CHECK(alert.buttonIds == std::vector<int>{IDOK});
        CHECK(GetWindow(alert.window, GW_OWNER) == app.Main());
        CHECK_FALSE(IsWindowEnabled(app.Main()));
        app.Answer(alert, IDOK);
        app.Settle();
        app.CheckNoMessageBox();
        CHECK(ClipboardText() == "clipboard before");
        CHECK(GetText(area) == "typed needle");
        CheckMarked(app, 1);

        MessageBoxInfo box = Search(app, "NEEDLE", QuestionCaption(1));
        CheckQuestion(app, box, QuestionCaption(1), "needle");
        ExpectCompleted(app, box);
        // Stored by the search: a page switch there and back shows it.
        app.Click(id::PageButton(2));
        CheckShown(app, "two");
        app.Click(id::PageButton(1));
        CheckShown(app, "typed needle");
        app.Kill();
    }

    TEST_CASE("overlapping matches are offered one by one; No to all ends with Search completed!") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "first"}, {3, "aaaa"}, {4, "CAF\xC9 or caf\xE9"}}));
        App app(folder);

        MessageBoxInfo box = Search(app, "aA", QuestionCaption(3));
        for (const std::string snippet : {"aaaa", "aaa", "aa"}) {
            CAPTURE(snippet);
            box = app.WaitMessageBox(QuestionCaption(3));
            CheckQuestion(app, box, QuestionCaption(3), snippet);
            if (snippet != "aa") app.Answer(box, IDNO);
        }
        ExpectCompleted(app, box);
        CheckShown(app, "first");
        CheckMarked(app, 1);

        // The platform's capitals of the code page: small e acute finds its capital too.
        box = Search(app, "caf\xE9", QuestionCaption(4));
        CheckQuestion(app, box, QuestionCaption(4), "CAF\xC9 or caf\xE9");
        app.Answer(box, IDNO);
        box = app.WaitMessageBox(QuestionCaption(4));
        CheckQuestion(app, box, QuestionCaption(4), "caf\xE9");
        ExpectCompleted(app, box);

        // Nothing found: only the end notice.
        SetText(app.Control(id::kSearchBox), "nowhere");
        app.Click(id::kSearch);
        MessageBoxInfo done = app.WaitMessageBox(kAttention);
        CHECK(done.text == "Search completed!");
        CHECK_FALSE(IsWindowEnabled(app.Main())); // task-modal
        app.Answer(done, IDOK);
        app.Settle();
        app.CheckNoMessageBox();
        CHECK(app.Close() == 0);
    }

    TEST_CASE("Yes shows the match's page with exactly the match selected and keeps what was typed meanwhile") {
        ProgramFolder folder;
        const std::string five = "Shopping:\r\nbuy Milk and more milk";
        folder.Write("notedata.dat", Pages({{1, "first page"}, {5, five}}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);

        MessageBoxInfo box = Search(app, "milk", QuestionCaption(5));
        CheckQuestion(app, box, QuestionCaption(5), "Milk and more milk");
        // The question is not modal: the user goes on typing on page 1 before answering.
        SetText(area, "first page, edited while asked");
        app.Answer(box, IDYES);
        CheckShown(app, five);
        CheckMarked(app, 5);
        WaitUntil([&] { return app.FocusedId() == id::kTextArea; }, 3000);
        CHECK(app.FocusedId() == id::kTextArea);
        CHECK(GetSelection(area) == Selection{15, 19});
        app.Settle();
        app.CheckNoMessageBox(); // no "Search completed!" after a Yes

        // A match on the page on show: the page is shown again and the match selected.
        box = Search(app, "MORE", QuestionCaption(5));
        CheckQuestion(app, box, QuestionCaption(5), "more milk");
        app.Answer(box, IDYES);
        WaitUntil([&] { return GetSelection(area) == Selection{24, 28}; }, 3000);
        CHECK(GetSelection(area) == Selection{24, 28});
        CheckShown(app, five);

        app.Click(id::PageButton(1));
        CheckShown(app, "first page, edited while asked");
        app.Kill();
    }

    TEST_CASE("snippets: 100 characters from the match, fewer at the page's end, line breaks unchanged") {
        std::string page;
        for (int i = 0; page.size() < 300; ++i)
            page += "word" + std::to_string(i) + (i % 6 == 5 ? "\r\n" : " ");
        page += "the needle\r\nends";
        const std::size_t first = 41;
        page.replace(first, 6, "NeEdLe");
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{2, page}}));
        App app(folder);

        MessageBoxInfo box = Search(app, "needle", QuestionCaption(2));
        const std::string middle = page.substr(first, 100);
        REQUIRE(middle.find("\r\n") != std::string::npos);
        CheckQuestion(app, box, QuestionCaption(2), middle);
        CHECK(ClipboardText()->size() == 100);
        app.Answer(box, IDNO);

        box = app.WaitMessageBox(QuestionCaption(2));
        CheckQuestion(app, box, QuestionCaption(2), "needle\r\nends");
        ExpectCompleted(app, box);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("the caption names the page's label of that moment") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{2, "eggs"}, {3, "eggs"}}));
        folder.Write("notepages.dat", Records({"Home", "Groceries"}));
        App app(folder);

        MessageBoxInfo box = Search(app, "eggs", QuestionCaption(2, "Groceries"));
        CheckQuestion(app, box, QuestionCaption(2, "Groceries"), "eggs");
        app.Answer(box, IDNO);
        box = app.WaitMessageBox(QuestionCaption(3));
        CheckQuestion(app, box, QuestionCaption(3, "Page 3"), "eggs");
        ExpectCompleted(app, box);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a page switched while a question is open is scanned as it is then stored") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "milk"}, {2, "milk milk"}}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);

        MessageBoxInfo box = Search(app, "milk", QuestionCaption(1));
        // Page 2 is shown, cut to one "milk" and stored by switching to page 3, all while asked.
        app.Click(id::PageButton(2));
        CheckShown(app, "milk milk");
        SetText(area, "only milk");
        app.Click(id::PageButton(3));
        CheckShown(app, "");
        app.Answer(box, IDNO);

        box = app.WaitMessageBox(QuestionCaption(2));
        CheckQuestion(app, box, QuestionCaption(2), "milk");
        ExpectCompleted(app, box);
        app.Kill();
    }

    TEST_CASE("Clear Search empties the search box and nothing else") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "one"}, {3, "three and more"}}));
        App app(folder);
        HWND area = app.Control(id::kTextArea);
        HWND searchBox = app.Control(id::kSearchBox);
        app.Click(id::PageButton(3));
        CheckShown(app, "three and more");
        SendMessageA(area, EM_SETSEL, 6, 9);
        SetText(searchBox, "and more");
        SetClipboardText("clipboard before");

        app.Click(id::kClearSearch);
        WaitUntil([&] { return GetText(searchBox).empty(); }, 3000);
        CHECK(GetText(searchBox) == "");
        app.Settle();
        app.CheckNoMessageBox();
        CHECK(GetText(area) == "three and more");
        CHECK(GetSelection(area) == Selection{6, 9});
        CHECK(ClipboardText() == "clipboard before");
        CheckMarked(app, 3);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a second Search click while a question is open starts no second search") {
        ProgramFolder folder;
        folder.Write("notedata.dat", Pages({{1, "ab ab"}}));
        App app(folder);

        MessageBoxInfo box = Search(app, "ab", QuestionCaption(1));
        app.Click(id::kSearch);
        app.Settle(500);
        CHECK(app.MessageBoxes().size() == 1);
        app.Answer(box, IDNO);
        box = app.WaitMessageBox(QuestionCaption(1));
        CheckQuestion(app, box, QuestionCaption(1), "ab");
        ExpectCompleted(app, box);
        CHECK(app.Close() == 0);
    }

    TEST_CASE("a close request while a question is open ends the search: one close question, no more matches") {
        ProgramFolder folder;
        const std::string data = Pages({{1, "ab ab ab"}, {2, "ab"}});
        folder.Write("notedata.dat", data);
        App app(folder);
        SetText(app.Control(id::kTextArea), "ab ab ab, changed");

        MessageBoxInfo box = Search(app, "ab", QuestionCaption(1));
        app.RequestClose();
        app.Settle(300);

        // From here on the only boxes allowed are the open question (answered No) and the close's own
        // question (asked once, answered No); then the program ends.
        int saveQuestions = 0;
        int searchQuestions = 0;
        const bool ended = WaitUntil(
            [&] {
                for (const MessageBoxInfo& b : app.MessageBoxes()) {
                    if (b.window == box.window) {
                        app.Answer(b, IDNO);
                    } else if (IsQuestion(b) || b.caption == kAttention) {
                        ++searchQuestions;
                        Screenshot("unexpected-" + b.caption);
                        app.Answer(b, IDNO);
                    } else if (b.caption == kSaveCaption) {
                        ++saveQuestions;
                        CHECK(b.text == "You have made changes!  Save changes now?");
                        app.Answer(b, IDNO);
                    }
                }
                return !app.Running();
            },
            kWait);
        REQUIRE(ended);
        CHECK(app.WaitExit() == 0);
        CHECK(searchQuestions == 0);
        CHECK(saveQuestions == 1);
        CHECK_FALSE(ProcessRunning("winedbg.exe"));
        CHECK(folder.Read("notedata.dat") == data);
    }

} // TEST_SUITE
