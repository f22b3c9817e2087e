// The search scan: the byte forms of the case-folded search text, found by a Horspool search over
// the stored page texts.
#include "Search.h"

#include "ByteScan.h"
#include "CaseFold.h"
#include "Utf16.h"

#include <algorithm>
#include <cstring>

namespace qp {

// The start is not checked to be a character boundary. A `pos` below 1 or past the last byte gives
// an empty string, so a match left over from a longer text cannot make substr throw.
std::string matchSnippet(const std::string& text, int pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size()) return {};
    const std::size_t begin = static_cast<std::size_t>(pos - 1);
    std::size_t at = begin;
    std::size_t units = 0;
    while (at < text.size()) {
        std::size_t next = at;
        const std::size_t size = nextCodePoint(text, next) >= 0x10000 ? 2 : 1;
        // The size is tested before it is added: with one unit left, a character needing two ends
        // the loop and `at` stays on its boundary.
        if (units + size > static_cast<std::size_t>(kSnippetLength)) break;
        units += size;
        at = next;
    }
    return text.substr(begin, at - begin);
}

std::pair<std::size_t, std::size_t> matchInUtf16(std::string_view text, const Match& match) {
    // The page may have become shorter since the match was found. A start past the end would make
    // substr throw, so it is clamped, and such a match comes back as an empty range at the end of
    // the text.
    const auto start = std::min(text.size(), static_cast<std::size_t>(match.pos - 1));
    const std::size_t begin = utf16Length(text.substr(0, start));
    return {begin, begin + utf16Length(text.substr(start, static_cast<std::size_t>(match.size)))};
}

// Sorts the forms by length around the folded letter's own. For k, the forms k and K give
// principal = 2, and the three-byte Kelvin sign comes after them, so count = 3.
SearchScan::KeyLetter SearchScan::letterOf(char32_t code) {
    const char32_t folded = foldCase(code);
    std::vector<char32_t> codes{folded};
    for (const char32_t variant : caseVariants(folded))
        codes.push_back(variant);
    KeyLetter letter;
    std::vector<Form> other;
    std::size_t principalSize = 0;
    for (const char32_t c : codes) {
        std::string encoded;
        appendUtf8(encoded, c);
        Form form;
        form.size = static_cast<unsigned char>(encoded.size());
        // The bytes past `size` stay zero from the initializer, so forms can be compared as whole
        // arrays when the constructor drops duplicates.
        std::memcpy(form.bytes.data(), encoded.data(), encoded.size());
        // The folded letter comes first: its length is the principal one.
        if (principalSize == 0) principalSize = form.size;
        if (form.size == principalSize)
            letter.forms[letter.principal++] = form;
        else
            other.push_back(form);
    }
    letter.count = letter.principal;
    for (const Form& form : other)
        letter.forms[letter.count++] = form;
    return letter;
}

// Builds the letters first, then the tables derived from them. The tables need the full
// m_principalSize, so they can be filled only after the whole key has been read.
SearchScan::SearchScan(std::string_view key) {
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t from = at;
        const char32_t code = nextCodePoint(key, at);
        if (at - from == 1 && code >= 0x80) { // a byte that starts no UTF-8 sequence
            m_matchesNothing = true;
            continue;
        }
        const KeyLetter letter = letterOf(code);
        // A letter's principal forms all have one length, so the first stands for them.
        m_principalSize += letter.forms[0].size;
        std::size_t longest = 0;
        for (std::size_t k = 0; k < letter.count; ++k) {
            const Form& form = letter.forms[k];
            longest = std::max<std::size_t>(longest, form.size);
            if (k < letter.principal) continue;
            const auto same = [&](const Form& f) { return f.size == form.size && f.bytes == form.bytes; };
            // A letter that repeats in the key adds its forms once: "kk" lists the Kelvin sign a
            // single time.
            if (std::none_of(m_otherLength.begin(), m_otherLength.end(), same)) m_otherLength.push_back(form);
            // Kept distinct because findOtherLength scans the page once for each byte in this
            // list.
            if (std::find(m_otherFirstBytes.begin(), m_otherFirstBytes.end(), form.bytes[0]) == m_otherFirstBytes.end())
                m_otherFirstBytes.push_back(form.bytes[0]);
        }
        m_maxSize += longest;
        m_key.push_back(letter);
    }
    if (m_key.empty()) m_matchesNothing = true;
    if (m_matchesNothing) return;

    // Horspool over the principal forms, each byte offset j of a match holding any of its letters'
    // forms' bytes there: the shift for a window whose last byte is b is how far back b last can
    // occur before the last offset (m when it cannot).
    const std::size_t m = m_principalSize;
    // From here on m is at least 1, since an empty or invalid key has already returned.
    m_shift.fill(m);
    std::size_t offset = 0;
    for (const KeyLetter& letter : m_key) {
        for (std::size_t k = 0; k < letter.principal; ++k) {
            const Form& form = letter.forms[k];
            for (std::size_t t = 0; t < form.size; ++t) {
                const std::size_t j = offset + t;
                // The last offset gives no shift, as it would be 0 and the search would stand
                // still. For "ab", m is 2: a and A get shift 1, while b and B keep 2 and are
                // marked as last bytes.
                if (j + 1 < m)
                    m_shift[form.bytes[t]] = std::min(m_shift[form.bytes[t]], m - 1 - j);
                else
                    m_lastByte[form.bytes[t]] = true;
            }
        }
        offset += letter.forms[0].size;
    }
    const KeyLetter& first = m_key.front();
    for (std::size_t k = 0; k < first.principal; ++k)
        if (std::find(m_firstBytes.begin(), m_firstBytes.end(), first.forms[k].bytes[0]) == m_firstBytes.end())
            m_firstBytes.push_back(first.forms[k].bytes[0]);
}

