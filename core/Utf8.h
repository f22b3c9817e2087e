// UTF-8, the core's text form: one character at a time, and its length as UTF-16 units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qp {

// One character of UTF-8 text. A byte that starts no well-formed sequence (a stray continuation
// byte, a cut-off or overlong sequence, a surrogate) is a character of its own, not valid, one byte
// long; a well-formed sequence is never a part of another, so the text's characters are the same
// whichever character a reader starts from.
struct Utf8Char {
    char32_t code = 0; // the byte itself when not valid
    std::size_t size = 1;
    bool valid = false;
};

// The character at byte offset `at` (< text.size()).
Utf8Char decodeUtf8(std::string_view text, std::size_t at);

// The UTF-16 units the character takes in the text area.
inline std::size_t utf16Units(const Utf8Char& c) {
    return c.size == 4 ? 2 : 1;
}

// Appends the UTF-8 form of `code` (a Unicode scalar value).
void appendUtf8(std::string& out, char32_t code);

// The text's length in UTF-16 units, the text area's characters: two for a character beyond the
// Basic Multilingual Plane, one for every other character and for each byte that is not valid
// (the text area shows a replacement character for it).
std::size_t utf16Length(std::string_view text);

} // namespace qp
