// The two forms a record's text takes in the files: the code page's bytes (today's form) and UTF-8
// (the Unicode form). Page text is UTF-8; a byte that neither maps is kept as its escape (Utf16.h).
#pragma once

#include <string>
#include <string_view>

namespace qp {

class CodePage;

// The page text of a record held in the code page's bytes, decoded as a whole so that a second
// byte of a double-byte character is never taken for a character of its own. A byte sequence that
// is no character becomes escapes and clears `allMapped` (which is otherwise left alone).
std::string decodeCodePage(const CodePage& cp, std::string_view bytes, bool& allMapped);
// The same for bytes the caller gives up: a record of ASCII alone, as most are, is its own text.
std::string decodeCodePage(const CodePage& cp, std::string&& bytes, bool& allMapped);

// Appends the text's bytes in the code page (an escape as its own byte). False, with `out` as it
// came plus some unspecified bytes, when a character has no exact form there.
bool encodeCodePage(const CodePage& cp, std::string_view text, std::string& out);

// Appends a record's text in today's form, the code page's bytes with each double quote as "|"
// when `barForQuote` (the note data file) and as itself otherwise (labels hold none), and tells
// whether exactly those bytes read back as the text: false when a character has no form of its own
// there, when the text holds a "|" that would come back as a double quote, or when a kept byte
// would join a neighbour into another character ("A", a kept lead byte 0x83 and a double quote
// written as "|" read back as "A" and the character 0x83 0x7C in code page 932).
bool encodeRecordExactly(const CodePage& cp, std::string_view text, bool barForQuote, std::string& out);

// The page text of a record held in UTF-8; a byte that starts no well-formed sequence (a surrogate
// form included) becomes its escape and clears `allMapped`.
std::string decodeUtf8(std::string_view bytes, bool& allMapped);

// Appends the text's UTF-8 bytes, UTF-8 that any reader takes: a kept byte or half a surrogate pair
// becomes U+FFFD, since a lone byte or a surrogate's three bytes would make the whole file unreadable
// to other programs. (Save replaces them in the pages first and says so: replaceSurrogates.)
void encodeUtf8(std::string_view text, std::string& out);

// The replacement character U+FFFD in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Whether the text holds a surrogate's three-byte form: a kept byte (Utf16.h) or half a pair.
bool holdsSurrogate(std::string_view text);

// Replaces each half of a surrogate pair that stands alone by U+FFFD, and with `keptBytesToo` each
// kept byte as well; true when anything was replaced.
bool replaceSurrogates(std::string& text, bool keptBytesToo);

} // namespace qp