// Takes the first form that fits, with no going back: forms are whole UTF-8 sequences, so none is
// the beginning of another. `at` must not exceed the text's size, or the subtraction below wraps.
// For the key "kk", a k followed by the Kelvin sign gives 1 + 3 = 4.
std::size_t SearchScan::matchAt(std::string_view text, std::size_t at) const {
    const std::size_t start = at;
    for (const KeyLetter& letter : m_key) {
        std::size_t k = 0;
        for (; k < letter.count; ++k) {
            const Form& form = letter.forms[k];
            if (text.size() - at >= form.size && std::memcmp(text.data() + at, form.bytes.data(), form.size) == 0)
                break;
        }
        if (k == letter.count) return 0;
        at += letter.forms[k].size;
    }
    return at - start;
}

std::size_t SearchScan::findPrincipal(std::string_view text, std::size_t from, std::size_t end) const {
    const std::size_t m = m_principalSize;
    // Without this the unsigned subtraction below would wrap. With 10 bytes of text and m = 3,
    // `last` is 8, so 7 is the highest start tried.
    if (text.size() < m) return kNotFound;
    const std::size_t last = std::min(end, text.size() - m + 1);
    if (m_key.size() == 1) {
        // Each first byte is looked for only before the nearest match so far, so a call costs the
        // distance to its result once per byte, however many matches the page holds.
        std::size_t best = last;
        for (const unsigned char byte : m_firstBytes) {
            // Only the start has to lie before `best`; matchAt gets the whole text, because a form
            // of several bytes may run past it.
            const std::string_view before = text.substr(0, best);
            for (std::size_t at = findByte(before, from, static_cast<char>(byte)); at < best;
                 at = findByte(before, at + 1, static_cast<char>(byte)))
                if (matchAt(text, at) != 0) {
                    best = at;
                    break;
                }
        }
        return best < last ? best : kNotFound;
    }
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t s = from; s < last;) {
        const unsigned char c = hay[s + m - 1];
        if (m_lastByte[c] && matchAt(text, s) != 0) return s;
        // Taken after a failed comparison too. For "ab" in "xxab", the x at offset 1 moves the
        // window by 2, straight onto the match.
        s += m_shift[c];
    }
    return kNotFound;
}

// When no letter has a form of another length, the list of first bytes is empty and this returns
// at once, leaving the whole search to findPrincipal.
std::size_t SearchScan::findOtherLength(std::string_view text, std::size_t from) const {
    std::size_t best = text.size();
    for (const unsigned char byte : m_otherFirstBytes) {
        const std::string_view before = text.substr(0, best);
        for (std::size_t at = findByte(before, from, static_cast<char>(byte)); at < best;
             at = findByte(before, at + 1, static_cast<char>(byte))) {
            const auto here = [&](const Form& f) {
                return text.size() - at >= f.size && std::memcmp(text.data() + at, f.bytes.data(), f.size) == 0;
            };
            if (std::any_of(m_otherLength.begin(), m_otherLength.end(), here)) {
                best = at;
                break;
            }
        }
    }
    return best < text.size() ? best : kNotFound;
}

std::size_t SearchScan::find(std::string_view text, std::size_t from, std::size_t end) const {
    while (from < end) {
        const std::size_t other = findOtherLength(text, from);
        if (other == kNotFound) return findPrincipal(text, from, end);
        // A match that starts m_maxSize bytes or more before the variant cannot reach it, and no
        // variant of another length lies between `from` and it: such matches are of principal forms.
        const std::size_t principalEnd = std::min(end, other >= m_maxSize ? other - m_maxSize + 1 : 0);
        if (from < principalEnd) {
            const std::size_t found = findPrincipal(text, from, principalEnd);
            if (found != kNotFound) return found;
        }
        // The variant's own offset is included, since a match may begin with it. Starts inside a
        // character fail by themselves, as no form begins with a continuation byte.
        for (std::size_t s = std::max(from, principalEnd); s <= other && s < end; ++s)
            if (matchAt(text, s) != 0) return s;
        // Every start up to the variant has been tried by now.
        from = other + 1;
    }
    return kNotFound;
}

std::optional<Match> SearchScan::next(const Notebook& notebook) {
    while (!m_matchesNothing && m_page <= kPageCount) {
        const std::string& text = notebook.pageText(m_page);
        if (!m_pageBegun) {
            m_pageBegun = true;
            m_limit = text.size();
            m_next = 0;
        }
        // Text added since the page was begun offers no new starts, and text removed lowers the
        // bound. The bound is on starts only, so a match may end beyond it.
        const std::size_t end = std::min(m_limit, text.size());
        if (m_next < end) {
            const std::size_t found = find(text, m_next, end);
            if (found != kNotFound) {
                // Going on one byte after the start, not after the end, is what reports overlaps:
                // "aa" in "aaa" is found at 1 and 2.
                m_next = found + 1;
                return Match{m_page, static_cast<int>(found + 1), static_cast<int>(matchAt(text, found))};
            }
        }
        ++m_page;
        // Makes the next page take its own length and start from offset 0.
        m_pageBegun = false;
    }
    return std::nullopt;
}

} // namespace qp
