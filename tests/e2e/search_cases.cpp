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

// Drives the running program through its windows and checks how a search walks the twenty pages,
// asking one question box per match. A case writes its data files first, then starts an App on
// that folder and types into the real controls. search() returns the first box, checkQuestion()
// inspects it, and expectCompleted() answers the last question No and takes the end notice. A
// question stays open until it is answered, so the order of answers decides which match comes
// next. Cases that leave edited pages behind end with app.kill() or answer the save question
// themselves, while the others expect app.close() to return 0.
constexpr const char* kAlert = "Alert!";
constexpr const char* kAttention = "Attention!";
constexpr const char* kSaveCaption = "Quillmoor Pagewick";

// The whole caption is compared later, so this text must match the program's letter for letter,
// including the page number, which counts from 1.
std::string questionCaption(int page, const std::string& label) {
    return "Stop here? Match on page " + std::to_string(page) + " (" + label + ") - Info copied to clipboard.";
}
// For pages without a label of their own: page 3 gives "Stop here? Match on page 3 (Page 3) - Info
// copied to clipboard."
std::string questionCaption(int page) {
    return questionCaption(page, "Page " + std::to_string(page));
}

bool isQuestion(const MessageBoxInfo& box) {
    // rfind with position 0 can match only at the very start, which makes this a prefix test that
    // holds for whatever page number and label follow.
    return box.caption.rfind("Stop here?", 0) == 0;
}

// Twenty pages, empty unless given.
std::string pages(const std::vector<std::pair<int, std::string>>& given) {
    std::vector<std::string> pages(20);
    // Page numbers must be 1 to 20, as page 1 goes to index 0 and the index is not range-checked.
    // If a page is given twice, the later text wins.
    for (const auto& [page, text] : given)
        pages[static_cast<std::size_t>(page - 1)] = text;
    return records(pages);
}

// Returns the first box with the box still open, so the caller has to answer it. An empty key is
// allowed, in which case the caption to wait for is the alert's.
MessageBoxInfo search(App& app, const std::string& key, const std::string& caption) {
    setText(app.control(id::kSearchBox), key);
    app.click(id::kSearch);
    return app.waitMessageBox(caption);
}

// CHECKs one question: caption, the snippet as text and on the clipboard, Yes and No only, owned by
// the main window and modal to it.
void checkQuestion(const App& app, const MessageBoxInfo& box, const std::string& caption, const std::string& snippet) {
    CHECK(box.caption == caption);
    CHECK(box.text == snippet);
    CHECK(clipboardText() == snippet);
    CHECK(box.buttonIds == std::vector<int>{IDYES, IDNO});
    // Ownership and a disabled main window are checked separately, since a box can have an owner
    // without blocking it.
    CHECK(GetWindow(box.window, GW_OWNER) == app.main());
    CHECK_FALSE(IsWindowEnabled(app.main()));
}

// Answers No and expects "Search completed!" next, then answers it.
void expectCompleted(App& app, const MessageBoxInfo& lastQuestion) {
    // This must be the question for the last match. With matches left, No would bring another
    // "Stop here?" box and not the "Attention!" one awaited next.
    app.answer(lastQuestion, IDNO);
    MessageBoxInfo done = app.waitMessageBox(kAttention);
    CHECK(done.text == "Search completed!");
    CHECK(done.buttonIds == std::vector<int>{IDOK});
    app.answer(done, IDOK);
    // The pause gives a surplus box time to appear, without which the check after it could pass
    // too early.
    app.settle();
    app.checkNoMessageBox();
}

