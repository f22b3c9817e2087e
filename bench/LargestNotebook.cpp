// The largest notebook's pages and labels.
#include "LargestNotebook.h"

#include "Notebook.h"
#include "TextGenerator.h"
#include "Utf16.h"

#include <algorithm>

namespace bench {

namespace {

// Built once, on first use. One generator runs on through the pages in order, so the text of a
// page depends on the pages made before it. Both public sets derive from these pages.
const std::array<std::string, qp::kPageCount>& generatedPages() {
    static const std::array<std::string, qp::kPageCount> pages = [] {
        std::array<std::string, qp::kPageCount> made;
        TextGenerator generator(3);
        for (auto& page : made)
            page = generator.text(qp::kPageTextLimit);
        return made;
    }();
    return pages;
}

// Notebook pages count from 1 and the arrays from 0, hence the `page - 1`.
void fill(qp::Notebook& nb, const std::array<std::string, qp::kPageCount>& pages) {
    const auto labels = longestLabels();
    for (int page = 1; page <= qp::kPageCount; ++page) {
        nb.pageText(page) = pages[static_cast<std::size_t>(page - 1)];
        nb.pageLabel(page) = labels[static_cast<std::size_t>(page - 1)];
    }
    nb.currentPage = 1;
}

} // namespace

const std::array<std::string, qp::kPageCount>& largestPages() {
    // A "|" would make the file the Unicode form; as a double quote the file holds it as "|" again.
    static const std::array<std::string, qp::kPageCount> pages = [] {
        // `auto` drops the reference, so this is a copy and the shared generated pages keep their
        // "|".
        auto made = generatedPages();
        for (auto& page : made)
            std::replace(page.begin(), page.end(), '|', '"');
        return made;
    }();
    return pages;
}

const std::array<std::string, qp::kPageCount>& largestUnicodePages() {
    static const std::array<std::string, qp::kPageCount> pages = [] {
        auto made = generatedPages();
        for (std::size_t i = 0; i < made.size(); ++i) {
            std::string text;
            // Three bytes per character is enough: the Chinese characters take three in UTF-8, the
            // Cyrillic ones two, the rest stay as they are.
            text.reserve(made[i].size() * 3);
            for (const char c : made[i]) {
                const bool lower = c >= 'a' && c <= 'z';
                if (!lower && !(c >= 'A' && c <= 'Z')) {
                    text += c;
                    continue;
                }
                // The letter's place, 0 to 25. For 'c' it is 2: U+0432 on page 1 (i = 0), and
                // 0x4E00 + 194 = U+4EC2 on page 2, where 'C' gives the same character. The
                // highest, U+5779, is still one UTF-16 unit, so the page's length in those units
                // does not change.
                const auto letter = static_cast<char32_t>(lower ? c - 'a' : c - 'A');
                // Cyrillic а.. (lower case) and А.. on odd pages, common Chinese characters on even ones.
                const char32_t mapped = i % 2 == 0 ? (lower ? 0x430 : 0x410) + letter : 0x4E00 + letter * 97;
                qp::appendUtf8(text, mapped);
            }
            made[i] = std::move(text);
        }
        return made;
    }();
    return pages;
}

std::array<std::string, qp::kPageCount> longestLabels() {
    std::array<std::string, qp::kPageCount> labels;
    for (int page = 1; page <= qp::kPageCount; ++page) {
        std::string label = "Notes page " + std::to_string(page);
        // Pads with "x" up to the limit. The page number stands before the padding, which keeps
        // "1xx" and "10x" apart.
        label.resize(qp::kLabelLimit, 'x');
        labels[static_cast<std::size_t>(page - 1)] = label;
    }
    return labels;
}

void fillLargest(qp::Notebook& nb) {
    fill(nb, largestPages());
}

void fillLargestUnicode(qp::Notebook& nb) {
    fill(nb, largestUnicodePages());
}

} // namespace bench
