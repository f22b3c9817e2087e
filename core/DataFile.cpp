// Writing and reading the note data file's records.
#include "DataFile.h"

#include "ByteScan.h"
#include "Notebook.h"
#include "Records.h"

namespace qp {

std::string noteDataBytes(const Notebook& nb) {
    std::string out;
    noteDataBytes(nb, out);
    return out;
}

void noteDataBytes(const Notebook& nb, std::string& out) {
    std::size_t size = 0;
    for (int page = 1; page <= PAGE_COUNT; ++page)
        size += nb.pageText(page).size() + 4;
    out.clear();
    out.reserve(size);
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        const std::string& text = nb.pageText(page);
        // The quotes go in as they are and are replaced in the file's bytes, behind the opening quote.
        const std::size_t start = out.size() + 1;
        writeQuotedLine(out, text);
        replaceByte(out.data() + start, text.size(), '"', '|');
    }
}

void readNoteData(std::string_view bytes, Notebook& nb) {
    // The program never writes a byte-order mark, so no file of its own relies on one; an editor
    // that adds it would otherwise put it into page 1, unquoted, and shift every later page.
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) bytes.remove_prefix(kUtf8Mark.size());
    RecordReader reader(bytes);
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        if (reader.atEnd()) return;
        std::string text = reader.readField();
        replaceByte(text.data(), text.size(), '|', '"');
        nb.pageText(page) = std::move(text);
    }
}

bool noteDataWritesBack(const Notebook& nb, std::string_view bytes) {
    // Compared record by record in place: a full notebook is more than a megabyte, and this runs
    // at every start.
    std::size_t at = 0;
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        const std::string& text = nb.pageText(page);
        if (findByte(text, 0, '\0') != text.size()) return false;
        if (bytes.size() - at < text.size() + 4 || bytes[at] != '"') return false;
        ++at;
        // The file holds "|" wherever the page holds a double quote.
        if (!equalsReplaced(text, bytes.substr(at, text.size()), '"', '|')) return false;
        at += text.size();
        if (bytes.compare(at, 3, "\"\r\n") != 0) return false;
        at += 3;
    }
    return at == bytes.size();
}

} // namespace qp
