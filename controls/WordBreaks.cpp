// The word-break procedure of wrapping text boxes under Wine.
//
// Wine's edit control wraps a line that is too wide by asking its word-break procedure for the
// break left of a guess, laying the line out up to that break, and asking again one break further
// left until the line fits: for a page of ordinary paragraphs that is four or five layouts of a
// whole line, each shaping every glyph, for every line it wraps, and most of the time a long page
// takes to go into the box. This procedure gives the breaks Wine's own gives (where Uniscribe's
// ScriptBreak allows one). When it is asked for a break left of some place, it passes over the
// breaks at which the line would still be wider than the box, measured once for the paragraph (by
// the glyphs' own advances where the layout is just those, plain letters in a font that is not
// kerned, else with the same shaping the box uses), so that the box's own check of the break it
// gets succeeds at once.
//
// A break is only passed over when the line up to it measures wider than the box by more than
// kSlack pixels: such a line the box turns down anyway, so every line ends where Wine's own
// procedure ends it. The line's first break is never passed over: where no break makes the line
// fit, the box cuts it by the width of the last line it tried, which must be the same. Asked from
// where the caret stands (a word to the left, a double click), the line up to the caret fits, and
// nothing is passed over.
#include "WordBreaks.h"

#include "UniqueHandle.h"

#include <usp10.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace tk {

namespace {

// Wider than the box by more than this many pixels, the line up to a break cannot fit: it covers
// what shaping across the break's space adds, which the paragraph's measure holds and a line ending
// at the space does not.
constexpr int kSlack = 2;
// Longer paragraphs are not measured: the box lays out the rest of the paragraph for every line it
// wraps, which is then most of the time, and a measure of that length would only add to it.
constexpr std::size_t kMeasuredAtMost = 4096;

// The boxes live on the program's window thread, and so do these.
HWND g_currentBox = nullptr;

// The paragraph last asked about: its text up to its end in the box's own buffer, where each break
// may fall, and, once measured for a box and font, the width of each of its beginnings.
struct Paragraph {
    const wchar_t* end = nullptr;
    std::wstring text;
    std::vector<SCRIPT_LOGATTR> breaks;
    bool measured = false;
    HWND box = nullptr;
    HFONT font = nullptr;
    std::vector<int> widths; // widths[i]: text[0, i) laid out; empty where it cannot be measured
};

Paragraph& lastParagraph() {
    static Paragraph paragraph;
    return paragraph;
}

// The end of the paragraph that holds s[0, count): a line ends at "\n" or "\r\n", as the box ends
// its lines (a lone "\r" stays in the line). The box's buffer ends in a NUL.
const wchar_t* paragraphEnd(const wchar_t* s, int count) {
    const wchar_t* at = s + count;
    while (*at && *at != L'\n' && !(at[0] == L'\r' && at[1] == L'\n'))
        ++at;
    return at;
}

// The paragraph from `s` on, with its breaks, and where `s` stands in it. The breaks come from the
// paragraph's whole text where it was asked about before (a later line of it), as Wine's procedure
// takes them from the whole text.
Paragraph& paragraphAt(const wchar_t* s, int count, std::size_t& offset) {
    Paragraph& p = lastParagraph();
    const wchar_t* end = paragraphEnd(s, count);
    const auto length = static_cast<std::size_t>(end - s);
    if (p.end == end && p.text.size() >= length &&
        std::equal(s, end, p.text.end() - static_cast<std::ptrdiff_t>(length))) {
        offset = p.text.size() - length;
        return p;
    }
    p.end = end;
    p.text.assign(s, end);
    p.breaks.assign(length, SCRIPT_LOGATTR{});
    if (length > 0) {
        SCRIPT_ANALYSIS analysis{};
        analysis.eScript = SCRIPT_UNDEFINED;
        if (FAILED(ScriptBreak(p.text.data(), static_cast<int>(length), &analysis, p.breaks.data())))
            p.breaks.assign(length, SCRIPT_LOGATTR{});
    }
    p.measured = false;
    p.widths.clear();
    offset = 0;
    return p;
}

// Each character's advance in the box's layout, as Uniscribe lays the text out for it.
bool shapedAdvances(HDC dc, const std::wstring& text, std::vector<int>& each) {
    const int count = static_cast<int>(text.size());
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    const bool done = SUCCEEDED(ScriptStringAnalyse(dc, text.data(), count, count + count / 2 + 16, -1,
                                                    SSA_LINK | SSA_FALLBACK | SSA_GLYPHS | SSA_TAB, -1, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, &analysis)) &&
                      SUCCEEDED(ScriptStringGetLogicalWidths(analysis, each.data()));
    if (analysis) ScriptStringFree(&analysis);
    return done;
}

// Where each of the text's beginnings ends by GDI's advances of its glyphs, without shaping.
bool unshapedEnds(HDC dc, const std::wstring& text, std::vector<int>& ends) {
    SIZE size{};
    int fit = 0;
    return GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), INT_MAX, &fit, ends.data(), &size) !=
           FALSE;
}

// Characters whose advance in the layout is their glyph's own advance, as long as the font is not
// kerned: Latin, Greek and Cyrillic letters without combining marks, and common punctuation
// (neither zero-width characters nor direction marks).
bool plainCharacter(wchar_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x24F) || (c >= 0x370 && c <= 0x3FF) ||
           (c >= 0x400 && c <= 0x482) || (c >= 0x48A && c <= 0x52F) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20BF);
}

