// UTF-8 decoding by the well-formed byte sequences of the Unicode standard.
#include "Utf8.h"

namespace qp {

Utf8Char decodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    const Utf8Char invalid{lead, 1, false};
    std::size_t size = 0;
    char32_t code = 0;
    // The second byte's range is narrower after some leads: that is what rules out overlong forms,
    // surrogates and values beyond U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return invalid;
    }
    if (text.size() - at < size) return invalid;
    for (std::size_t i = 1; i < size; ++i) {
        const unsigned char next = byte(at + i);
        if (next < low || next > high) return invalid;
        low = 0x80;
        high = 0xBF;
        code = (code << 6) | (next & 0x3Fu);
    }
    return {code, size, true};
}

void appendUtf8(std::string& out, char32_t code) {
    const auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Bytes below 0x80 are most of most texts: one unit each, without a decode.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++units;
            ++at;
            continue;
        }
        const Utf8Char c = decodeUtf8(text, at);
        units += utf16Units(c);
        at += c.size;
    }
    return units;
}

} // namespace qp
