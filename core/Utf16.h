// The core's one text form, UTF-8 in std::string, and UTF-16 as the Win32 edge speaks it: the
// program's one conversion between the two (the platform layer's widen and narrow are these).
//
// A file byte that neither the code page nor UTF-8 maps is kept in a page as the lone low surrogate
// U+DC00 + byte (U+DC80..U+DCFF; only bytes 0x80..0xFF can fail to map), written in the page's
// UTF-8 as the three bytes ED B2 80..ED B3 BF. The text area holds such a surrogate like any other
// UTF-16 unit and gives it back, and a save writes the byte itself again: what could not be read is
// never changed. The one rule for half a surrogate pair that stands alone: the conversions below
// carry every lone surrogate both ways, so they are exact inverses for any UTF-16 text (a file
// name, the text area's text); only where text leaves for a file or comes in from another program
// does it become U+FFFD (TextForm.h, Paste.h).
#pragma once

#include <string>
#include <string_view>

namespace qp {

// The code unit that keeps a file byte 0x80..0xFF which does not map.
constexpr char16_t escapeOfByte(unsigned char byte) {
    return static_cast<char16_t>(0xDC00 + byte);
}
constexpr bool isByteEscape(char32_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

// UTF-8 (lone surrogates as their three-byte form) to UTF-16. A byte that starts no well-formed
// sequence becomes its escape, so that every byte string converts.
std::u16string utf8ToUtf16(std::string_view text);
void utf8ToUtf16(std::string_view text, std::u16string& out);
// The same into `out`, without allocating: at most `room` units, never half a pair; returns how
// many were written.
std::size_t utf8ToUtf16(std::string_view text, char16_t* out, std::size_t room);

// UTF-16 to UTF-8; a lone surrogate becomes its three-byte form.
std::string utf16ToUtf8(std::u16string_view text);
void utf16ToUtf8(std::u16string_view text, std::string& out);

// Characters as the text area counts them: UTF-16 code units.
std::size_t utf16Length(std::string_view text);

// Reads the character at `at` (advancing `at`); a lone surrogate's three-byte form gives the
// surrogate, and a byte that starts no sequence gives its escape. `strict` leaves every surrogate
// form out, as a UTF-8 file must: its bytes then come back as escapes one by one.
char32_t nextCodePoint(std::string_view text, std::size_t& at, bool strict = false);

// Appends the character's UTF-8 form (a surrogate in its three-byte form).
void appendUtf8(std::string& out, char32_t c);

// True when every byte is below 0x80.
bool isAscii(std::string_view text);

} // namespace qp
