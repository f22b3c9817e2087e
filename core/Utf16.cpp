// Conversions between the core's UTF-8 and the UTF-16 of the Win32 edge.
#include "Utf16.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qp {

// Tests the largest blocks first and leaves the rest to the smaller steps: with SSE2, 45 bytes go
// as two chunks of 16, one word of 8 and five single bytes.
bool isAscii(std::string_view text) {
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // The mask gathers the top bit of each of the 16 bytes, so it is zero only when all are
        // below 0x80.
        if (_mm_movemask_epi8(chunk) != 0) return false;
    }
#endif
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since the text may start at any
        // alignment.
        std::memcpy(&word, text.data() + at, 8);
        if (word & kHighs) return false;
    }
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
    return true;
}

// `at` must be below text.size(). Each call advances it by at least one byte, which is what ends
// the callers' loops.
char32_t nextCodePoint(std::string_view text, std::size_t& at, bool strict) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) {
        ++at;
        return b0;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // Leads 0x80..0xC1 and 0xF5..0xFF match no branch; `length` stays 0 and the byte ends as an
    // escape.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1Fu, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0Fu, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07u, minimum = 0x10000;
    }
    if (length != 0 && at + length <= text.size()) {
        bool formed = true;
        for (std::size_t i = 1; i < length && formed; ++i) {
            const unsigned char b = byte(at + i);
            formed = (b & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (b & 0x3Fu);
        }
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        // `minimum` turns away overlong forms: E0 80 80 has the right shape but gives 0, below
        // 0x800.
        if (formed && c >= minimum && c <= 0x10FFFF && !(strict && surrogate)) {
            at += length;
            return c;
        }
    }
    // Only the first byte is given up, and the next call tries the one after it as a lead. With
    // `strict`, ED A0 80 thus comes back as 0xDCED, 0xDCA0 and 0xDC80.
    ++at;
    return escapeOfByte(b0);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    // Enough for any text, as no sequence gives more units than it has bytes (four bytes give two
    // units).
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // Runs of ASCII, nearly all of most pages, are copied without decoding.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            out += static_cast<char16_t>(text[at++]);
            continue;
        }
        const char32_t c = nextCodePoint(text, at);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits give 0xD83D, the lower ten
            // 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
}

// Stops at the first character that does not fit and writes no terminator; widenInto keeps one
// unit back for its own.
std::size_t utf8ToUtf16(std::string_view text, char16_t* out, std::size_t room) {
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = nextCodePoint(text, at);
        if (c < 0x10000) {
            if (written + 1 > room) break;
            out[written++] = static_cast<char16_t>(c);
        } else {
            // With one unit of room left a pair is dropped whole, so the count returned can be one
            // less than `room`.
            if (written + 2 > room) break;
            out[written++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out[written++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return written;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    utf8ToUtf16(text, out);
    return out;
}

void utf16ToUtf8(std::u16string_view text, std::string& out) {
    out.clear();
    // Only a first guess: a single unit can take up to three bytes, and the string then grows.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate at the end of the text, or before anything but a low one, fails this
        // test and is appended alone in three bytes.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        appendUtf8(out, c);
    }
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    utf16ToUtf8(text, out);
    return out;
}

// Counts by the same decoding as utf8ToUtf16, so the result equals the length of the converted
// text, escapes included.
std::size_t utf16Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at, ++count;
            continue;
        }
        count += nextCodePoint(text, at) >= 0x10000 ? 2 : 1;
    }
    return count;
}

} // namespace qp
