// UTF-8 <-> UTF-16 for the W functions, through the core's conversions (wchar_t is 16 bits here).
#include "Wide.h"

#include "Utf16.h"

namespace platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring widen(std::string_view text) {
    const std::u16string wide = qp::utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string narrow(std::wstring_view text) {
    return qp::utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

} // namespace platform
