// End-to-end cases of how the text area wraps its lines: pages in several scripts and shapes break
// into the very lines a text box of the system's own makes of them with its own word breaks, when a
// page is shown, after typing, and a word to the right or left stops where it stops in that box.
#include "Driver.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// Laying out a page of scripts that Wine shapes slowly can take seconds on a busy machine.
constexpr DWORD kLongWait = 60000;

// A text of about `length` bytes: paragraphs of 1 to 80 words drawn from `words`, joined by
// `between`, ending in one or two line breaks.
std::string paragraphs(const std::vector<std::string>& words, const std::string& between, std::size_t length,
                       std::uint32_t seed) {
    std::uint32_t state = seed;
    const auto below = [&state](std::uint32_t n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % n;
    };
    std::string text;
    while (text.size() < length) {
        const std::uint32_t count = 1 + below(80);
        for (std::uint32_t i = 0; i < count; ++i)
            text += (i ? between : "") + words[below(static_cast<std::uint32_t>(words.size()))];
        text += below(3) ? "\r\n" : "\r\n\r\n";
    }
    return text;
}

struct WrapPage {
    const char* name;
    std::string text;
};

// Pages whose lines wrap in every way the text area meets: long pages of ordinary words, scripts
// without spaces, punctuation that allows a break or forbids one, words longer than a line (cut
// where the line is full), characters the text area's font lacks, tabs, and the scripts Wine shapes.
const std::vector<WrapPage>& wrapPages() {
    static const std::vector<WrapPage> pages = {
        {"English", paragraphs({"the", "and", "meeting", "notes", "tomorrow", "invoice", "remember", "a", "of",
                                "Friday", "AVAV", "Type", "office", "WAVE,", "ticket."},
                               " ", 62000, 3)},
        {"Russian", paragraphs({"и", "встреча", "заметки", "сегодня", "библиотека", "проверить", "счёт,", "Гарантия."},
                               " ", 40000, 5)},
        {"Chinese", paragraphs({"会议", "记录", "今天", "明天", "清单，", "电话", "地址。", "图书馆"}, "", 12000, 7)},
        {"punctuation", paragraphs({"well-known", "state-of-the-art", "(quoted)", "\"q\"", "e.g.", "1,000.50", "$(10)",
                                    "x/y", "a—b", "«мир»", "end.", "word", "l'été"},
                                   " ", 16000, 11)},
        {"long words", paragraphs({"https://example.com/a/path/without/spaces/that/goes/on/and/on/until/it/is/far/"
                                   "longer/than/one/line/of/the/text/area/can/hold/even/on/a/wide/screen/of/today/and/"
                                   "then/some/more/for/good/measure/index.html",
                                   "short", "x"},
                                  " ", 12000, 13)},
        {"emoji", paragraphs({"hello", "😀", "flag", "🇩🇪🇫🇷", "notes", "ü"}, " ", 8000, 17)},
        {"tabs", paragraphs({"col\tcol", "a\tb", "word", "text"}, " ", 4000, 19)},
        {"shaped scripts", paragraphs({"שלום", "مرحبا", "नमस्ते", "สวัสดี", "hello"}, " ", 3000, 23)},
    };
    return pages;
}

