// Checks a printout against the layout: the PDF that the cups-pdf queue made of the sample page,
// read back by pdfinfo and pdftotext, must hold the layout's pages with its text lines in order, in
// the rows and at the margins where the layout puts them.
//
//   print_pdf_check SAMPLE.txt PAGES LAYOUT.txt BBOX.html
//
// SAMPLE.txt: the page text as UTF-8 with LF line breaks (the driver put it into the text area with
// CR LF breaks; this does the same). PAGES: pdfinfo's page count. LAYOUT.txt:
// `pdftotext -layout` (a form feed ends each page). BBOX.html: `pdftotext -bbox-layout`.
#include "PrintLayout.h"
#include "Utf16.h"
#include "WideChars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The printer under Wine reports 300 dots per inch; the program puts text 70 dots below and 200 dots
// right of the printable area's corner, which cups-pdf maps to the page's corner.
constexpr double kPointsPerDot = 72.0 / 300.0;
constexpr double kTopMargin = 70 * kPointsPerDot;
constexpr double kLeftMargin = 200 * kPointsPerDot;

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        std::exit(2);
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.pop_back();
    return s;
}

bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// A text line of a sheet as the layout has it: its row on the sheet (header rows included), its
// drawn text (without the carriage return and line feed, which the program does not draw) and the
// column at which each of its words starts.
struct Row {
    int row;
    std::string text;
    std::vector<int> wordColumns;
};

// The characters of a printed line, each with whether it is wide and its column.
struct Printed {
    std::string character;
    bool wide;
    int column;
};

std::vector<Printed> characters(const std::string& text) {
    std::vector<Printed> characters;
    int column = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const bool wide = qp::isWideChar(qp::nextCodePoint(text, at));
        characters.push_back({text.substr(from, at - from), wide, column});
        column += wide ? 2 : 1;
    }
    return characters;
}

std::vector<int> wordColumns(const std::string& text) {
    const std::vector<Printed> printed = characters(text);
    std::vector<int> columns;
    for (std::size_t i = 0; i < printed.size(); ++i)
        if (printed[i].character != " " && (i == 0 || printed[i - 1].character == " "))
            columns.push_back(printed[i].column);
    return columns;
}

bool hasWide(const std::string& text) {
    for (const Printed& c : characters(text))
        if (c.wide) return true;
    return false;
}

// The line without the blanks beside its wide characters. A wide character's glyph is narrower than
// its two columns, and pdftotext reads the gaps after such glyphs as blanks or not, depending on the
// line; every other character must come back as it was drawn.
std::string withoutBlanksAtWide(const std::string& text) {
    const std::vector<Printed> printed = characters(text);
    std::string out;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const bool besideWide = (i > 0 && printed[i - 1].wide) || (i + 1 < printed.size() && printed[i + 1].wide);
        if (printed[i].character != " " || !besideWide) out += printed[i].character;
    }
    return out;
}

std::vector<std::vector<Row>> expectedSheets(const std::string& sample) {
    std::string text;
    for (const char c : sample) {
        if (c == '\n') text += '\r';
        text += c;
    }
    std::vector<std::vector<Row>> sheets;
    for (const qp::PrintedPage& page : qp::layoutPrint(text)) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < page.size(); ++i) {
            std::string drawn;
            for (const char c : page[i])
                if (c != '\r' && c != '\n') drawn += c;
            drawn = trimRight(drawn);
            if (!blank(drawn)) rows.push_back({static_cast<int>(i), drawn, wordColumns(drawn)});
        }
        sheets.push_back(std::move(rows));
    }
    return sheets;
}

