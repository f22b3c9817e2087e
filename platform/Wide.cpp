// UTF-8 <-> UTF-16 for the W functions, through the core's conversions (wchar_t is 16 bits here).
#include "Wide.h"

#include "Utf16.h"

namespace platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring widen(std::string_view text) {
    const std::u16string wide = qp::utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

void widenInto(std::string_view text, wchar_t* out, std::size_t size) {
    if (size == 0) return;
    const std::size_t written = qp::utf8ToUtf16(text, reinterpret_cast<char16_t*>(out), size - 1);
    out[written] = L'\0';
}

std::string narrow(std::wstring_view text) {
    return qp::utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

} // namespace platform
