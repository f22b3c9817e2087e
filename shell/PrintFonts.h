// The print font and the faces that stand in for it: a printed line is drawn in runs, each character
// in the first face that has its glyph, on the print font's grid of columns.
#pragma once

#include "UniqueHandle.h"

#include <windows.h>

#include <string_view>
#include <vector>

class PrintFonts {
public:
    // The print font and the installed stand-in faces, all of the print height at the printer's
    // resolution. Empty when the print font cannot be made.
    explicit PrintFonts(HDC dc);

    explicit operator bool() const { return !m_fonts.empty(); }
    HFONT printFont() const { return m_fonts.front().get(); }

    // Draws `line` (UTF-8, no line breaks) with the top of its first character cell at (x, y); a wide
    // character takes two columns. The DC's text alignment is set to the baseline. Returns false when
    // the printer refuses a run.
    bool drawLine(HDC dc, int x, int y, std::string_view line) const;

private:
    std::vector<platform::Font> m_fonts; // the print font first, then the stand-ins in order
    int m_column = 0;                    // the print font's advance
    int m_ascent = 0;                    // the print font's, so that every face shares its baseline
};