// pdftotext -layout: sheets end with a form feed; blank lines do not show where the text is.
std::vector<std::vector<std::string>> layoutSheets(const std::string& layout) {
    std::vector<std::vector<std::string>> sheets(1);
    std::string line;
    for (const char c : layout) {
        if (c == '\f' || c == '\n') {
            line = trimRight(line);
            if (!blank(line)) sheets.back().push_back(line);
            line.clear();
            if (c == '\f') sheets.emplace_back();
        } else {
            line += c;
        }
    }
    if (!blank(trimRight(line))) sheets.back().push_back(trimRight(line));
    if (sheets.back().empty()) sheets.pop_back(); // after the last form feed
    return sheets;
}

double attribute(const std::string& tag, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = tag.find(key);
    return at == std::string::npos ? NAN : std::atof(tag.c_str() + at + key.size());
}

// pdftotext -bbox-layout: the text lines of every sheet, top to bottom, each with its top edge and
// the left edges of its words. A row whose words lie far apart can come as several lines at one
// height; they are joined.
struct BoxRow {
    double top;
    std::vector<double> wordLefts;
};

std::vector<std::vector<BoxRow>> boxSheets(const std::string& html) {
    std::vector<std::vector<BoxRow>> sheets;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        const std::size_t end = html.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = html.substr(at, end - at);
        if (tag.rfind("<page ", 0) == 0) sheets.emplace_back();
        if (!sheets.empty() && tag.rfind("<line ", 0) == 0) sheets.back().push_back({attribute(tag, "yMin"), {}});
        if (!sheets.empty() && !sheets.back().empty() && tag.rfind("<word ", 0) == 0)
            sheets.back().back().wordLefts.push_back(attribute(tag, "xMin"));
        at = end;
    }
    for (std::vector<BoxRow>& lines : sheets) {
        std::stable_sort(lines.begin(), lines.end(), [](const BoxRow& a, const BoxRow& b) { return a.top < b.top; });
        std::vector<BoxRow> rows;
        for (const BoxRow& line : lines) {
            if (!rows.empty() && std::fabs(line.top - rows.back().top) < 1.0)
                rows.back().wordLefts.insert(rows.back().wordLefts.end(), line.wordLefts.begin(), line.wordLefts.end());
            else
                rows.push_back(line);
        }
        for (BoxRow& row : rows)
            std::sort(row.wordLefts.begin(), row.wordLefts.end());
        lines = rows;
    }
    return sheets;
}

// Positions that should lie on a grid, position = origin + index * step: the least-squares grid
// and the largest distance of a position from it.
struct Grid {
    double origin = 0;
    double step = 0;
    double worst = 0;
};

Grid fitGrid(const std::vector<std::pair<int, double>>& points) {
    double n = 0, si = 0, sp = 0, sii = 0, sip = 0;
    for (const auto& [i, p] : points) {
        n += 1;
        si += i;
        sp += p;
        sii += double(i) * i;
        sip += i * p;
    }
    Grid grid;
    grid.step = (n * sip - si * sp) / (n * sii - si * si);
    grid.origin = (sp - grid.step * si) / n;
    for (const auto& [i, p] : points)
        grid.worst = std::max(grid.worst, std::fabs(grid.origin + grid.step * i - p));
    return grid;
}

int g_failures = 0;

