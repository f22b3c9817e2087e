// Fitting a paste to the page's limit, and the notices about cut and mended text.
#include "Paste.h"

namespace qp {

namespace {

// Fits pasted UTF-16 text to the room left and words the notices about it. fitPaste cuts first and
// mends second, and its PasteFit carries both results to pasteNotice, which stays empty when
// neither happened. mendedPagesNotice serves text mended elsewhere and shares the page list
// wording.
bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
// These units lie inside the isLow range, so a test for lone halves must exempt them explicitly.
bool isKeptByte(char16_t u) {
    return u >= 0xDC80 && u <= 0xDCFF;
}

} // namespace

PasteFit fitPaste(std::u16string_view pasted, std::size_t room) {
    PasteFit fit;
    std::size_t take = pasted.size() <= room ? pasted.size() : room;
    // The half that does not fit goes with the half that would.
    if (take > 0 && take < pasted.size() && isHigh(pasted[take - 1]) && isLow(pasted[take])) --take;
    fit.text.assign(pasted.substr(0, take));
    // Counts units, not characters: with room 5 and six units ending in a pair, take drops from 5
    // to 4 and leftOut is 2.
    fit.leftOut = pasted.size() - take;
    for (std::size_t i = 0; i < fit.text.size(); ++i) {
        const char16_t u = fit.text[i];
        if (isHigh(u) && i + 1 < fit.text.size() && isLow(fit.text[i + 1])) {
            // Steps over the low half, which would otherwise be mended as a lone one on the next
            // turn.
            ++i;
            continue;
        }
        if ((isHigh(u) || isLow(u)) && !isKeptByte(u)) {
            // One unit replaces one unit, so the text still fits the room.
            fit.text[i] = u'\uFFFD';
            fit.halvesMended = true;
        }
    }
    return fit;
}

std::string pasteNotice(const PasteFit& fit, int limit) {
    std::string text;
    if (fit.leftOut == 1) {
        text = "A page holds at most " + std::to_string(limit) + " characters: the last pasted character was left out.";
    } else if (fit.leftOut > 1) {
        text = "A page holds at most " + std::to_string(limit) + " characters: the last " +
               std::to_string(fit.leftOut) + " pasted characters were left out.";
    }
    if (fit.halvesMended) {
        if (!text.empty()) text += "  ";
        text += "The pasted text held half of a character (a lone surrogate), which no file can keep: the page shows "
                "it as \"\uFFFD\".";
    }
    return text;
}

std::string mendedPagesNotice(const std::vector<int>& pages) {
    const bool one = pages.size() == 1;
    return pageListText(pages) +
           " held characters that no file can keep as they were: half of a character (a lone surrogate), or a byte "
           "read from the file that is no character where the pages need the Unicode form.  They are saved as "
           "\"\uFFFD\", as " +
           (one ? "the page now shows" : "the pages now show") + " them.";
}

std::string pageListText(const std::vector<int>& pages) {
    std::string list = pages.size() == 1 ? "Page " : "Pages ";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // For three pages, i = 1 adds a comma and i = 2, the last, adds "and".
        if (i > 0) list += i + 1 == pages.size() ? " and " : ", ";
        list += std::to_string(pages[i]);
    }
    return list;
}

} // namespace qp
