// Search rows: a full scan of 20 pages of 64000 characters that finds nothing, against the literal
// per-character rule, for search texts of 1, 8, 100 and 1000 characters in English notes, and of 1,
// 8 and 100 characters in Russian and in Chinese notes (there, one turn of the literal rule with 1000
// characters takes about ten seconds).
#include "Measurement.h"
#include "TextGenerator.h"

#include "Search.h"
#include "SearchReference.h"
#include "Utf16.h"

#include <initializer_list>
#include <string>

namespace {

using Language = bench::TextGenerator::Language;

template <typename Scan> int countMatches(const qp::Notebook& notebook, const std::string& key) {
    Scan scan(key);
    int matches = 0;
    while (scan.next(notebook))
        ++matches;
    return matches;
}

void addRows(std::vector<bench::Row>& rows, Language language, const std::string& what,
             std::initializer_list<std::size_t> lengths) {
    qp::Notebook notebook;
    bench::TextGenerator pages(1, language);
    for (int page = 1; page <= qp::kPageCount; ++page)
        notebook.pageText(page) = pages.text(qp::kPageTextLimit);

    bench::TextGenerator keys(2, language);
    for (const std::size_t length : lengths) {
        // Text of the same kind, so that its last characters are as common as in a real search; the
        // first is a "#", which the generated pages never hold, so nothing is found.
        std::string key = keys.text(length);
        std::size_t first = 0;
        qp::nextCodePoint(key, first);
        key = "#" + key.substr(first);

        int ours = -1;
        int reference = -1;
        // Ours at most as slow as the literal rule; for long search texts at most 1/50 of its time.
        const double target = length >= 100 ? 1.0 / 50 : 1;
        bench::Row row = bench::makeRow(
            "search, " + what + std::to_string(length) + " character" + (length > 1 ? "s" : ""),
            bench::alternate([&] { ours = countMatches<qp::SearchScan>(notebook, key); },
                             [&] { reference = countMatches<qp::LiteralSearchScan>(notebook, key); }, 5, 300),
            target);
        if (ours != 0 || reference != 0)
            bench::reportFault(row.name + ": matches found, ours " + std::to_string(ours) + ", reference " +
                               std::to_string(reference));
        rows.push_back(row);
    }
}

std::vector<bench::Row> searchRows() {
    std::vector<bench::Row> rows;
    addRows(rows, Language::English, "nothing found, ", {1, 8, 100, 1000});
    addRows(rows, Language::Russian, "Cyrillic, none found, ", {1, 8, 100});
    addRows(rows, Language::Chinese, "Chinese, none found, ", {1, 8, 100});
    return rows;
}

const bool kRegistered = bench::registerMeasurement({"search", searchRows});

} // namespace
