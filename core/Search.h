// The search across pages: which occurrences of a search text exist, one at a time, in page order.
#pragma once

#include "Notebook.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qp {

// An occurrence: page 1..kPageCount, the 1-based byte offset in that page's UTF-8 text where it
// starts, and how many bytes of the text it covers (a folded letter may be shorter or longer than
// the one typed: the Kelvin sign is three bytes, its k one).
struct Match {
    int page = 0;
    int pos = 0;
    int size = 0;
    bool operator==(const Match&) const = default;
};

// Where the match lies as the text area counts characters (UTF-16 units): its start and its end,
// exclusive, in `text`, the page's text it was found in.
std::pair<std::size_t, std::size_t> matchInUtf16(std::string_view text, const Match& match);

// The text of the question: the characters of `text` from byte offset `pos` (1-based) on, as many
// as make kSnippetLength UTF-16 units or fewer where the text ends first. A character beyond the
// Basic Multilingual Plane that would leave only its first half inside is left out.
std::string matchSnippet(const std::string& text, int pos);

// A search in progress. Every call of next() goes on from the last match over the page texts as they
// are stored at that moment: the notebook may change between two calls (the user switches pages or
// renames them while a question is open), and what is scanned next is the text as it is then.
//
// The result is that of trying every character: page p's length L is taken when the scan of page p
// begins; every byte offset below L where a character of the page's text starts is tried in order;
// it matches when the n characters from it, case-folded (foldCase), equal the case-folded search
// text. Overlapping occurrences are all reported. A byte that is no valid UTF-8 matches nothing.
//
// The scan reads the stored text itself, so it keeps no copy that could go stale. It looks for the
// byte forms of the search text's letters: each folded letter with its variants (k, K and the Kelvin
// sign), each a whole UTF-8 sequence, so that a form found is always a whole character of the text.
// A Horspool search over the forms as long as their folded letter finds the matches made of those;
// the rare variants of another length (the Kelvin sign, dotless i, old Cyrillic forms) are looked for
// on their own, and the few starts that could reach one are tried one by one.
class SearchScan {
public:
    // `key` must not be empty (an empty search box means no search).
    explicit SearchScan(std::string_view key);

    // The next match, or nothing once page kPageCount has been passed (then always nothing).
    std::optional<Match> next(const Notebook& notebook);

private:
    struct Form {
        unsigned char size = 0;
        std::array<unsigned char, 4> bytes{};
    };
    // The forms of one letter of the search text: first those as long as the folded letter.
    struct KeyLetter {
        std::array<Form, 4> forms{};
        unsigned char count = 0;
        unsigned char principal = 0;
    };

    static constexpr std::size_t kNotFound = std::string_view::npos;

    // The forms of a letter of the search text: its folded letter and the variants of that.
    static KeyLetter letterOf(char32_t code);
    // The size in bytes of the match that starts at `at`, or 0 when none does.
    std::size_t matchAt(std::string_view text, std::size_t at) const;
    // First start in [from, end) of a match made of principal forms only, or kNotFound.
    std::size_t findPrincipal(std::string_view text, std::size_t from, std::size_t end) const;
    // First offset at or after `from` where a form of another length begins, or kNotFound.
    std::size_t findOtherLength(std::string_view text, std::size_t from) const;
    // First start in [from, end) of any match, or kNotFound.
    std::size_t find(std::string_view text, std::size_t from, std::size_t end) const;

    std::vector<KeyLetter> m_key;
    bool m_matchesNothing = false;
    std::size_t m_principalSize = 0; // bytes of a match of principal forms
    std::size_t m_maxSize = 0;       // bytes of the longest possible match
    // Horspool's shifts over the principal forms' bytes, and which bytes can end such a match.
    std::array<std::size_t, 256> m_shift{};
    std::array<bool, 256> m_lastByte{};
    // The first bytes of the first letter's principal forms, for a search text of one letter.
    std::vector<unsigned char> m_firstBytes;
    std::vector<Form> m_otherLength;
    std::vector<unsigned char> m_otherFirstBytes;

    int m_page = 1;
    bool m_pageBegun = false;
    std::size_t m_limit = 0; // L of the page being scanned
    std::size_t m_next = 0;  // 0-based offset to try next
};

} // namespace qp
