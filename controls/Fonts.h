// Fonts from font specs: "Face,points,style" or the 14 fields of a logical font.
#pragma once

#include "UniqueHandle.h"

#include <optional>
#include <string_view>

namespace tk {

// The factor num / den by which a window made smaller to fit the screen scales its fonts: its layout
// DPI over the screen's. 1 / 1 leaves every height as the spec gives it.
struct FontScale {
    int num = 1;
    int den = 1;
};

// Short form "Tahoma,11,0": face, points, style bits (1 bold, 2 italic, 4 underline, 8 strikeout);
// height = -(points * dpiY * scale / 72), rounded. Long form "Tahoma,-13,0,0,0,400,0,0,0,0,3,2,1,34":
// of its fields face, height (pixels, times the scale), weight, italic, underline and strikeout
// count. Nothing for a spec that is neither.
std::optional<LOGFONTW> parseFontSpec(std::string_view spec, int dpiY, FontScale scale = {});

// The font for a spec in a window laid out at `layoutDpi` (the screen's DPI, or a lower one at which
// the window fits the screen); empty for a malformed spec or a failing CreateFontIndirectA.
platform::Font makeFont(std::string_view spec, int layoutDpi);

} // namespace tk
