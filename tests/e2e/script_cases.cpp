// End-to-end cases of the scripts a page or a label may be written in: two different letters of each
// script draw two different pictures (glyphs, not twice the same box of a font that lacks them) in
// every control that shows the user's text. Read off the screen. In the plain prefix the cases first
// import the download's wine-fonts.reg as its user guide says; in the project's prefix its fonts are
// those scripts/wine-fonts.sh set.
#include "Driver.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace e2e;

namespace {

struct Script {
    const char* name;
    const char* first; // two letters of the script, UTF-8
    const char* second;
};
constexpr Script kScripts[] = {
    {"Chinese", "\xE4\xB8\xAD", "\xE6\x96\x87"},    // 中 文
    {"Japanese", "\xE3\x81\x82", "\xE3\x82\xAB"},   // あ カ
    {"Korean", "\xEA\xB0\x80", "\xED\x95\x9C"},     // 가 한
    {"Devanagari", "\xE0\xA4\x95", "\xE0\xA4\x96"}, // क ख
    {"Thai", "\xE0\xB8\x81", "\xE0\xB8\x82"},       // ก ข
    {"Hebrew", "\xD7\x90", "\xD7\x91"},             // א ב
    {"Arabic", "\xD8\xA8", "\xD8\xAC"},             // ب ج
    {"Greek", "\xCE\xA9", "\xCE\xA8"},              // Ω Ψ
    {"Cyrillic", "\xD0\x96", "\xD0\xA9"},           // Ж Щ
};
constexpr int kScriptCount = static_cast<int>(std::size(kScripts));

constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr int kHistoryOfPage1 = 2001; // the main window's command for page 1's history
constexpr int kHistoryList = 1000;
constexpr int kHistoryPreview = 1001;
constexpr int kHistoryClose = 1003;
constexpr int kSettingsCancel = 1013;

// The page buttons and label boxes that carry the letters: all but page 1 (its button is drawn
// darker, as the page on screen) and page 14 (its button and its box have the focus at first).
std::vector<int> letterPages() {
    std::vector<int> pages;
    for (int page = 2; page <= 20; ++page)
        if (page != 14) pages.push_back(page);
    return pages;
}

// The download's wine-fonts.reg in the plain prefix (QP_PLAIN_PREFIX), as a user imports it.
std::unique_ptr<WineFontsScope> downloadFonts() {
    if (!std::getenv("QP_PLAIN_PREFIX")) return nullptr;
    return std::make_unique<WineFontsScope>();
}

// CHECKs that the two pictures of a script's two letters differ and both hold ink.
void checkDrawn(const std::string& where, const Script& script, const ScreenImage& first, const ScreenImage& second) {
    INFO(where << ", " << std::string(script.name) << ": " << first.dark() << " and " << second.dark()
               << " dark pixels");
    CHECK(first.dark() > 0);
    CHECK(second.dark() > 0);
    CHECK(first != second);
}

// The picture of line `line` of a multi-line text box: from the line's start, two lines' heights
// wide, one high.
ScreenImage lineImage(HWND edit, int line) {
    const auto start = [&](int l) {
        const LRESULT index = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(l), 0);
        const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
        return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    };
    const POINT top = start(line);
    const int height = start(1).y - start(0).y;
    REQUIRE(height > 0);
    return captureClient(edit, RECT{top.x, top.y, top.x + 2 * height, top.y + height});
}

// One line per script, each script's first letter (or second).
std::string lines(bool second) {
    std::string text;
    for (const Script& s : kScripts)
        text += std::string(second ? s.second : s.first) + "\r\n";
    return text;
}

