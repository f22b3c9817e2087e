// The Win32 edge of the program's text: UTF-8 inside, UTF-16 (wchar_t) in every ...W call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to the UTF-16 the W functions take, and back; exact inverses for any text the program
// holds (the core's Utf16.h says how a byte that did not map is kept).
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The same into a buffer of `size` characters, NUL-terminated, without allocating (a notice of
// "Out of memory" must still be shown): as much of the text as fits, never half a pair.
void widenInto(std::string_view text, wchar_t* out, std::size_t size);

} // namespace platform
