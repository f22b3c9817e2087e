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
    RecordReader reader(bytes);
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        if (reader.atEnd()) return;
        std::string text = reader.readField();
        replaceByte(text.data(), text.size(), '|', '"');
        nb.pageText(page) = std::move(text);
    }
}

} // namespace qp