void fail(const std::string& what) {
    std::cout << "MISMATCH: " << what << "\n";
    ++g_failures;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: print_pdf_check SAMPLE.txt PAGES LAYOUT.txt BBOX.html\n";
        return 2;
    }
    const auto expected = expectedSheets(readFile(argv[1]));
    const int pdfPages = std::atoi(argv[2]);
    const auto printed = layoutSheets(readFile(argv[3]));
    const auto boxes = boxSheets(readFile(argv[4]));

    if (pdfPages != static_cast<int>(expected.size()))
        fail("the PDF has " + std::to_string(pdfPages) + " pages, the layout " + std::to_string(expected.size()));
    if (printed.size() != expected.size() || boxes.size() != expected.size())
        fail("pdftotext found " + std::to_string(printed.size()) + " sheets with text, the layout has " +
             std::to_string(expected.size()));

    // Text lines in order, sheet by sheet.
    std::size_t lines = 0;
    for (std::size_t s = 0; s < std::min(printed.size(), expected.size()); ++s) {
        const std::string where = "sheet " + std::to_string(s + 1);
        if (printed[s].size() != expected[s].size())
            fail(where + " has " + std::to_string(printed[s].size()) + " text lines, the layout " +
                 std::to_string(expected[s].size()));
        for (std::size_t i = 0; i < std::min(printed[s].size(), expected[s].size()); ++i, ++lines)
            if (withoutBlanksAtWide(printed[s][i]) != withoutBlanksAtWide(expected[s][i].text))
                fail(where + " line " + std::to_string(i + 1) + ":\n  printed [" + printed[s][i] + "]\n  layout  [" +
                     expected[s][i].text + "]");
    }

    // Places: every line's top edge lies on one grid of line advances, and every word's left edge on
    // one grid of character widths (a fixed-pitch face), so the header lines, the empty lines, the
    // sheet breaks, the blanks and the margins are where the layout puts them.
    std::vector<std::pair<int, double>> rows;    // (row, top edge)
    std::vector<std::pair<int, double>> columns; // (column, left edge)
    for (std::size_t s = 0; s < std::min(boxes.size(), expected.size()); ++s) {
        const std::string where = "sheet " + std::to_string(s + 1);
        if (boxes[s].size() != expected[s].size()) {
            fail(where + " has text at " + std::to_string(boxes[s].size()) + " heights, the layout has " +
                 std::to_string(expected[s].size()) + " text lines");
            continue;
        }
        for (std::size_t i = 0; i < boxes[s].size(); ++i) {
            rows.emplace_back(expected[s][i].row, boxes[s][i].top);
            const std::vector<int>& want = expected[s][i].wordColumns;
            const std::vector<double>& got = boxes[s][i].wordLefts;
            // Words of wide characters are not cut where the blanks are: only the line's first word
            // is placed.
            if (hasWide(expected[s][i].text)) {
                if (!want.empty() && !got.empty()) columns.emplace_back(want.front(), got.front());
                continue;
            }
            if (want.size() != got.size()) {
                fail(where + " line " + std::to_string(i + 1) + " has " + std::to_string(got.size()) +
                     " words, the layout " + std::to_string(want.size()));
                continue;
            }
            for (std::size_t w = 0; w < want.size(); ++w)
                columns.emplace_back(want[w], got[w]);
        }
    }
    if (rows.size() < 2 || columns.size() < 2) {
        fail("too little text to place the lines");
        return 1;
    }
    const Grid down = fitGrid(rows);
    const Grid across = fitGrid(columns);
    if (down.worst > down.step / 4)
        fail("a line lies " + number(down.worst) + " pt off the grid of " + number(down.step) + " pt rows");
    // The top of row 0 is the top margin plus the little that the glyph box lies below the cell's top.
    if (down.origin < kTopMargin - 0.5 || down.origin > kTopMargin + down.step / 2)
        fail("row 0 lies at " + number(down.origin) + " pt, the top margin at " + number(kTopMargin) + " pt");
    if (across.worst > across.step / 4)
        fail("a word starts " + number(across.worst) + " pt off the grid of " + number(across.step) +
             " pt columns: the face is not of fixed pitch");
    if (std::fabs(across.origin - kLeftMargin) > 0.5)
        fail("column 0 lies at " + number(across.origin) + " pt, the left margin at " + number(kLeftMargin) + " pt");

    std::printf("layout: %zu sheets, %zu text lines; in the PDF rows are %.2f pt apart from %.2f pt, columns %.2f "
                "pt apart from %.2f pt\n",
                expected.size(), lines, down.step, down.origin, across.step, across.origin);
    if (g_failures) {
        std::printf("%d mismatches between the PDF and the layout\n", g_failures);
        return 1;
    }
    std::printf("the PDF holds the layout's sheets and lines\n");
    return 0;
}
