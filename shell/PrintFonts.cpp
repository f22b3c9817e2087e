// The print font, its stand-ins, and a line drawn in runs of one face each.
#include "PrintFonts.h"

#include "Wide.h"
#include "WideChars.h"

#include <cwchar>

namespace {

constexpr const wchar_t* kFontFace = L"Lucida Console";
constexpr int kFontPoints = 11;

// Faces for the characters the print font lacks, tried in this order: the Chinese, Japanese and
// Korean faces of Windows, its broad Unicode faces, and those a Linux system brings for Wine.
constexpr const wchar_t* kStandInFaces[] = {
    L"MS Gothic",
    L"SimSun",
    L"MingLiU",
    L"Gulim",
    L"Microsoft YaHei",
    L"Meiryo",
    L"Malgun Gothic",
    L"Segoe UI Symbol",
    L"Arial Unicode MS",
    L"WenQuanYi Micro Hei",
    L"Droid Sans Fallback",
    L"DejaVu Sans",
    L"Arial",
};

platform::Font makeFont(HDC dc, const wchar_t* face, bool fixedPitch) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(GetDeviceCaps(dc, LOGPIXELSY), kFontPoints, 72);
    font.lfWeight = FW_NORMAL;
    // Any character set: the text is Unicode, and the face is asked for by its name.
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    // Where the print face is not installed, the fixed pitch and modern family steer the font mapper
    // to the platform's own fixed-pitch face, so that the columns still line up.
    font.lfPitchAndFamily = fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE;
    std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return platform::Font(CreateFontIndirectW(&font));
}

// The face the font mapper gave the font.
std::wstring faceOf(HDC dc, HFONT font) {
    platform::SelectedObject selected(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    return GetTextFaceW(dc, LF_FACESIZE, face) > 0 ? std::wstring(face) : std::wstring();
}

bool isHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

PrintFonts::PrintFonts(HDC dc) {
    platform::Font print = makeFont(dc, kFontFace, true);
    if (!print) return;
    {
        platform::SelectedObject selected(dc, print.get());
        TEXTMETRICW metrics{};
        SIZE digit{};
        if (!GetTextMetricsW(dc, &metrics) || !GetTextExtentPoint32W(dc, L"0", 1, &digit)) return;
        m_column = digit.cx;
        m_ascent = metrics.tmAscent;
    }
    std::vector<std::wstring> faces{faceOf(dc, print.get())};
    m_fonts.push_back(std::move(print));
    // A face that is not installed is mapped to another; only the faces really there are kept, once.
    for (const wchar_t* name : kStandInFaces) {
        platform::Font font = makeFont(dc, name, false);
        if (!font) continue;
        const std::wstring face = faceOf(dc, font.get());
        if (_wcsicmp(face.c_str(), name) != 0) continue;
        bool known = false;
        for (const std::wstring& f : faces)
            known = known || _wcsicmp(f.c_str(), face.c_str()) == 0;
        if (known) continue;
        faces.push_back(face);
        m_fonts.push_back(std::move(font));
    }
}

bool PrintFonts::drawLine(HDC dc, int x, int y, std::string_view line) const {
    const std::wstring text = platform::widen(line);
    const int n = static_cast<int>(text.size());
    if (n == 0) return true;

    // Each unit's face: the first whose glyph it has. One that none has (a character beyond the
    // Basic Multilingual Plane, whose units the glyph lookup does not join) is drawn in the print
    // font, which shows its missing-glyph box; the second unit of a pair follows the first.
    std::vector<int> faceOf(text.size(), -1);
    std::vector<WORD> glyphs(text.size());
    int unassigned = n;
    for (std::size_t f = 0; f < m_fonts.size() && unassigned > 0; ++f) {
        platform::SelectedObject selected(dc, m_fonts[f].get());
        if (GetGlyphIndicesW(dc, text.c_str(), n, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) continue;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (faceOf[i] < 0 && glyphs[i] != 0xFFFF && !isHighSurrogate(text[i]) && !isLowSurrogate(text[i])) {
                faceOf[i] = static_cast<int>(f);
                --unassigned;
            }
    }
    // The columns each unit takes: two for a wide character, none for the second unit of a pair.
    std::vector<int> advance(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (faceOf[i] < 0) faceOf[i] = 0;
        char32_t c = text[i];
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
        if (i > 0 && isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) {
            faceOf[i] = faceOf[i - 1];
            advance[i] = 0;
            continue;
        }
        advance[i] = (qp::isWideChar(c) ? 2 : 1) * m_column;
    }

    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    int left = x;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        int width = 0;
        while (end < text.size() && faceOf[end] == faceOf[i])
            width += advance[end++];
        platform::SelectedObject selected(dc, m_fonts[static_cast<std::size_t>(faceOf[i])].get());
        if (!ExtTextOutW(dc, left, y + m_ascent, 0, nullptr, text.c_str() + i, static_cast<UINT>(end - i),
                         advance.data() + i))
            return false;
        left += width;
        i = end;
    }
    return true;
}
