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
// came plus some unspecified bytes, when a character has no exact form there or the bytes would not
// decode to the same text again.
bool encodeCodePage(const CodePage& cp, std::string_view text, std::string& out);

// The page text of a record held in UTF-8; a byte that starts no well-formed sequence (a surrogate
// form included) becomes its escape and clears `allMapped`.
std::string decodeUtf8(std::string_view bytes, bool& allMapped);

// Appends the text's UTF-8 bytes (an escape as its own byte).
void encodeUtf8(std::string_view text, std::string& out);

} // namespace qp
