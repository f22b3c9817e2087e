// A line of text through Uniscribe's string functions, with its font fallback.
#include "ScriptText.h"

#include <usp10.h>

#include <algorithm>
#include <string>

namespace tk {
namespace {

// The format bits a single placed line may carry.
constexpr UINT kLineFormat =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_CALCRECT;

// Hebrew alef (U+05D0) counts; an en dash (U+2013) does not, nor do surrogates, which lie between
// the last two ranges.
bool beyondLatinGreekCyrillic(wchar_t c) {
    // Hebrew (U+0590) onwards, short of the general punctuation and symbols that every face has
    // a share of; CJK, Hangul and the presentation forms from U+2E80 on.
    return (c >= 0x0590 && c < 0x1D00) || (c >= 0x2E80 && c < 0xD800) || (c >= 0xF900 && c < 0xFFF0);
}

// Tabs are expanded here because isScriptLine refuses a line with a tab, which therefore always
// takes the DrawTextW path.
constexpr UINT kPlainLine = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP;

// One line of drawTextLines, drawn or (DT_CALCRECT) measured; its width.
int lineOf(HDC dc, const std::wstring& line, RECT box, UINT extra) {
    constexpr UINT kScriptLine = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    if (isScriptLine(line.c_str(), kScriptLine))
        drawTextLine(dc, line.c_str(), box, kScriptLine | extra);
    else
        DrawTextW(dc, line.c_str(), -1, &box, kPlainLine | extra);
    // The box is a copy: DT_CALCRECT resizes it to the text, otherwise it keeps the width passed
    // in.
    return box.right - box.left;
}

} // namespace

bool holdsFurtherScripts(const wchar_t* text) {
    for (const wchar_t* p = text; p && *p; ++p)
        if (beyondLatinGreekCyrillic(*p)) return true;
    return false;
}

bool isScriptLine(const wchar_t* text, UINT format) {
    // A bit outside the set, such as DT_WORDBREAK, asks for layout that drawTextLine does not do,
    // so such text is left to DrawTextW.
    if (!text || (format & ~kLineFormat) != 0 || (format & DT_SINGLELINE) == 0) return false;
    for (const wchar_t* p = text; *p; ++p) {
        // Without DT_NOPREFIX an ampersand marks an underlined letter, which DrawTextW has to
        // handle.
        if (*p == L'&' && (format & DT_NOPREFIX) == 0) return false;
        if (*p == L'\t' || *p == L'\r' || *p == L'\n') return false;
    }
    return holdsFurtherScripts(text);
}

int drawTextLine(HDC dc, const wchar_t* text, RECT& box, UINT format) {
    const int length = lstrlenW(text);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    // An empty string cannot be analysed, so it goes to DrawTextW, as does a failed analysis. The
    // glyph buffer is one and a half times the length plus 16: 31 for 10 characters.
    if (length == 0 ||
        FAILED(ScriptStringAnalyse(dc, text, length, length * 3 / 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK | SSA_LINK, 0,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, &analysis)))
        return DrawTextW(dc, text, -1, &box, format);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The size belongs to the analysis, so it is read before that is freed; both exits below free
    // it.
    const SIZE* extent = ScriptString_pSize(analysis);
    const int width = extent ? static_cast<int>(extent->cx) : 0;
    const int height = static_cast<int>(metrics.tmHeight);
    if (format & DT_CALCRECT) {
        box.right = box.left + width;
        box.bottom = box.top + height;
        ScriptStringFree(&analysis);
        return height;
    }
    // Placed as DrawText places a single line.
    int x = box.left;
    // A box from 10 to 110 and a text 40 wide give x = (10 + 110 - 40) / 2 = 40.
    if (format & DT_CENTER)
        x = (box.left + box.right - width) / 2;
    else if (format & DT_RIGHT)
        x = box.right - width;
    int y = box.top;
    if (format & DT_VCENTER)
        y = box.top + (box.bottom - box.top) / 2 - height / 2;
    else if (format & DT_BOTTOM)
        y = box.bottom - height;
    ScriptStringOut(analysis, x, y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, &box, 0, 0, FALSE);
    ScriptStringFree(&analysis);
    return height;
}

// Breaks at line feeds and between words. Nothing stops at the bottom of the box: further lines go
// on below it.
void drawTextLines(HDC dc, const wchar_t* text, const RECT& box) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int height = static_cast<int>(metrics.tmHeight);
    const int width = box.right - box.left;
    int y = box.top;
    const auto put = [&](const std::wstring& line) {
        lineOf(dc, line, RECT{box.left, y, box.right, y + height}, 0);
        y += height;
    };
    const auto widthOf = [&](const std::wstring& line) { return lineOf(dc, line, RECT{0, 0, 0, 0}, DT_CALCRECT); };
    const std::wstring all(text ? text : L"");
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find(L'\n', start);
        std::wstring paragraph = all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == L'\r') paragraph.pop_back();
        // Words with the blanks before them, added while the line stays within the box.
        std::wstring line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            // In "ab  cd" the pieces are "ab" and "  cd", so joining them gives back the original
            // spacing.
            std::size_t next = paragraph.find_first_not_of(L' ', at);
            next = next == std::wstring::npos ? paragraph.size() : paragraph.find(L' ', next);
            if (next == std::wstring::npos) next = paragraph.size();
            const std::wstring word = paragraph.substr(at, next - at);
            // A word wider than the box still gets a line of its own, because an empty line
            // accepts any word.
            if (!line.empty() && widthOf(line + word) > width) {
                put(line);
                // The blanks at a break are dropped; a piece of blanks only becomes empty, since
                // min turns npos into its size.
                line = word.substr(std::min(word.find_first_not_of(L' '), word.size()));
            } else {
                line += word;
            }
            at = next;
        }
        // Also runs for an empty paragraph, which thus takes up one blank line.
        put(line);
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
}

} // namespace tk
