// Code pages for the core tests: code page 1252 from its table, and a small double-byte code page
// whose second bytes include 0x7C ("|") and ASCII letters, as 932, 936 and 950 have.
#pragma once

#include "CodePage.h"
#include "Utf16.h"

#include <cstdint>

namespace qp::test {

// Code page 1252; the five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same number, as Windows maps them.
class Fake1252 final : public CodePage {
public:
    bool decode(std::string_view bytes, std::string& out) const override {
        std::u16string wide;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            const char16_t u = b < 0x80 ? b : kHigh[b - 0x80];
            if (u == 0) return false;
            wide += u;
        }
        out = utf16ToUtf8(wide);
        return true;
    }
    bool encode(std::string_view text, std::string& out) const override {
        out.clear();
        for (const char16_t u : utf8ToUtf16(text)) {
            if (u < 0x80) {
                out += static_cast<char>(u);
                continue;
            }
            int found = -1;
            for (int i = 0; i < 128 && found < 0; ++i)
                if (kHigh[i] == u) found = i;
            if (found < 0) return false;
            out += static_cast<char>(0x80 + found);
        }
        return true;
    }
    bool isLeadByte(unsigned char) const override { return false; }

private:
    static constexpr char16_t kHigh[128] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
        0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
        0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
        0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
        0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
        0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
        0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
        0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
        0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
        0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
    };
};

// Lead bytes 0x81..0x84, second bytes 0x40..0x7E and 0x80..0xFC: the pair (l, t) is U+4E00 +
// (l - 0x81) * 0x100 + t. Single bytes 0x80..0xFF other than lead bytes map to nothing.
class FakeDoubleByte final : public CodePage {
public:
    static constexpr char16_t pair(unsigned lead, unsigned trail) {
        return static_cast<char16_t>(0x4E00 + (lead - 0x81) * 0x100 + trail);
    }
    bool decode(std::string_view bytes, std::string& out) const override {
        std::u16string wide;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                wide += b;
                continue;
            }
            if (!isLeadByte(b) || i + 1 >= bytes.size()) return false;
            const auto t = static_cast<unsigned char>(bytes[++i]);
            if (!trail(t)) return false;
            wide += pair(b, t);
        }
        out = utf16ToUtf8(wide);
        return true;
    }
    bool encode(std::string_view text, std::string& out) const override {
        out.clear();
        for (const char16_t u : utf8ToUtf16(text)) {
            if (u < 0x80) {
                out += static_cast<char>(u);
                continue;
            }
            if (u < pair(0x81, 0) || u > pair(0x84, 0xFF)) return false;
            const unsigned offset = u - 0x4E00u;
            const unsigned t = offset & 0xFF;
            if (!trail(static_cast<unsigned char>(t))) return false;
            out += static_cast<char>(0x81 + (offset >> 8));
            out += static_cast<char>(t);
        }
        return true;
    }
    bool isLeadByte(unsigned char b) const override { return b >= 0x81 && b <= 0x84; }

private:
    static bool trail(unsigned char t) { return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC); }
};

// The code page of most tests.
inline const CodePage& cp1252() {
    static const Fake1252 cp;
    return cp;
}

} // namespace qp::test
