// Search rows: a full scan of 20 pages of 64000 characters that finds nothing, against the literal
// per-position rule, for search texts of 1, 8, 100 and 1000 characters.
#include "Measurement.h"
#include "TextGenerator.h"

#include "Search.h"
#include "SearchReference.h"

#include <cctype>
#include <string>

namespace {

qp::UpperTable AsciiUpper() {
    // The letters of the generated text are ASCII; the program takes its table from the platform.
    qp::UpperTable upper{};
    for (int b = 0; b < 256; ++b)
        upper[static_cast<std::size_t>(b)] = static_cast<unsigned char>(std::toupper(b));
    return upper;
}

template <typename Scan>
int CountMatches(const qp::Notebook& notebook, const std::string& key, const qp::UpperTable& upper) {
    Scan scan(key, upper);
    int matches = 0;
    while (scan.next(notebook))
        ++matches;
    return matches;
}

std::vector<bench::Row> SearchRows() {
    const qp::UpperTable upper = AsciiUpper();
    qp::Notebook notebook;
    bench::TextGenerator pages(1);
    for (int page = 1; page <= qp::PAGE_COUNT; ++page)
        notebook.pageText(page) = pages.Text(qp::PAGE_TEXT_LIMIT);

    std::vector<bench::Row> rows;
    bench::TextGenerator keys(2);
    for (const std::size_t length : {1, 8, 100, 1000}) {
        // Text of the same kind, so that its last characters are as common as in a real search; the
        // first is a "#", which the generated pages never hold, so nothing is found.
        std::string key = keys.Text(length);
        key[0] = '#';

        int ours = -1;
        int reference = -1;
        // Ours at most as slow as the literal rule; for long search texts at most 1/50 of its time.
        const double target = length >= 100 ? 1.0 / 50 : 1;
        bench::Row row = bench::MakeRow(
            "search, nothing found, " + std::to_string(length) + " character" + (length > 1 ? "s" : ""),
            bench::Alternate([&] { ours = CountMatches<qp::SearchScan>(notebook, key, upper); },
                             [&] { reference = CountMatches<qp::LiteralSearchScan>(notebook, key, upper); }, 5, 300),
            target);
        if (ours != 0 || reference != 0)
            bench::ReportFault(row.name + ": matches found, ours " + std::to_string(ours) + ", reference " +
                               std::to_string(reference));
        rows.push_back(row);
    }
    return rows;
}

const bool registered = bench::Register({"search", SearchRows});

} // namespace
