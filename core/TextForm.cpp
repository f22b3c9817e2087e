// Decoding and encoding records in the code page and in UTF-8; a kept byte goes back as itself in
// the code page's form, and as U+FFFD in UTF-8.
#include "TextForm.h"

#include "ByteScan.h"
#include "CodePage.h"
#include "Utf16.h"

#include <utility>

namespace qp {

namespace {

// A file byte kept as its escape: ED B2 80..ED B3 BF in UTF-8.
bool escapeAt(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && static_cast<unsigned char>(text[at]) == 0xED &&
           (static_cast<unsigned char>(text[at + 1]) & 0xFE) == 0xB2;
}
unsigned char escapedByte(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(((static_cast<unsigned char>(text[at + 1]) & 3) << 6) |
                                      (static_cast<unsigned char>(text[at + 2]) & 0x3F));
}

// Character by character, for a record that does not decode whole: each character that decodes is
// taken, each byte of one that does not is kept as its escape.
std::string decodeByCharacter(const CodePage& cp, std::string_view bytes) {
    std::string text;
    std::string character;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (b < 0x80) {
            text += static_cast<char>(b);
            ++at;
            continue;
        }
        const std::size_t length = cp.isLeadByte(b) && at + 1 < bytes.size() ? 2 : 1;
        if (cp.decode(bytes.substr(at, length), character) && !character.empty()) {
            text += character;
            at += length;
        } else {
            // The second byte is tried again on its own: it may be a character (often ASCII).
            appendUtf8(text, escapeOfByte(b));
            ++at;
        }
    }
    return text;
}

} // namespace

std::string decodeCodePage(const CodePage& cp, std::string_view bytes, bool& allMapped) {
    if (isAscii(bytes)) return std::string(bytes);
    std::string text;
    if (cp.decode(bytes, text)) return text;
    allMapped = false;
    return decodeByCharacter(cp, bytes);
}

std::string decodeCodePage(const CodePage& cp, std::string&& bytes, bool& allMapped) {
    if (isAscii(bytes)) return std::move(bytes);
    return decodeCodePage(cp, std::string_view(bytes), allMapped);
}

bool encodeCodePage(const CodePage& cp, std::string_view text, std::string& out) {
    if (isAscii(text)) {
        out.append(text);
        return true;
    }
    std::string piece;
    std::size_t from = 0;
    const auto flush = [&](std::size_t to) {
        if (to == from) return true;
        if (!cp.encode(text.substr(from, to - from), piece)) return false;
        out += piece;
        return true;
    };
    for (std::size_t at = 0; at < text.size();) {
        if (!escapeAt(text, at)) {
            ++at;
            continue;
        }
        if (!flush(at)) return false;
        out += static_cast<char>(escapedByte(text, at));
        at += 3;
        from = at;
    }
    return flush(text.size());
}

bool encodeRecordExactly(const CodePage& cp, std::string_view text, bool barForQuote, std::string& out) {
    // A "|" of the page would come back as a double quote.
    if (barForQuote && findByte(text, 0, '|') != text.size()) return false;
    const std::size_t start = out.size();
    const bool ascii = isAscii(text);
    if (!encodeCodePage(cp, text, out)) return false;
    // A double quote byte is never part of another character in any code page.
    if (barForQuote) replaceByte(out.data() + start, out.size() - start, '"', '|');
    // ASCII is its own bytes in every code page; anything else is read back as the reader will.
    if (ascii) return true;
    bool allMapped = true;
    std::string back = decodeCodePage(cp, std::string_view(out).substr(start), allMapped);
    if (barForQuote) replaceByte(back.data(), back.size(), '|', '"');
    return back == text;
}

std::string decodeUtf8(std::string_view bytes, bool& allMapped) {
    std::string text;
    text.reserve(bytes.size());
    // Well-formed runs are copied whole; only a byte that starts no sequence is replaced.
    std::size_t run = 0;
    std::size_t at = 0;
    const std::size_t size = bytes.size();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    while (at < size) {
        // The common sequences are checked here without decoding: ASCII, two bytes, and three bytes
        // that are neither overlong nor a surrogate. A full page is over a hundred thousand of them.
        const unsigned char b = byte(at);
        if (b < 0x80) {
            ++at;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && at + 1 < size && (byte(at + 1) & 0xC0) == 0x80) {
            at += 2;
            continue;
        }
        if (b >= 0xE0 && b <= 0xEF && at + 2 < size && (byte(at + 1) & 0xC0) == 0x80 && (byte(at + 2) & 0xC0) == 0x80 &&
            !(b == 0xE0 && byte(at + 1) < 0xA0) && !(b == 0xED && byte(at + 1) >= 0xA0)) {
            at += 3;
            continue;
        }
        const std::size_t from = at;
        const char32_t c = nextCodePoint(bytes, at, true);
        if (isByteEscape(c) && at == from + 1) {
            allMapped = false;
            text.append(bytes.substr(run, from - run));
            appendUtf8(text, c);
            run = at;
        }
    }
    text.append(bytes.substr(run));
    return text;
}

namespace {

// A surrogate's three-byte form at `at`: ED A0..BF and a continuation byte.
bool surrogateAt(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && static_cast<unsigned char>(text[at]) == 0xED &&
           static_cast<unsigned char>(text[at + 1]) >= 0xA0;
}

} // namespace

void encodeUtf8(std::string_view text, std::string& out) {
    std::size_t from = 0;
    for (std::size_t at = findByte(text, 0, '\xED'); at < text.size(); at = findByte(text, at, '\xED')) {
        if (!surrogateAt(text, at)) {
            ++at;
            continue;
        }
        out.append(text.substr(from, at - from));
        out.append(kReplacementCharacter);
        at += 3;
        from = at;
    }
    out.append(text.substr(from));
}

bool holdsSurrogate(std::string_view text) {
    for (std::size_t at = findByte(text, 0, '\xED'); at < text.size(); at = findByte(text, at + 1, '\xED'))
        if (surrogateAt(text, at)) return true;
    return false;
}

bool replaceSurrogates(std::string& text, bool keptBytesToo) {
    bool replaced = false;
    // U+FFFD takes three bytes as a surrogate's form does: the text is mended in place.
    for (std::size_t at = findByte(text, 0, '\xED'); at < text.size(); at = findByte(text, at + 1, '\xED')) {
        if (!surrogateAt(text, at) || (!keptBytesToo && escapeAt(text, at))) continue;
        text.replace(at, 3, kReplacementCharacter);
        replaced = true;
        at += 2;
    }
    return replaced;
}

} // namespace qp
