// Finding and replacing one byte value in page-sized texts, sixteen or eight bytes at a time: the C
// library's memchr under Wine goes byte by byte, and a page of 64000 characters is scanned on
// every load and every save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qp {

// Offset of the first `byte` in `text` at or after `from`, or text.size() when there is none;
// eight bytes at a time, for processors without 16-byte compares.
inline std::size_t findByteByWords(std::string_view text, std::size_t from, char byte) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
    std::size_t at = from;
    // A word holds the byte when one of its bytes XORed with the pattern is zero.
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        const std::uint64_t x = word ^ pattern;
        if ((x - kOnes) & ~x & kHighs) break;
    }
    for (; at < text.size(); ++at)
        if (text[at] == byte) return at;
    return text.size();
}

// Offset of the first `byte` in `text` at or after `from`, or text.size() when there is none.
inline std::size_t findByte(std::string_view text, std::size_t from, char byte) {
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(byte);
    std::size_t at = from;
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, pattern)));
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    for (; at < text.size(); ++at)
        if (text[at] == byte) return at;
    return text.size();
#else
    return findByteByWords(text, from, byte);
#endif
}

// Whether `bytes` is `text` with every `from` replaced by `to`, without making that copy.
inline bool equalsReplaced(std::string_view text, std::string_view bytes, char from, char to) {
    if (text.size() != bytes.size()) return false;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i fromPattern = _mm_set1_epi8(from);
    const __m128i toPattern = _mm_set1_epi8(to);
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
        const __m128i isFrom = _mm_cmpeq_epi8(t, fromPattern);
        const __m128i replaced = _mm_or_si128(_mm_and_si128(isFrom, toPattern), _mm_andnot_si128(isFrom, t));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(replaced, b)) != 0xFFFF) return false;
    }
#endif
    for (; at < text.size(); ++at)
        if (bytes[at] != (text[at] == from ? to : text[at])) return false;
    return true;
}

// True when every byte of `text` is below 0x80 and neither `a` nor `b`: one pass for the checks a
// page of plain text passes on every load.
inline bool asciiWithout(std::string_view text, char a, char b) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i aPattern = _mm_set1_epi8(a);
    const __m128i bPattern = _mm_set1_epi8(b);
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(chunk, aPattern), _mm_cmpeq_epi8(chunk, bPattern));
        if (_mm_movemask_epi8(_mm_or_si128(chunk, hit)) != 0) return false;
    }
#endif
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80 || text[at] == a || text[at] == b) return false;
    return true;
}

// Replaces every `from` in [data, data + size) by `to`.
inline void replaceByte(char* data, std::size_t size, char from, char to) {
    const std::string_view text(data, size);
    for (std::size_t at = findByte(text, 0, from); at < size; at = findByte(text, at + 1, from))
        data[at] = to;
}

} // namespace qp
