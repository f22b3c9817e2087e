// The ANSI code page through MultiByteToWideChar and WideCharToMultiByte, and the program's one
// conversion between its UTF-8 and their UTF-16.
#include "Win32CodePage.h"

#include "Wide.h"

#include <windows.h>

#include <climits>

namespace platform {

bool Win32CodePage::decode(std::string_view bytes, std::string& out) const {
    out.clear();
    if (bytes.empty()) return true;
    if (bytes.size() > INT_MAX) return false;
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS: a byte with no character fails the call instead of becoming U+FFFD or
    // "?", so that the caller can keep it.
    const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (units <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), units) != units)
        return false;
    out = narrow(wide);
    return true;
}

bool Win32CodePage::encode(std::string_view text, std::string& out) const {
    out.clear();
    if (text.empty()) return true;
    const std::wstring wide = widen(text);
    if (wide.size() > INT_MAX / 2) return false;
    const int size = static_cast<int>(wide.size());
    // No best fit (Ł would become L) and a check for the default character: either would change
    // the text on the next start without a word.
    BOOL usedDefault = FALSE;
    const int bytes =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault) return false;
    out.resize(static_cast<std::size_t>(bytes));
    usedDefault = FALSE;
    const int got =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), bytes, nullptr, &usedDefault);
    return got == bytes && !usedDefault;
}

bool Win32CodePage::isLeadByte(unsigned char byte) const {
    return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE;
}

} // namespace platform
