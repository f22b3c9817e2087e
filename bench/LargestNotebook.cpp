// The largest notebook's pages and labels.
#include "LargestNotebook.h"

#include "Notebook.h"
#include "TextGenerator.h"

namespace bench {

const std::array<std::string, qp::PAGE_COUNT>& LargestPages() {
    static const std::array<std::string, qp::PAGE_COUNT> pages = [] {
        std::array<std::string, qp::PAGE_COUNT> made;
        TextGenerator generator(3);
        for (auto& page : made)
            page = generator.Text(qp::PAGE_TEXT_LIMIT);
        return made;
    }();
    return pages;
}

std::array<std::string, qp::PAGE_COUNT> LongestLabels() {
    std::array<std::string, qp::PAGE_COUNT> labels;
    for (int page = 1; page <= qp::PAGE_COUNT; ++page) {
        std::string label = "Notes page " + std::to_string(page);
        label.resize(qp::LABEL_LIMIT, 'x');
        labels[static_cast<std::size_t>(page - 1)] = label;
    }
    return labels;
}

void FillLargest(qp::Notebook& nb) {
    const auto labels = LongestLabels();
    for (int page = 1; page <= qp::PAGE_COUNT; ++page) {
        nb.pageText(page) = LargestPages()[static_cast<std::size_t>(page - 1)];
        nb.pageLabel(page) = labels[static_cast<std::size_t>(page - 1)];
    }
    nb.currentPage = 1;
}

} // namespace bench
