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

namespace {

// The program never writes a byte-order mark, so no file of its own relies on one; an editor that
// adds it would otherwise put it into page 1, unquoted, and shift every later page.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether a record, as it stands in the file, is what writing its page back gives: the field
// quoted, CR LF alone after the closing quote, no NUL byte inside. The text between the quotes
// holds no double quote, so the "|" turned into double quotes on reading turn back into the same
// bytes on writing.
bool RecordWritesBack(std::string_view record, const RecordReader::RawField& field) {
    return field.quoted && record.size() == field.bytes.size() + 4 && record.front() == '"' &&
           record.substr(record.size() - 3) == "\"\r\n" && findByte(field.bytes, 0, '\0') == field.bytes.size();
}

// The start-up's reading of the note data file, record by record: `take(page, field)` gets each
// page's field as it stands in the data. Returns whether the pages would be written back as `bytes`.
template <typename Take> bool ReadRecords(std::string_view bytes, Take take) {
    bool writesBack = true;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        bytes.remove_prefix(kUtf8Mark.size());
        writesBack = false;
    }
    RecordReader reader(bytes);
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        // A save writes all 20 records, more than the file holds.
        if (reader.atEnd()) return false;
        const std::size_t start = reader.position();
        const RecordReader::RawField field = reader.nextField();
        writesBack = writesBack && RecordWritesBack(bytes.substr(start, reader.position() - start), field);
        take(page, field);
    }
    return writesBack && reader.position() == bytes.size();
}

std::string PageTextOf(const RecordReader::RawField& field) {
    std::string text = RecordReader::textOf(field);
    replaceByte(text.data(), text.size(), '|', '"');
    return text;
}

} // namespace

bool readNoteData(std::string_view bytes, Notebook& nb) {
    return ReadRecords(bytes,
                       [&nb](int page, const RecordReader::RawField& field) { nb.pageText(page) = PageTextOf(field); });
}

NotePage readNotePage(std::string_view bytes, int page) {
    NotePage found;
    found.writesBack = ReadRecords(bytes, [&](int at, const RecordReader::RawField& field) {
        if (at == page) found.text = PageTextOf(field);
    });
    return found;
}

} // namespace qp