// Whether the layout of plain characters in the DC's font is the sum of the glyphs' advances, which
// GDI gives without shaping: no pair that most faces kern is kerned (Wine's Uniscribe kerns none
// today). Asked once per font.
bool advancesAreUnshaped(HDC dc, HFONT font) {
    static LOGFONTW asked{};
    static bool answered = false;
    static bool answer = false;
    LOGFONTW logical{};
    if (!font || GetObjectW(font, sizeof logical, &logical) != sizeof logical) return false;
    if (answered && std::memcmp(&logical, &asked, sizeof logical) == 0) return answer;
    static const std::wstring pairs = L"AV AW AT AY Av Aw Ay LT LV LW LY PA P. F. FA Te To Tr Ta Ty Tu Va Ve Vo Wa We "
                                      L"Wo Ya Ye Yo r. v. w. y. \u0413\u0430 \u0422\u043e \u0423\u0430 \u0393\u03b1";
    std::vector<int> shaped(pairs.size());
    std::vector<int> plain(pairs.size());
    answer = shapedAdvances(dc, pairs, shaped) && unshapedEnds(dc, pairs, plain);
    for (std::size_t i = 0; answer && i < pairs.size(); ++i)
        answer = plain[i] == (i ? plain[i - 1] : 0) + shaped[i];
    asked = logical;
    answered = true;
    return answer;
}

// Measures the paragraph's beginnings as the box lays out a line, with its font on its device
// context: by GDI's advances where those are the layout's, else through Uniscribe. Not measured: a
// paragraph with tabs (their width depends on where the line starts) or with a character the font
// lacks (the box's layout takes such runs from another font, and a beginning without that character
// from this one).
bool measure(Paragraph& p, HWND box, HFONT font) {
    if (p.measured && p.box == box && p.font == font) return !p.widths.empty();
    p.measured = true;
    p.box = box;
    p.font = font;
    p.widths.clear();
    const std::size_t length = p.text.size();
    if (length == 0 || length > kMeasuredAtMost || p.text.find(L'\t') != std::wstring::npos) return false;
    const platform::WindowDc screen(box);
    HDC dc = screen.get();
    if (!dc) return false;
    const platform::SelectedObject selected(dc, font);
    std::vector<WORD> glyphs(length);
    bool whole = GetGlyphIndicesW(dc, p.text.data(), static_cast<int>(length), glyphs.data(),
                                  GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
                 std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
    std::vector<int> ends(length);
    const bool cumulative =
        whole && std::all_of(p.text.begin(), p.text.end(), plainCharacter) && advancesAreUnshaped(dc, font);
    whole = whole && (cumulative ? unshapedEnds(dc, p.text, ends) : shapedAdvances(dc, p.text, ends));
    if (!whole) return false;
    p.widths.assign(length + 1, 0);
    for (std::size_t i = 0; i < length; ++i)
        p.widths[i + 1] = cumulative ? ends[i] : p.widths[i] + ends[i];
    return true;
}

// Wine's rule for a break left of `index`: the nearest place before it where ScriptBreak allows a
// break, or the line's start.
int breakLeftOf(const Paragraph& p, std::size_t offset, int index) {
    if (index > 0) --index;
    while (index > 0 && !p.breaks[offset + static_cast<std::size_t>(index)].fSoftBreak)
        --index;
    return index;
}

int CALLBACK wordBreak(LPWSTR s, int index, int count, int action) {
    if (!s || index < 0 || count < 0) return 0;
    try {
        std::size_t offset = 0;
        Paragraph& p = paragraphAt(s, count, offset);
        const auto length = static_cast<int>(p.text.size() - offset);
        index = std::min(index, length);
        switch (action) {
        case WB_LEFT: {
            int at = breakLeftOf(p, offset, index);
            HWND box = g_currentBox;
            if (at == 0 || !box) return at;
            RECT format{};
            SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
            const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
            if (!measure(p, box, font)) return at;
            const int* widths = p.widths.data() + offset;
            const int room = format.right - format.left + kSlack;
            // The box, turning a break down, asks next for one left of the place before it. The
            // line's first break is always left to the box: where even that line is too wide, the box
            // cuts the line from the width it measured last.
            while (widths[at] - widths[0] > room) {
                const int next = breakLeftOf(p, offset, at - 1);
                if (next == 0) break;
                at = next;
            }
            return at;
        }
        case WB_RIGHT:
            if (count == 0) return 0;
            while (index < count && index < length && s[index] &&
                   !p.breaks[offset + static_cast<std::size_t>(index)].fSoftBreak)
                ++index;
            return index;
        case WB_ISDELIMITER:
            return index < length && p.breaks[offset + static_cast<std::size_t>(index)].fWhiteSpace ? 1 : 0;
        default: return 0;
        }
    } catch (...) {
        // Out of memory: no break, which the box takes as a line to cut where it is full.
        return 0;
    }
}

bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

bool giveWordBreaks(HWND edit) {
    const auto style = GetWindowLongPtrW(edit, GWL_STYLE);
    if (!(style & ES_MULTILINE) || (style & ES_AUTOHSCROLL) || !underWine()) return false;
    SendMessageW(edit, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&wordBreak));
    return true;
}

WordBreakBox::WordBreakBox(HWND edit) : m_before(g_currentBox) {
    if (edit) g_currentBox = edit;
}

WordBreakBox::~WordBreakBox() {
    g_currentBox = m_before;
}

} // namespace tk
