// Fonts from font specs: "Face,points,style" or the 14 fields of a logical font.
#pragma once

#include "UniqueHandle.h"

#include <optional>
#include <string_view>

namespace tk {

// Short form "Tahoma,11,0": face, points, style bits (1 bold, 2 italic, 4 underline, 8 strikeout);
// height = -(points * dpiY / 72), rounded. Long form "Tahoma,-13,0,0,0,400,0,0,0,0,3,2,1,34": of
// its fields face, height (pixels), weight, italic, underline and strikeout count. Nothing for a
// spec that is neither.
std::optional<LOGFONTA> parseFontSpec(std::string_view spec, int dpiY);

// The font for a spec at the screen's DPI; empty for a malformed spec or a failing CreateFontIndirectA.
platform::Font makeFont(std::string_view spec);

} // namespace tk
