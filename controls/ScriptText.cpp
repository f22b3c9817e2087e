// A line of text through Uniscribe's string functions, with its font fallback.
#include "ScriptText.h"

#include <usp10.h>

namespace tk {
namespace {

// The format bits a single placed line may carry.
constexpr UINT kLineFormat = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX |
                             DT_NOCLIP | DT_CALCRECT;

bool beyondLatinGreekCyrillic(wchar_t c) {
    // Hebrew (U+0590) onwards, short of the general punctuation and symbols that every face has
    // a share of; CJK, Hangul and the presentation forms from U+2E80 on.
    return (c >= 0x0590 && c < 0x1D00) || (c >= 0x2E80 && c < 0xD800) || (c >= 0xF900 && c < 0xFFF0);
}

} // namespace

bool isScriptLine(const wchar_t* text, UINT format) {
    if (!text || (format & ~kLineFormat) != 0 || (format & DT_SINGLELINE) == 0) return false;
    bool beyond = false;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'&' && (format & DT_NOPREFIX) == 0) return false;
        if (*p == L'\t' || *p == L'\r' || *p == L'\n') return false;
        beyond = beyond || beyondLatinGreekCyrillic(*p);
    }
    return beyond;
}

int drawTextLine(HDC dc, const wchar_t* text, RECT& box, UINT format) {
    const int length = lstrlenW(text);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    if (length == 0 || FAILED(ScriptStringAnalyse(dc, text, length, length * 3 / 2 + 16, -1,
                                                  SSA_GLYPHS | SSA_FALLBACK | SSA_LINK, 0, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, &analysis)))
        return DrawTextW(dc, text, -1, &box, format);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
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

} // namespace tk