// Where each line of a text box begins.
std::vector<LRESULT> lineStarts(HWND box) {
    const auto lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    std::vector<LRESULT> starts;
    for (LRESULT line = 0; line < lines; ++line)
        starts.push_back(SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    return starts;
}

// A text box of the system's own, hidden, made as the text area is made: its class from the
// program's manifest (the common controls' "Edit"), its styles, its size, its font ("Segoe UI" of
// 12 points) and no inner margins, but with the system's own word-break procedure.
class ReferenceBox {
public:
    ReferenceBox(const ProgramFolder& folder, HWND area) {
        const std::string path = folder.exePath();
        std::wstring program(path.size() + 1, L'\0');
        program.resize(static_cast<std::size_t>(
            MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, program.data(), static_cast<int>(program.size())) - 1));
        ACTCTXW context{};
        context.cbSize = sizeof context;
        context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        context.lpSource = program.c_str();
        context.lpResourceName = MAKEINTRESOURCEW(1);
        m_context = CreateActCtxW(&context);
        REQUIRE(m_context != INVALID_HANDLE_VALUE);
        ULONG_PTR cookie = 0;
        REQUIRE(ActivateActCtx(m_context, &cookie));
        RECT outer{};
        GetWindowRect(area, &outer);
        m_parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        const auto style = static_cast<DWORD>(GetWindowLongW(area, GWL_STYLE)) & ~static_cast<DWORD>(WS_VISIBLE);
        const auto exStyle = static_cast<DWORD>(GetWindowLongW(area, GWL_EXSTYLE));
        m_box = CreateWindowExW(exStyle, L"Edit", L"", style, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                                m_parent, nullptr, nullptr, nullptr);
        DeactivateActCtx(0, cookie);
        REQUIRE(m_box);
        HDC screen = GetDC(nullptr);
        LOGFONTW font{};
        font.lfHeight = -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpyW(font.lfFaceName, L"Segoe UI");
        m_font = CreateFontIndirectW(&font);
        SendMessageW(m_box, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        SendMessageW(m_box, EM_SETLIMITTEXT, 0, 0);
        SendMessageW(m_box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    }
    ReferenceBox(const ReferenceBox&) = delete;
    ReferenceBox& operator=(const ReferenceBox&) = delete;
    ~ReferenceBox() {
        DestroyWindow(m_parent);
        DeleteObject(m_font);
        ReleaseActCtx(m_context);
    }

    HWND box() const { return m_box; }

    std::vector<LRESULT> linesOf(const std::string& text) const {
        setUnicodeText(m_box, text);
        return lineStarts(m_box);
    }

    // The caret after Ctrl with `key` sent to the box, the Ctrl key held in this thread's state.
    DWORD caretAfterCtrl(WORD vk) const {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        const BYTE before = keys[VK_CONTROL];
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(m_box, WM_KEYDOWN, vk, 0);
        SendMessageW(m_box, WM_KEYUP, vk, 0);
        keys[VK_CONTROL] = before;
        SetKeyboardState(keys);
        return getSelection(m_box).end;
    }

private:
    HANDLE m_context = INVALID_HANDLE_VALUE;
    HWND m_parent = nullptr;
    HWND m_box = nullptr;
    HFONT m_font = nullptr;
};

// The first line where two layouts part, for the failure's message.
std::string firstDifference(const std::vector<LRESULT>& ours, const std::vector<LRESULT>& reference) {
    for (std::size_t i = 0; i < ours.size() && i < reference.size(); ++i)
        if (ours[i] != reference[i])
            return "line " + std::to_string(i) + " starts at " + std::to_string(ours[i]) + " against " +
                   std::to_string(reference[i]);
    return std::to_string(ours.size()) + " lines against " + std::to_string(reference.size());
}

// The height of a box's lines: where its second line stands below its first.
int lineHeight(HWND box) {
    const LRESULT second = SendMessageW(box, EM_LINEINDEX, 1, 0);
    return HIWORD(SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(second), 0)) -
           HIWORD(SendMessageW(box, EM_POSFROMCHAR, 0, 0));
}

void checkSameLines(HWND area, const ReferenceBox& reference, const char* what) {
    const std::vector<LRESULT> ours = lineStarts(area);
    const std::vector<LRESULT> theirs = reference.linesOf(getUnicodeText(area));
    // The same room for the lines and lines as high: the same width and font.
    RECT mine{};
    RECT its{};
    GetClientRect(area, &its);
    GetClientRect(reference.box(), &mine);
    CHECK(mine.right == its.right);
    CHECK(lineHeight(reference.box()) == lineHeight(area));
    INFO(std::string(what) << ": " << (ours == theirs ? std::string("same") : firstDifference(ours, theirs)));
    CHECK(ours.size() > 1);
    CHECK(ours == theirs);
    if (ours != theirs) {
        // The text, for a person to lay out again.
        const std::string text = getUnicodeText(area);
        if (FILE* f = std::fopen((artifactsFolder() + caseFileName() + "-" + what + ".txt").c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
}

} // namespace

TEST_SUITE("wrap") {

    TEST_CASE("the text area wraps every page into the lines a system text box makes of it") {
        const std::vector<WrapPage>& pages = wrapPages();
        std::vector<std::string> texts;
        for (const WrapPage& page : pages)
            texts.push_back(page.text);
        texts.resize(20);
        ProgramFolder folder;
        folder.write("notedata.dat", unicodeRecords(texts));
        App app(folder);
        app.waitMainWindow(kLongWait);
        HWND area = app.control(id::kTextArea);
        const ReferenceBox reference(folder, area);

        for (std::size_t i = 0; i < pages.size(); ++i) {
            const int page = static_cast<int>(i) + 1;
            if (page > 1) app.click(id::pageButton(page));
            REQUIRE(waitUntil([&] { return getUnicodeText(area) == pages[i].text; }, kLongWait));
            checkSameLines(area, reference, pages[i].name);
        }

        SUBCASE("after typing into a wrapped paragraph and pasting a long word") {
            app.click(id::pageButton(1));
            REQUIRE(waitUntil([&] { return getUnicodeText(area) == pages[0].text; }, kLongWait));
            app.focus(area);
            key(VK_HOME, {VK_CONTROL});
            for (int i = 0; i < 12; ++i)
                key(VK_RIGHT, {VK_CONTROL});
            type("Wrapped again after these words ");
            REQUIRE(waitUntil([&] { return getUnicodeText(area).size() == pages[0].text.size() + 32; }, kLongWait));
            checkSameLines(area, reference, "typed");
            setClipboardUnicode(std::string(150, 'w'));
            key('V', {VK_CONTROL});
            REQUIRE(waitUntil([&] { return getUnicodeText(area).size() == pages[0].text.size() + 182; }, kLongWait));
            checkSameLines(area, reference, "pasted");
            // The close asks whether to save the changes.
            app.requestClose();
            app.answer(app.waitMessageBox("Quillmoor Pagewick"), IDNO);
            CHECK(app.waitExit(kLongWait) == 0);
        }

        SUBCASE("a word to the right and to the left stops where it stops in a system text box") {
            for (const int page : {1, 4, 5}) {
                const std::string& text = pages[static_cast<std::size_t>(page - 1)].text;
                app.click(id::pageButton(page));
                REQUIRE(waitUntil([&] { return getUnicodeText(area) == text; }, kLongWait));
                setUnicodeText(reference.box(), text);
                app.focus(area);
                key(VK_HOME, {VK_CONTROL});
                REQUIRE(waitUntil([&] { return getSelection(area) == Selection{0, 0}; }));
                SendMessageW(reference.box(), EM_SETSEL, 0, 0);
                std::vector<DWORD> ours;
                std::vector<DWORD> theirs;
                for (const WORD vk : {WORD{VK_RIGHT}, WORD{VK_LEFT}}) {
                    for (int step = 0; step < 40; ++step) {
                        key(vk, {VK_CONTROL});
                        const DWORD expected = reference.caretAfterCtrl(vk);
                        // A step that leaves the caret where it was (the end of a wrapped line) is
                        // over once the next one is.
                        const bool same = waitUntil([&] { return getSelection(area).end == expected; }, 5000);
                        ours.push_back(getSelection(area).end);
                        theirs.push_back(expected);
                        if (!same) break;
                    }
                }
                INFO("page " << page);
                CHECK(ours == theirs);
            }
        }
        if (app.running()) CHECK(app.close(kLongWait) == 0);
    }
}
