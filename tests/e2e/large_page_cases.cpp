// End-to-end cases of a page far past the limit, as a file written elsewhere can hold one: a
// notebook of 10 MB whose page 1 has 5.27 million characters of Cyrillic and Chinese lines. The
// window answers at once and after every page switch, every edit lands where it was made, and
// Save writes the page back whole.
#include "Checks.h"
#include "Driver.h"

#include "PageParts.h"
#include "Utf16.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// What the window must answer within, after it shows and after each page switch.
constexpr DWORD kAnswerMs = 2000;
// Overall waits: a 10 MB save, and a start, on a busy two-core machine.
constexpr DWORD kLongWait = 60000;

constexpr const char* kNeedle = "needle";
constexpr int kHistoryPreview = 1001; // the history window's text box

// Page 1: numbered lines, Cyrillic and Chinese in turn, 5.27 million UTF-16 units; the line in the
// middle also holds kNeedle, the page's only Latin word.
const std::string& bigPage() {
    static const std::string page = [] {
        constexpr const char* kRussian = "Сегодня встреча в библиотеке после обеда, принести книгу и проверить счёт";
        constexpr const char* kChinese = "今天的会议记录和明天的订单清单，电话号码、地址、花园、厨房、医生和学校的提醒";
        std::string text;
        std::size_t units = 0;
        for (int line = 1; units < 5270000; ++line) {
            char number[16];
            std::snprintf(number, sizeof number, "%06d ", line);
            std::string row = number;
            row += line % 2 ? kRussian : kChinese;
            if (line == 35000) row += std::string(" ") + kNeedle;
            row += "\r\n";
            units += qp::utf16Length(row);
            text += row;
        }
        return text;
    }();
    return page;
}

std::string otherPage(int page) {
    return "page " + std::to_string(page);
}

// The notebook in the Unicode form, as the program writes it, with `page1` and the other pages.
std::string unicodeFile(const std::string& page1) {
    std::vector<std::string> pages{page1};
    for (int page = 2; page <= 20; ++page)
        pages.push_back(otherPage(page));
    return unicodeRecords(pages);
}

// Whether the program's thread answers a sent message within `ms`.
bool answers(const App& app, DWORD ms) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(app.main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ms, &result) != 0;
}

// The text area shows a stretch of page 1 that begins at `from`: a part of it, cut after a line
// break, of no more than a part holds.
void checkPartOfPage1(const std::string& shown, std::size_t from = 0) {
    REQUIRE_FALSE(shown.empty());
    CHECK(qp::utf16Length(shown) <= qp::kPartUnitLimit);
    CHECK(bigPage().compare(from, shown.size(), shown) == 0);
    if (from + shown.size() < bigPage().size()) CHECK(shown.back() == '\n');
}

std::string save(App& app) {
    app.click(id::kSave);
    const MessageBoxInfo box = app.waitMessageBox("Quillmoor Pagewick", kLongWait);
    app.answer(box, IDOK);
    return box.text;
}

// Clicks page button `page` and times it until the text area shows `expected` (a test on its
// text) and the window answers; returns the time in ms.
template <typename Shown> ULONGLONG switchTo(App& app, int page, Shown expected) {
    HWND area = app.control(id::kTextArea);
    const ULONGLONG clicked = GetTickCount64();
    app.click(id::pageButton(page));
    const bool shown = waitUntil([&] { return expected(getUnicodeText(area)); }, kLongWait);
    const bool answered = answers(app, kLongWait);
    const ULONGLONG took = GetTickCount64() - clicked;
    INFO("page " << page << " shown and answering after " << took << " ms");
    REQUIRE(shown);
    REQUIRE(answered);
    return took;
}

