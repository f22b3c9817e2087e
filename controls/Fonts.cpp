// Font specs to logical fonts.
#include "Fonts.h"

#include "DesignUnits.h"
#include "Wide.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace tk {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Yields at least one field, and empty ones are kept: "Arial,,1" gives three, the middle one
// empty. The caller depends on this, since the number of fields decides the form of the spec.
std::vector<std::string_view> splitFields(std::string_view spec) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = spec.find(',');
        fields.push_back(trim(spec.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        spec.remove_prefix(comma + 1);
    }
    return fields;
}

// The whole field must be a number: "12pt" stops short of the end and is refused, as is an empty
// field.
std::optional<int> toInt(std::string_view s) {
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (ec != std::errc{} || ptr != end || s.empty()) return std::nullopt;
    return value;
}

BYTE flag(int v) {
    return v != 0 ? BYTE{1} : BYTE{0};
}

} // namespace

// The field count picks the form: 3 for face, points and style bits, 14 for a face and thirteen
// numbers. Another count, an empty face or a scale that is not positive gives nothing.
std::optional<LOGFONTW> parseFontSpec(std::string_view spec, int dpiY, FontScale scale) {
    if (scale.num <= 0 || scale.den <= 0) return std::nullopt;
    const auto fields = splitFields(spec);
    if (fields.empty() || fields[0].empty()) return std::nullopt;

    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = platform::widen(fields[0]);
    // At most LF_FACESIZE - 1 units are copied, so the zeroed structure still ends the name with a
    // NUL.
    const std::size_t faceLength = face.size() < LF_FACESIZE ? face.size() : LF_FACESIZE - 1;
    std::wmemcpy(lf.lfFaceName, face.data(), faceLength);

    if (fields.size() == 3) {
        const auto points = toInt(fields[1]);
        const auto style = toInt(fields[2]);
        if (!points || !style || *points <= 0 || *style < 0) return std::nullopt;
        // Negative asks for character height rather than cell height. One MulDiv rounds only once:
        // 9 points at 96 DPI give -12, and with a scale of 72/96 give -9.
        lf.lfHeight = -MulDiv(*points * scale.num, dpiY, 72 * scale.den);
        lf.lfWeight = (*style & 1) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = flag(*style & 2);
        lf.lfUnderline = flag(*style & 4);
        lf.lfStrikeOut = flag(*style & 8);
        return lf;
    }
    if (fields.size() == 14) {
        // Field i lands in values[i - 1], so the weight, values[4], is field 5. Unused fields must
        // still parse.
        int values[13];
        for (std::size_t i = 1; i < 14; ++i) {
            const auto v = toInt(fields[i]);
            if (!v) return std::nullopt;
            values[i - 1] = *v;
        }
        // This height is already in pixels, so dpiY plays no part: -16 at 72/96 becomes -12.
        lf.lfHeight = scale.num == scale.den ? values[0] : MulDiv(values[0], scale.num, scale.den);
        lf.lfWeight = values[4];
        lf.lfItalic = flag(values[5]);
        lf.lfUnderline = flag(values[6]);
        lf.lfStrikeOut = flag(values[7]);
        return lf;
    }
    return std::nullopt;
}

platform::Font makeFont(std::string_view spec, int layoutDpi) {
    const auto lf = parseFontSpec(spec, screenDpiY(), FontScale{layoutDpi, screenDpiX()});
    if (!lf) return platform::Font{};
    return platform::Font{CreateFontIndirectW(&*lf)};
}

// Tries heights one pixel apart, starting just below the base, which is itself not tested. If none
// fits, the smallest one made is returned; a base height of 6 or less gives an empty font.
platform::Font shrinkToFit(LOGFONTW base, const std::function<bool(HFONT)>& fits) {
    // A caption is not made smaller than this (pixels of character height) to fit its control.
    constexpr int kSmallestFitted = 6;
    platform::Font fitted;
    const int sign = base.lfHeight < 0 ? -1 : 1;
    for (int height = std::abs(base.lfHeight) - 1; height >= kSmallestFitted; --height) {
        base.lfHeight = sign * height;
        // Zero lets GDI choose a width in proportion to the new height.
        base.lfWidth = 0;
        platform::Font smaller(CreateFontIndirectW(&base));
        if (!smaller) break;
        const bool ok = fits(smaller.get());
        fitted = std::move(smaller);
        if (ok) break;
    }
    return fitted;
}

} // namespace tk
