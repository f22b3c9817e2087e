// The printed layout of a page's text: lines broken by character counts, pages by a count of lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qp {

// The counting rules of the printout, in characters of the UTF-8 text. A wide character (Chinese,
// Japanese, Korean, most emoji) counts as two, the columns it takes in the fixed-pitch print, so
// that its lines fit the sheet as the Latin ones do. Nothing of it is configurable.
inline constexpr std::size_t kPrintSoftBreakAfter = 64; // a space ends the line once it holds more
inline constexpr std::size_t kPrintHardBreakAfter = 74; // the line is cut when it holds more
inline constexpr int kPrintLinesPerPage = 56;           // counted lines; the header does not count
inline constexpr int kPrintHeaderLines = 4;
inline constexpr int kPrintTrailerLines = 2;
inline constexpr std::string_view kPrintBlankLine = " "; // header and trailer lines

// One sheet: its lines from top to bottom, exactly as printed (header lines included). A line
// keeps the carriage return that ended it, and a line after a line break starts with its line
// feed; the drawing code leaves both out of what it draws.
using PrintedPage = std::vector<std::string>;

// Lays out `text` (UTF-8) as the printer gets it; a line is never cut inside a character. Never empty: even an empty
// text gives one page of header, the empty last line and trailer (the caller refuses to print an empty text before
// this).
std::vector<PrintedPage> layoutPrint(std::string_view text);

} // namespace qp