// One page in the system's code page where it holds every character (the file the single-byte
// program would have written), else in the Unicode form.
std::string notebookOf(const std::string& page) {
    const std::u16string wide = qp::utf8ToUtf16(page);
    // On Windows wchar_t is a 16-bit UTF-16 unit like char16_t, so the same units can be handed to
    // the API without a copy.
    const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
    const int count = static_cast<int>(wide.size());
    BOOL lost = FALSE;
    // Two bytes per unit leave room for double-byte code pages; resize then trims the buffer to
    // the count that the conversion returns.
    std::string bytes(wide.size() * 2, '\0');
    // Without WC_NO_BEST_FIT_CHARS Windows may swap in a look-alike, such as L for Ł on a Western
    // code page, and leave `lost` unset. The page would then be written with the wrong letters.
    bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, bytes.data(),
                                                              static_cast<int>(bytes.size()), nullptr, &lost)));
    // One character missing from the code page is enough to send the whole page to the Unicode
    // form below.
    if (!lost) return pages({{1, bytes}});
    // The Unicode form is a UTF-8 byte order mark, then one quoted record per page. The text goes
    // in unescaped, so a page passed here must not contain a double quote.
    std::string unicode = "\xEF\xBB\xBF\"" + page + "\"\r\n";
    // Page 1 is already written, so counting from 2 brings the file to twenty records.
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
            folder.write("notedata.dat", notebookOf(c.page));
            App app(folder);
            HWND area = app.control(id::kTextArea);
            // Stops the case if the page was not loaded exactly, since the offsets below would
            // then point at other text.
            REQUIRE(getUnicodeText(area) == c.page);
            setUnicodeText(app.control(id::kSearchBox), c.key);
            app.click(id::kSearch);
            for (std::size_t i = 0; i < c.starts.size(); ++i) {
                CAPTURE(i);
                const MessageBoxInfo box = app.waitMessageBox(questionCaption(1));
                // These pages are all shorter than 100 units, so the expected snippet simply runs
                // from the match to the end of the page.
                const std::string snippet = qp::utf16ToUtf8(page.substr(c.starts[i]));
                // 0xFFFF is the id of the text control in a standard message box. Reading it as
                // Unicode keeps letters that the system's code page lacks.
                CHECK(getUnicodeText(GetDlgItem(box.window, 0xFFFF)) == snippet);
                CHECK(clipboardUnicode() == snippet);
                // No moves on to the next match and Yes ends the search, so Yes is kept for the
                // last start. A case with a single start answers Yes at once.
                app.answer(box, i + 1 == c.starts.size() ? IDYES : IDNO);
            }
            app.settle();
            app.checkNoMessageBox();
            const DWORD start = static_cast<DWORD>(c.starts.back());
            // The end is exclusive: for "łódź" the last start is 21 and the length 4, so the
            // selection is 21 to 25.
            CHECK(getSelection(area) == Selection{start, start + static_cast<DWORD>(c.length)});
            CHECK(qp::utf16ToUtf8(qp::utf8ToUtf16(getUnicodeText(area)).substr(start, c.length)) ==
                  qp::utf16ToUtf8(page.substr(start, c.length)));
            CHECK(app.close() == 0);
        }
    }

    TEST_CASE("an empty search box only alerts; a search finds text typed but not yet stored") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "stored text"}, {2, "two"}}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        // Now the screen and the stored page differ, so finding "needle" later proves that the
        // search reads the typed text.
        setText(area, "typed needle");
        // A known clipboard text makes it visible if the alert path copies anything.
        setClipboardText("clipboard before");

        MessageBoxInfo alert = search(app, "", kAlert);
        CHECK(alert.text == "Please enter some text to search for!");
        CHECK(alert.buttonIds == std::vector<int>{IDOK});
        CHECK(GetWindow(alert.window, GW_OWNER) == app.main());
        CHECK_FALSE(IsWindowEnabled(app.main()));
        app.answer(alert, IDOK);
        app.settle();
        app.checkNoMessageBox();
        CHECK(clipboardText() == "clipboard before");
        CHECK(getText(area) == "typed needle");
        checkMarked(app, 1);

        // The key is in capitals, yet the snippet must come back in the page's own small letters.
        MessageBoxInfo box = search(app, "NEEDLE", questionCaption(1));
        checkQuestion(app, box, questionCaption(1), "needle");
        expectCompleted(app, box);
        // Stored by the search: a page switch there and back shows it.
        app.click(id::pageButton(2));
        checkShown(app, "two");
        app.click(id::pageButton(1));
        checkShown(app, "typed needle");
        app.kill();
    }

    TEST_CASE("overlapping matches are offered one by one; No to all ends with Search completed!") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "first"}, {3, "aaaa"}, {4, "CAF\xC9 or caf\xE9"}}));
        App app(folder);

        // In "aaaa" the key matches at 0, 1 and 2, giving the snippets "aaaa", "aaa" and "aa". The
        // scan therefore has to go on one character after a match's start, not after its end.
        MessageBoxInfo box = search(app, "aA", questionCaption(3));
        for (const std::string snippet : {"aaaa", "aaa", "aa"}) {
            CAPTURE(snippet);
            // On the first pass this finds the box that search() already returned; later passes
            // wait for the one that follows the No.
            box = app.waitMessageBox(questionCaption(3));
            checkQuestion(app, box, questionCaption(3), snippet);
            // The last question stays open because expectCompleted() answers it.
            if (snippet != "aa") app.answer(box, IDNO);
        }
        expectCompleted(app, box);
        checkShown(app, "first");
        checkMarked(app, 1);

        // The platform's capitals of the code page: small e acute finds its capital too.
        box = search(app, "caf\xE9", questionCaption(4));
        checkQuestion(app, box, questionCaption(4), "CAF\xC9 or caf\xE9");
        app.answer(box, IDNO);
        box = app.waitMessageBox(questionCaption(4));
        checkQuestion(app, box, questionCaption(4), "caf\xE9");
        expectCompleted(app, box);

        // Nothing found: only the end notice.
        setText(app.control(id::kSearchBox), "nowhere");
        app.click(id::kSearch);
        MessageBoxInfo done = app.waitMessageBox(kAttention);
        CHECK(done.text == "Search completed!");
        CHECK_FALSE(IsWindowEnabled(app.main())); // task-modal
        app.answer(done, IDOK);
        app.settle();
        app.checkNoMessageBox();
        CHECK(app.close() == 0);
    }

    TEST_CASE("Yes shows the match's page with exactly the match selected and keeps what was typed meanwhile") {
        ProgramFolder folder;
        // "Shopping:" and its line break take units 0 to 10 and "buy " 11 to 14, so "Milk" is 15
        // to 19 and "more" 24 to 28, with \r and \n counting one each.
        const std::string five = "Shopping:\r\nbuy Milk and more milk";
        folder.write("notedata.dat", pages({{1, "first page"}, {5, five}}));
        App app(folder);
        HWND area = app.control(id::kTextArea);

        MessageBoxInfo box = search(app, "milk", questionCaption(5));
        checkQuestion(app, box, questionCaption(5), "Milk and more milk");
        // The question is not modal: the user goes on typing on page 1 before answering.
        setText(area, "first page, edited while asked");
        app.answer(box, IDYES);
        checkShown(app, five);
        checkMarked(app, 5);
        waitUntil([&] { return app.focusedId() == id::kTextArea; });
        CHECK(app.focusedId() == id::kTextArea);
        CHECK(getSelection(area) == Selection{15, 19});
        app.settle();
        app.checkNoMessageBox(); // no "Search completed!" after a Yes

        // A match on the page on show: the page is shown again and the match selected.
        box = search(app, "MORE", questionCaption(5));
        checkQuestion(app, box, questionCaption(5), "more milk");
        app.answer(box, IDYES);
        waitUntil([&] { return getSelection(area) == Selection{24, 28}; });
        CHECK(getSelection(area) == Selection{24, 28});
        checkShown(app, five);

        app.click(id::pageButton(1));
        checkShown(app, "first page, edited while asked");
        app.kill();
    }

    TEST_CASE("snippets: 100 characters from the match, fewer at the page's end, line breaks unchanged") {
        std::string page;
        // The first six words fill 37 characters, line break included, so "word6 " starts at 37
        // and offset 41 is its digit. Overwriting six characters there gives "wordNeEdLe7", a
        // match inside a word, and leaves the page's length unchanged.
        for (int i = 0; page.size() < 300; ++i)
            page += "word" + std::to_string(i) + (i % 6 == 5 ? "\r\n" : " ");
        page += "the needle\r\nends";
        const std::size_t first = 41;
        page.replace(first, 6, "NeEdLe");
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{2, page}}));
        App app(folder);

        MessageBoxInfo box = search(app, "needle", questionCaption(2));
        const std::string middle = page.substr(first, 100);
        // Guards the test data: without a line break in these 100 characters the case would not
        // show that breaks survive.
        REQUIRE(middle.find("\r\n") != std::string::npos);
        checkQuestion(app, box, questionCaption(2), middle);
        CHECK(clipboardText()->size() == 100);
        app.answer(box, IDNO);

        box = app.waitMessageBox(questionCaption(2));
        // The second match has only 12 characters left, "needle", \r, \n and "ends", so the
        // snippet is shorter than 100.
        checkQuestion(app, box, questionCaption(2), "needle\r\nends");
        expectCompleted(app, box);
        CHECK(app.close() == 0);
    }

    TEST_CASE("the caption names the page's label of that moment") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{2, "eggs"}, {3, "eggs"}}));
        // Only two labels are given, so page 3 must fall back to "Page 3" in its caption.
        folder.write("notepages.dat", records({"Home", "Groceries"}));
        App app(folder);

        MessageBoxInfo box = search(app, "eggs", questionCaption(2, "Groceries"));
        checkQuestion(app, box, questionCaption(2, "Groceries"), "eggs");
        app.answer(box, IDNO);
        box = app.waitMessageBox(questionCaption(3));
        checkQuestion(app, box, questionCaption(3, "Page 3"), "eggs");
        expectCompleted(app, box);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a page switched while a question is open is scanned as it is then stored") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "milk"}, {2, "milk milk"}}));
        App app(folder);
        HWND area = app.control(id::kTextArea);

        MessageBoxInfo box = search(app, "milk", questionCaption(1));
        // Page 2 is shown, cut to one "milk" and stored by switching to page 3, all while asked.
        app.click(id::pageButton(2));
        checkShown(app, "milk milk");
        // Were the scan to use page 2 as it stood when the search began, the next snippet would be
        // "milk milk" and a further question would follow. The stored text gives a single match
        // with the snippet "milk".
        setText(area, "only milk");
        app.click(id::pageButton(3));
        checkShown(app, "");
        app.answer(box, IDNO);

        box = app.waitMessageBox(questionCaption(2));
        checkQuestion(app, box, questionCaption(2), "milk");
        expectCompleted(app, box);
        app.kill();
    }

    TEST_CASE("Clear Search empties the search box and nothing else") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "one"}, {3, "three and more"}}));
        App app(folder);
        HWND area = app.control(id::kTextArea);
        HWND searchBox = app.control(id::kSearchBox);
        app.click(id::pageButton(3));
        checkShown(app, "three and more");
        // Selects "and", units 6 to 9. A selection that is not empty and not at the start shows
        // any disturbance by the click.
        SendMessageA(area, EM_SETSEL, 6, 9);
        // This text does occur on the page, so a search started by mistake would bring up a
        // question.
        setText(searchBox, "and more");
        setClipboardText("clipboard before");

        app.click(id::kClearSearch);
        waitUntil([&] { return getText(searchBox).empty(); });
        CHECK(getText(searchBox) == "");
        app.settle();
        app.checkNoMessageBox();
        CHECK(getText(area) == "three and more");
        CHECK(getSelection(area) == Selection{6, 9});
        CHECK(clipboardText() == "clipboard before");
        checkMarked(app, 3);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a second Search click while a question is open starts no second search") {
        ProgramFolder folder;
        folder.write("notedata.dat", pages({{1, "ab ab"}}));
        App app(folder);

        MessageBoxInfo box = search(app, "ab", questionCaption(1));
        app.click(id::kSearch);
        app.settle(500);
        CHECK(app.messageBoxes().size() == 1);
        app.answer(box, IDNO);
        box = app.waitMessageBox(questionCaption(1));
        // The second match's snippet is "ab"; a search started afresh would offer "ab ab" from the
        // first match again.
        checkQuestion(app, box, questionCaption(1), "ab");
        expectCompleted(app, box);
        CHECK(app.close() == 0);
    }

    TEST_CASE("a close request while a question is open ends the search: one close question, no more matches") {
        ProgramFolder folder;
        const std::string data = pages({{1, "ab ab ab"}, {2, "ab"}});
        folder.write("notedata.dat", data);
        App app(folder);
        // Makes the notebook differ from its file, so that closing has something to ask about.
        setText(app.control(id::kTextArea), "ab ab ab, changed");

        MessageBoxInfo box = search(app, "ab", questionCaption(1));
        app.requestClose();
        app.settle(300);

        // From here on the only boxes allowed are the open question (answered No) and the close's own
        // question (asked once, answered No); then the program ends.
        int saveQuestions = 0;
        int searchQuestions = 0;
        // The condition does the work too: each poll answers the boxes it finds, and it turns true
        // once the program has ended.
        const bool ended = waitUntil(
            [&] {
                for (const MessageBoxInfo& b : app.messageBoxes()) {
                    // The open question is recognised by its window handle and tested first,
                    // because its caption would also count as an unexpected search question.
                    if (b.window == box.window) {
                        app.answer(b, IDNO);
                    } else if (isQuestion(b) || b.caption == kAttention) {
                        ++searchQuestions;
                        screenshot("unexpected-" + b.caption);
                        // The stray box is answered as well, so the program can still end and the
                        // count below reports the failure.
                        app.answer(b, IDNO);
                    } else if (b.caption == kSaveCaption) {
                        ++saveQuestions;
                        CHECK(b.text == "You have made changes!  Save changes now?");
                        app.answer(b, IDNO);
                    }
                }
                return !app.running();
            },
            kWait);
        REQUIRE(ended);
        CHECK(app.waitExit() == 0);
        CHECK(searchQuestions == 0);
        CHECK(saveQuestions == 1);
        // Wine starts winedbg when a program crashes, so a running one would mean that the end was
        // not a normal exit.
        CHECK_FALSE(processRunning("winedbg.exe"));
        // No to the save question must leave the file byte for byte as it was, without the edit to
        // page 1.
        CHECK(folder.read("notedata.dat") == data);
    }

} // TEST_SUITE
