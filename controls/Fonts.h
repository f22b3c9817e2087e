// Fonts from font specs: "Face,points,style" or the 14 fields of a logical font.
#pragma once

#include "UniqueHandle.h"

#include <functional>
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

// The largest font of `base`'s face, weight and style below its size, one pixel at a time down to
// the smallest readable size, for which `fits` holds; the smallest one when it holds for none, and
// no font when none could be made. The height keeps its sign (character or cell height).
platform::Font shrinkToFit(LOGFONTW base, const std::function<bool(HFONT)>& fits);

} // namespace tk