// Whether the quickest of the timed switches to `page` took at most kAnswerMs. A design that lays
// out the whole page freezes the window for over a minute at every switch; the quickest of several
// keeps a busy machine's passing stall out of the judgement.
void checkSwitchesWithin(int page, const std::vector<ULONGLONG>& times) {
    std::string all;
    for (const ULONGLONG t : times)
        all += (all.empty() ? "" : ", ") + std::to_string(t) + " ms";
    INFO("switches to page " << page << " took " << all);
    REQUIRE_FALSE(times.empty());
    CHECK(*std::min_element(times.begin(), times.end()) <= kAnswerMs);
}

} // namespace

TEST_SUITE("large") {

    TEST_CASE("a notebook of 10 MB: the window answers at once and within 2 s of each page switch") {
        ProgramFolder folder;
        const std::string file = unicodeFile(bigPage());
        folder.write("notedata.dat", file);
        App app(folder, StartOptions::noWait());
        HWND main = nullptr;
        REQUIRE(waitUntil(
            [&] {
                for (HWND w : app.topWindows(kMainClass))
                    if (IsWindowVisible(w)) main = w;
                return main != nullptr;
            },
            kLongWait));
        const ULONGLONG seen = GetTickCount64();
        app.waitMainWindow(kLongWait);
        HWND area = app.control(id::kTextArea);

        SUBCASE("a message, a real keystroke and page 1's text come within 2 s of the window") {
            CHECK(answers(app, kAnswerMs));
            REQUIRE(waitUntil([&] { return SendMessageW(area, WM_GETTEXTLENGTH, 0, 0) > 0; }, kLongWait));
            const std::string shown = getUnicodeText(area);
            checkPartOfPage1(shown);
            app.focus(area);
            key(VK_HOME, {VK_CONTROL});
            type("x");
            CHECK(waitUntil([&] { return getUnicodeText(area) == "x" + shown; }, kLongWait));
            INFO("typed into the text area " << GetTickCount64() - seen << " ms after the window showed");
            CHECK(GetTickCount64() - seen <= kAnswerMs);
            key(VK_BACK);
            CHECK(waitUntil([&] { return getUnicodeText(area) == shown; }, kLongWait));
        }
        SUBCASE("switches to page 2 and back, then Save writes the file back byte for byte") {
            std::vector<ULONGLONG> toPage2;
            std::vector<ULONGLONG> toPage1;
            for (int turn = 0; turn < 3; ++turn) {
                toPage2.push_back(switchTo(app, 2, [](const std::string& text) { return text == otherPage(2); }));
                checkMarked(app, 2);
                toPage1.push_back(switchTo(app, 1, [](const std::string& text) {
                    return !text.empty() && bigPage().compare(0, text.size(), text) == 0;
                }));
                checkMarked(app, 1);
            }
            checkSwitchesWithin(2, toPage2);
            checkSwitchesWithin(1, toPage1);
            checkPartOfPage1(getUnicodeText(area));
            CHECK(save(app).rfind("Data has been saved!", 0) == 0);
            CHECK(folder.read("notedata.dat") == file);
            // The backup holds the file as it was.
            bool backup = false;
            for (const std::string& name : folder.list())
                if (name.rfind("Prev_Data_", 0) == 0) backup = folder.read(name) == file;
            CHECK(backup);
            // The page's history shows the page as it is now, its first part in the preview.
            app.focus(area);
            key('H', {VK_CONTROL});
            const HWND history = app.waitTopWindow(kHistoryClass, std::nullopt, kLongWait);
            const HWND preview = GetDlgItem(history, kHistoryPreview);
            CHECK(waitUntil(
                [&] {
                    const std::string text = getUnicodeText(preview);
                    return !text.empty() && bigPage().compare(0, text.size(), text) == 0;
                },
                kLongWait));
            CHECK(answers(app, kAnswerMs));
            key(VK_ESCAPE);
            CHECK(waitUntil([&] { return !IsWindow(history); }, kLongWait));
        }
        CHECK(app.close(kLongWait) == 0);
    }

    TEST_CASE("a page of 5 million characters is edited where the text area shows it and saved whole") {
        ProgramFolder folder;
        folder.write("notedata.dat", unicodeFile(bigPage()));
        App app(folder, StartOptions::noWait());
        app.waitMainWindow(kLongWait);
        HWND area = app.control(id::kTextArea);
        REQUIRE(waitUntil([&] { return SendMessageW(area, WM_GETTEXTLENGTH, 0, 0) > 0; }, kLongWait));

        // At the start of the page.
        app.focus(area);
        key(VK_HOME, {VK_CONTROL});
        type("A");
        REQUIRE(waitUntil([&] { return getUnicodeText(area).rfind("A0", 0) == 0; }, kLongWait));

        // A search shows the part that holds the match, with the match selected; typing replaces it.
        setText(app.control(id::kSearchBox), kNeedle);
        app.click(id::kSearch);
        const MessageBoxInfo question =
            app.waitMessageBox("Stop here? Match on page 1 (Page 1) - Info copied to clipboard.", kLongWait);
        app.answer(question, IDYES);
        REQUIRE(waitUntil([&] { return getUnicodeText(area).find(kNeedle) != std::string::npos; }, kLongWait));
        const std::string middle = getUnicodeText(area);
        const std::size_t needleAt = bigPage().find(kNeedle);
        const std::size_t partAt = needleAt - middle.find(kNeedle);
        CHECK(partAt > 0);
        checkPartOfPage1(middle, partAt);
        const Selection selection = getSelection(area);
        const std::u16string wide = qp::utf8ToUtf16(middle);
        CHECK(qp::utf16ToUtf8(wide.substr(selection.start, selection.end - selection.start)) == kNeedle);
        app.focus(area);
        SendMessageW(area, EM_SETSEL, selection.start, selection.end);
        type("N");
        REQUIRE(waitUntil([&] { return getUnicodeText(area).find(kNeedle) == std::string::npos; }, kLongWait));

        // Go down page shows the page's last part with the caret at its end.
        app.click(id::kGoDownPage);
        REQUIRE(waitUntil([&] { return getUnicodeText(area).find(" N\r\n") == std::string::npos; }, kLongWait));
        const std::string last = getUnicodeText(area);
        CHECK(bigPage().size() >= last.size());
        CHECK(bigPage().compare(bigPage().size() - last.size(), last.size(), last) == 0);
        const auto end = static_cast<DWORD>(qp::utf16Length(last));
        CHECK(getSelection(area) == Selection{end, end});
        app.focus(area);
        type("Z");
        REQUIRE(waitUntil([&] { return getUnicodeText(area) == last + "Z"; }, kLongWait));

        // Delete empties the whole page, and Ctrl+Z brings all of it back.
        app.click(id::kDelete);
        app.answer(app.waitMessageBox("Quillmoor Pagewick"), IDYES);
        REQUIRE(waitUntil([&] { return getUnicodeText(area).empty(); }, kLongWait));
        app.focus(area);
        key('Z', {VK_CONTROL});
        REQUIRE(waitUntil([&] { return getUnicodeText(area) == last + "Z"; }, kLongWait));
        // What is typed after that goes into the whole page again.
        key(VK_END, {VK_CONTROL});
        type("Y");
        REQUIRE(waitUntil([&] { return getUnicodeText(area) == last + "ZY"; }, kLongWait));

        std::string edited = "A" + bigPage() + "ZY";
        edited.replace(needleAt + 1, std::string(kNeedle).size(), "N");
        CHECK(save(app).rfind("Data has been saved!", 0) == 0);
        CHECK(folder.read("notedata.dat") == unicodeFile(edited));

        // Deleted and saved, the page is empty on disk; no page needs the Unicode form any more.
        app.click(id::kDelete);
        app.answer(app.waitMessageBox("Quillmoor Pagewick"), IDYES);
        REQUIRE(waitUntil([&] { return getUnicodeText(area).empty(); }, kLongWait));
        save(app);
        CHECK(folder.read("notedata.dat") == unicodeFile("").substr(3));
        CHECK(app.close(kLongWait) == 0);
    }
}
