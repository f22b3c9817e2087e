// One line of text drawn as the system's edit control draws it: shaped by Uniscribe, which takes the
// characters a font lacks from the font's links and from a fallback face per script.
#pragma once

#include <windows.h>

namespace tk {

// Whether the text holds a character of a script beyond Latin, Greek and Cyrillic.
bool holdsFurtherScripts(const wchar_t* text);

// Whether drawTextLine stands for DrawTextW with `format` and `text`: the text holds a character of a
// script beyond Latin, Greek and Cyrillic (which DrawText may show only as far as the selected face
// holds it: Wine shapes Thai and Hebrew in that face alone), and the format asks for one line placed
// in its box, nothing else (no prefix characters, ellipses, tabs or word breaks).
bool isScriptLine(const wchar_t* text, UINT format);

// As DrawTextW(dc, text, -1, &box, format) for a format that isScriptLine: the line placed in the
// box as the format says, or with DT_CALCRECT the box made the line's size. Returns the line's height.
int drawTextLine(HDC dc, const wchar_t* text, RECT& box, UINT format);

// Draws the text from the top left of the box on, a line per line break and further lines where a
// line is wider than the box (broken at blanks), each line through drawTextLine where it takes it;
// as a static text shows its caption.
void drawTextLines(HDC dc, const wchar_t* text, const RECT& box);

} // namespace tk
