// Writing and reading the note data file's records.
#include "DataFile.h"

#include "Notebook.h"
#include "Records.h"

#include <algorithm>

namespace qp {

std::string noteDataBytes(const Notebook& nb, std::int32_t* pageTotal) {
    std::size_t size = 0;
    for (int page = 1; page <= PAGE_COUNT; ++page)
        size += nb.pageText(page).size() + 4;
    std::string out;
    out.reserve(size);
    std::int32_t total = 0;
    std::string record;
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        record = nb.pageText(page);
        std::replace(record.begin(), record.end(), '"', '|');
        writeQuotedLine(out, record);
        total += static_cast<std::int32_t>(record.size());
    }
    if (pageTotal) *pageTotal = total;
    return out;
}

void readNoteData(std::string_view bytes, Notebook& nb) {
    RecordReader reader(bytes);
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        if (reader.atEnd()) return;
        std::string text = reader.readField();
        std::replace(text.begin(), text.end(), '|', '"');
        nb.savedCharCount += static_cast<std::int32_t>(text.size());
        nb.pageText(page) = std::move(text);
    }
}

} // namespace qp