// The label box of the page settings window that holds `label`.
HWND boxHolding(HWND settings, const std::string& label) {
    for (HWND child = GetWindow(settings, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (classOf(child) == "Edit" && getUnicodeText(child) == label) return child;
    FAIL("no label box holds " << label);
    return nullptr;
}

// A click on a window's button by its command, posted: the windows it opens are modal, and the click
// returns only when they close.
void postClick(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// Keeps the pointer off the program's buttons, whose hot face would differ from one to the next.
void pointerAway() {
    mouseMove(POINT{0, 0});
}

// Rows of a box's picture (its window rectangle) where two pictures differ: the first and the last.
struct RowSpan {
    int first = -1;
    int last = -1;
};
RowSpan differentRows(const ScreenImage& a, const ScreenImage& b) {
    RowSpan rows;
    REQUIRE(a.width == b.width);
    REQUIRE(a.height == b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x);
            if (a.pixels[i] == b.pixels[i]) continue;
            if (rows.first < 0) rows.first = y;
            rows.last = y;
        }
    return rows;
}

} // namespace

TEST_SUITE("scripts") {

    TEST_CASE("marks above capitals show whole in the label boxes at 96 and 120 DPI") {
        const auto fonts = downloadFonts();
        // A capital with its mark and without, side by side in the boxes of pages 2 to 7.
        struct MarkPair {
            const char* name;
            const char* marked;
            const char* plain;
        };
        constexpr MarkPair kPairs[] = {
            {"Cyrillic Io", "\xD0\x81", "\xD0\x95"}, // Ё Е
            {"E acute", "\xC3\x89", "E"},            // É E
            {"A ring", "\xC3\x85", "A"},             // Å A
        };
        for (int dpi : {96, 120}) {
            CAPTURE(dpi);
            ProgramFolder folder(std::to_string(dpi));
            std::vector<std::string> labels;
            for (int page = 1; page <= 20; ++page)
                labels.push_back("Page " + std::to_string(page));
            for (std::size_t i = 0; i < std::size(kPairs); ++i) {
                labels[2 * i + 1] = kPairs[i].marked;
                labels[2 * i + 2] = kPairs[i].plain;
            }
            folder.write("notepages.dat", kBom + records(labels));
            DpiScope scope(static_cast<DWORD>(dpi));
            App app(folder);
            postClick(app.main(), id::kChangeLabels);
            HWND settings = app.waitTopWindow(kSettingsClass);
            app.settle();
            screenshot("page-settings-" + std::to_string(dpi) + "dpi", settings);
            const auto box = [&](const char* label) { return boxHolding(settings, label); };
            for (const MarkPair& pair : kPairs) {
                const std::string name = pair.name;
                CAPTURE(name);
                HWND marked = box(pair.marked);
                RECT outer{}, inner{};
                GetWindowRect(marked, &outer);
                inner = clientRectOnScreen(marked);
                // The box's frame is as thick at its top as at its left.
                const int frame = inner.left - outer.left;
                RECT plainOuter{};
                GetWindowRect(box(pair.plain), &plainOuter);
                const RowSpan rows = differentRows(captureImage(outer), captureImage(plainOuter));
                INFO("the mark covers rows " << rows.first << " to " << rows.last << " of the box, inside a frame of "
                                             << frame);
                // The mark is drawn, and stands clear of the frame: at least three rows of the box's
                // background between them.
                CHECK(rows.first >= 0);
                CHECK(rows.first >= frame + 3);
            }
            postClick(settings, kSettingsCancel);
            REQUIRE(waitUntil([&] { return !IsWindow(settings); }));
            CHECK(app.close() == 0);
        }
    }

    TEST_CASE("every script draws as its own letters on the page buttons and in the label boxes") {
        const auto fonts = downloadFonts();
        ProgramFolder folder;
        std::vector<std::string> labels;
        for (int page = 1; page <= 20; ++page)
            labels.push_back("Page " + std::to_string(page));
        const std::vector<int> pages = letterPages();
        for (int s = 0; s < kScriptCount; ++s) {
            labels[static_cast<std::size_t>(pages[2 * s] - 1)] = kScripts[s].first;
            labels[static_cast<std::size_t>(pages[2 * s + 1] - 1)] = kScripts[s].second;
        }
        folder.write("notepages.dat", kBom + records(labels));
        App app(folder);
        pointerAway();
        app.settle();
        screenshot("main", app.main());
        for (int s = 0; s < kScriptCount; ++s)
            checkDrawn("page buttons", kScripts[s], captureClient(app.control(id::pageButton(pages[2 * s]))),
                       captureClient(app.control(id::pageButton(pages[2 * s + 1]))));

        postClick(app.main(), id::kChangeLabels);
        HWND settings = app.waitTopWindow(kSettingsClass);
        app.settle();
        screenshot("page-settings", settings);
        // box n of the settings window, found by the label it holds.
        const auto box = [&](int page) { return boxHolding(settings, labels[static_cast<std::size_t>(page - 1)]); };
        for (int s = 0; s < kScriptCount; ++s)
            checkDrawn("label boxes", kScripts[s], captureClient(box(pages[2 * s])),
                       captureClient(box(pages[2 * s + 1])));
        postClick(settings, kSettingsCancel);
        REQUIRE(waitUntil([&] { return !IsWindow(settings); }));
        CHECK(app.close() == 0);
    }

    TEST_CASE("every script draws as its own letters in the text area, the history preview and the search box") {
        const auto fonts = downloadFonts();
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[0] = lines(false);
        pages[1] = lines(true);
        folder.write("notedata.dat", kBom + records(pages));
        // An earlier version of page 1 with the second letters, for the history.
        std::vector<std::string> earlier(20);
        earlier[0] = lines(true);
        folder.write("Prev_Data_12-18-2026_17-45-12 rnd 31.txt", kBom + records(earlier));
        App app(folder);
        pointerAway();
        app.settle();
        HWND text = app.control(id::kTextArea);
        std::vector<ScreenImage> firsts;
        for (int s = 0; s < kScriptCount; ++s)
            firsts.push_back(lineImage(text, s));
        screenshot("text-area-first", app.main());
        app.click(id::pageButton(2));
        REQUIRE(waitUntil([&] { return getUnicodeText(text) == lines(true); }));
        app.focus(app.control(id::pageButton(2)));
        app.settle();
        screenshot("text-area-second", app.main());
        for (int s = 0; s < kScriptCount; ++s)
            checkDrawn("text area", kScripts[s], firsts[static_cast<std::size_t>(s)], lineImage(text, s));

        // Page 1's history: the page as it is now (first letters), then the backup (second letters).
        app.click(id::pageButton(1));
        REQUIRE(waitUntil([&] { return getUnicodeText(text) == lines(false); }));
        PostMessageA(app.main(), WM_COMMAND, MAKEWPARAM(kHistoryOfPage1, 0), 0);
        HWND history = app.waitTopWindow(kHistoryClass);
        HWND preview = GetDlgItem(history, kHistoryPreview);
        REQUIRE(waitUntil([&] { return getUnicodeText(preview) == lines(false); }));
        app.settle();
        firsts.clear();
        for (int s = 0; s < kScriptCount; ++s)
            firsts.push_back(lineImage(preview, s));
        app.focus(GetDlgItem(history, kHistoryList));
        key(VK_DOWN);
        REQUIRE(waitUntil([&] { return getUnicodeText(preview) == lines(true); }));
        app.settle();
        screenshot("history", history);
        for (int s = 0; s < kScriptCount; ++s)
            checkDrawn("history preview", kScripts[s], firsts[static_cast<std::size_t>(s)], lineImage(preview, s));
        postClick(history, kHistoryClose);
        REQUIRE(waitUntil([&] { return !IsWindow(history); }));

        HWND search = app.control(id::kSearchBox);
        for (const Script& s : kScripts) {
            setUnicodeText(search, s.first);
            app.settle(50);
            const ScreenImage first = captureClient(search);
            setUnicodeText(search, s.second);
            app.settle(50);
            checkDrawn("search box", s, first, captureClient(search));
        }
        CHECK(app.close() == 0);
    }

    TEST_CASE("every script draws as its own letters in the search's questions") {
        const auto fonts = downloadFonts();
        ProgramFolder folder;
        // Page 2s + 1 holds the first letter of script s, page 2s + 2 its second: each letter is found
        // on one page, and its question shows it alone.
        std::vector<std::string> pages(20);
        for (int s = 0; s < kScriptCount; ++s) {
            pages[static_cast<std::size_t>(2 * s)] = kScripts[s].first;
            pages[static_cast<std::size_t>(2 * s + 1)] = kScripts[s].second;
        }
        folder.write("notedata.dat", kBom + records(pages));
        App app(folder);
        const auto question = [&](const char* letter, int page) {
            setUnicodeText(app.control(id::kSearchBox), letter);
            app.click(id::kSearch);
            const MessageBoxInfo box =
                app.waitMessageBox("Stop here? Match on page " + std::to_string(page) + " (Page " +
                                   std::to_string(page) + ") - Info copied to clipboard.");
            app.settle();
            const ScreenImage image = captureClient(GetDlgItem(box.window, 0xFFFF));
            if (page == 9) screenshot("question-thai", box.window);
            app.answer(box, IDYES);
            return image;
        };
        for (int s = 0; s < kScriptCount; ++s) {
            const ScreenImage first = question(kScripts[s].first, 2 * s + 1);
            checkDrawn("questions", kScripts[s], first, question(kScripts[s].second, 2 * s + 2));
        }
        CHECK(app.close() == 0);
    }
}
