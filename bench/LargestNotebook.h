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

// 20 pages of PAGE_TEXT_LIMIT characters each (with line breaks, double quotes and "|").
const std::array<std::string, qp::PAGE_COUNT>& LargestPages();

// 20 labels of LABEL_LIMIT characters, all different.
std::array<std::string, qp::PAGE_COUNT> LongestLabels();

// The pages and labels above in a notebook, page 1 current.
void FillLargest(qp::Notebook& nb);

} // namespace bench
