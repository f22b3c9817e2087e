// Fuzzes the search scan on any bytes: no crash, no sanitizer report, and every match, in order, the
// one that the literal per-character rule finds, whatever the page texts and the search text hold.
#include "Notebook.h"
#include "Search.h"
#include "SearchReference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The input: the search text up to the first NUL byte, then the page texts, each ended by a NUL.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t keyEnd = input.find('\0');
    if (keyEnd == 0 || keyEnd == std::string_view::npos) return 0;
    const std::string_view key = input.substr(0, keyEnd);
    qp::Notebook notebook;
    std::size_t at = keyEnd + 1;
    for (int page = 1; page <= qp::kPageCount && at < input.size(); ++page) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        notebook.pageText(page) = std::string(input.substr(at, end - at));
        at = end + 1;
    }
    qp::SearchScan fast(key);
    qp::LiteralSearchScan literal(key);
    for (;;) {
        const auto expected = literal.next(notebook);
        const auto got = fast.next(notebook);
        if (got != expected) {
            std::fprintf(stderr, "the scan found another match than the literal rule\n");
            std::abort();
        }
        if (!got) return 0;
    }
}
