// The ANSI code page adapter under Wine, on code page 1252 (the test prefix's locale).
#include "Utf16.h"
#include "Win32CodePage.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <string>

TEST_CASE("the system code page decodes and encodes exactly, with no look-alike and no default character") {
    REQUIRE(GetACP() == 1252);
    const platform::Win32CodePage cp;
    std::string bytes;
    CHECK(cp.encode("café €5 ˜", bytes));
    CHECK(bytes == "caf\xE9 \x80"
                   "5 \x98");
    std::string text;
    CHECK(cp.decode(bytes, text));
    CHECK(text == "café €5 ˜");
    // Ł has the best fit L, Ω the default "?": neither is an exact form; nor is half a pair.
    const std::string half = qp::utf16ToUtf8(std::u16string{0xD83D});
    for (const std::string& foreign :
         {std::string("Łódź"), std::string("Ω"), std::string("你"), std::string("😀"), half}) {
        CAPTURE(foreign);
        CHECK_FALSE(cp.encode(foreign, bytes));
    }
    CHECK_FALSE(cp.isLeadByte(0x83));
}
