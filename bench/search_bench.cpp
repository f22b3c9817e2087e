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

template <typename Scan> int CountMatches(const qp::Notebook& notebook, const std::string& key) {
    Scan scan(key);
    int matches = 0;
    while (scan.next(notebook))
        ++matches;
    return matches;
}

void AddRows(std::vector<bench::Row>& rows, Language language, const std::string& what,
             std::initializer_list<std::size_t> lengths) {
    qp::Notebook notebook;
    bench::TextGenerator pages(1, language);
    for (int page = 1; page <= qp::PAGE_COUNT; ++page)
        notebook.pageText(page) = pages.Text(qp::PAGE_TEXT_LIMIT);

    bench::TextGenerator keys(2, language);
    for (const std::size_t length : lengths) {
        // Text of the same kind, so that its last characters are as common as in a real search; the
        // first is a "#", which the generated pages never hold, so nothing is found.
        std::string key = keys.Text(length);
        std::size_t first = 0;
        qp::nextCodePoint(key, first);
        key = "#" + key.substr(first);

        int ours = -1;
        int reference = -1;
        // Ours at most as slow as the literal rule; for long search texts at most 1/50 of its time.
        const double target = length >= 100 ? 1.0 / 50 : 1;
        bench::Row row = bench::MakeRow(
            "search, " + what + std::to_string(length) + " character" + (length > 1 ? "s" : ""),
            bench::Alternate([&] { ours = CountMatches<qp::SearchScan>(notebook, key); },
                             [&] { reference = CountMatches<qp::LiteralSearchScan>(notebook, key); }, 5, 300),
            target);
        if (ours != 0 || reference != 0)
            bench::ReportFault(row.name + ": matches found, ours " + std::to_string(ours) + ", reference " +
                               std::to_string(reference));
        rows.push_back(row);
    }
}

std::vector<bench::Row> SearchRows() {
    std::vector<bench::Row> rows;
    AddRows(rows, Language::English, "nothing found, ", {1, 8, 100, 1000});
    AddRows(rows, Language::Russian, "Cyrillic, none found, ", {1, 8, 100});
    AddRows(rows, Language::Chinese, "Chinese, none found, ", {1, 8, 100});
    return rows;
}

const bool registered = bench::Register({"search", SearchRows});

} // namespace
