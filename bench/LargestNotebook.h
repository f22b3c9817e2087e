// The largest notebook the program keeps: 20 full pages of realistic text and 20 labels of the
// longest length, the same on every run.
#pragma once

#include "Constants.h"

#include <array>
#include <string>

namespace qp {
class Notebook;
}

namespace bench {

// 20 pages of kPageTextLimit characters each (with line breaks and double quotes), in the letters
// of the code page: a notebook that today's form keeps.
const std::array<std::string, qp::kPageCount>& largestPages();

// The generator's pages as they come, "|" included, with every ASCII letter made a Cyrillic one on
// odd pages and a Chinese one on even pages (UTF-8; kPageTextLimit characters as the text area
// counts them): a notebook only the Unicode form keeps.
const std::array<std::string, qp::kPageCount>& largestUnicodePages();

// 20 labels of kLabelLimit characters, all different.
std::array<std::string, qp::kPageCount> longestLabels();

// The pages (LargestPages, or LargestUnicodePages) and the labels above in a notebook, page 1 current.
void fillLargest(qp::Notebook& nb);
void fillLargestUnicode(qp::Notebook& nb);

} // namespace bench
