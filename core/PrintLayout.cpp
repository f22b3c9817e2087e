// The printed layout: a line buffer that a carriage return, a late space or its length in
// characters ends, and pages of 56 counted lines below 4 uncounted header lines.
#include "PrintLayout.h"

#include "Utf16.h"
#include "WideChars.h"

#include <utility>

namespace qp {
namespace {

// The printer as the layout sees it: a page is begun by the first line printed on it, and ending a
// page on which nothing was printed produces no sheet.
class PageSink {
public:
    void printLine(std::string_view line) {
        if (!m_pageOpen) {
            m_pages.emplace_back();
            m_pageOpen = true;
        }
        m_pages.back().emplace_back(line);
    }

    void endPage() { m_pageOpen = false; }

    std::vector<PrintedPage> take() { return std::move(m_pages); }

private:
    std::vector<PrintedPage> m_pages;
    bool m_pageOpen = false;
};

void printBlankLines(PageSink& sink, int count) {
    for (int i = 0; i < count; ++i)
        sink.printLine(kPrintBlankLine);
}

} // namespace

std::vector<PrintedPage> layoutPrint(std::string_view text) {
    PageSink sink;
    printBlankLines(sink, kPrintHeaderLines);
    std::string buffer;
    std::size_t columns = 0; // the buffer's characters, a wide one counted twice
    // The count starts at 1 and the page ends when it reaches 57: 56 counted lines a page, the
    // 56th printed line ending it even when the text stops right there.
    int lineCount = 1;
    const auto flush = [&] {
        sink.printLine(buffer);
        buffer.clear();
        columns = 0;
        ++lineCount;
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t c = nextCodePoint(text, at);
        buffer.append(text.substr(from, at - from));
        columns += isWideChar(c) ? 2 : 1;
        // Only the carriage return ends a line; the line feed after it opens the next buffer and
        // counts toward that line's length.
        if (c == '\r') {
            flush();
        } else if (c == ' ' && columns > kPrintSoftBreakAfter) {
            flush();
        } else if (columns > kPrintHardBreakAfter) {
            flush();
        }
        if (lineCount == kPrintLinesPerPage + 1) {
            sink.endPage();
            printBlankLines(sink, kPrintHeaderLines);
            lineCount = 1;
        }
    }
    sink.printLine(buffer); // the last buffer, printed even when empty
    printBlankLines(sink, kPrintTrailerLines);
    sink.endPage();
    return sink.take();
}

} // namespace qp
