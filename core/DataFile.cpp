// Writing and reading the note data file's records in both forms.
#include "DataFile.h"

#include "ByteScan.h"
#include "Notebook.h"
#include "Records.h"
#include "TextForm.h"
#include "UnicodeRecords.h"
#include "Utf16.h"

namespace qp {

namespace {

// Today's form, or false when some page needs the Unicode form.
bool TodaysForm(const Notebook& nb, const CodePage& cp, std::string& out) {
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        const std::string& text = nb.pageText(page);
        // A "|" would come back as a double quote.
        if (findByte(text, 0, '|') != text.size()) return false;
        out += '"';
        const std::size_t start = out.size();
        if (!encodeCodePage(cp, text, out)) return false;
        // A double quote byte is never part of another character in any code page.
        replaceByte(out.data() + start, out.size() - start, '"', '|');
        out += "\"\r\n";
    }
    return true;
}

} // namespace

std::string noteDataBytes(const Notebook& nb, const CodePage& cp) {
    std::string out;
    noteDataBytes(nb, cp, out);
    return out;
}

void noteDataBytes(const Notebook& nb, const CodePage& cp, std::string& out) {
    std::size_t size = kUtf8Mark.size();
    for (int page = 1; page <= PAGE_COUNT; ++page)
        size += nb.pageText(page).size() + 4;
    out.clear();
    out.reserve(size);
    if (TodaysForm(nb, cp, out)) return;
    out.clear();
    out += kUtf8Mark;
    for (int page = 1; page <= PAGE_COUNT; ++page)
        writeUnicodeLine(out, nb.pageText(page));
}

bool readNoteData(std::string_view bytes, const CodePage& cp, Notebook& nb) {
    bool allMapped = true;
    if (hasUtf8Mark(bytes)) {
        UnicodeRecordReader reader(bytes.substr(kUtf8Mark.size()));
        for (int page = 1; page <= PAGE_COUNT && !reader.atEnd(); ++page)
            nb.pageText(page) = reader.readField(allMapped);
        return allMapped;
    }
    RecordReader reader(bytes);
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        if (reader.atEnd()) break;
        std::string text = decodeCodePage(cp, reader.readField(), allMapped);
        // On characters: a "|" that is the second byte of a double-byte character is gone by now.
        replaceByte(text.data(), text.size(), '|', '"');
        nb.pageText(page) = std::move(text);
    }
    return allMapped;
}

bool noteDataWritesBack(const Notebook& nb, const CodePage& cp, std::string_view bytes) {
    bool plain = true;
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        const std::string& text = nb.pageText(page);
        if (findByte(text, 0, '\0') != text.size()) return false;
        plain = plain && isAscii(text) && findByte(text, 0, '|') == text.size();
    }
    if (!plain) return noteDataBytes(nb, cp) == bytes;
    // Pages of ASCII alone, as nearly all are, have today's form only and are compared record by
    // record in place: a full notebook is more than a megabyte, and this runs at every start.
    std::size_t at = 0;
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        const std::string& text = nb.pageText(page);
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

NotePage readNotePage(std::string_view bytes, const CodePage& cp, int page) {
    Notebook nb;
    const bool allMapped = readNoteData(bytes, cp, nb);
    NotePage found;
    found.writesBack = allMapped && noteDataWritesBack(nb, cp, bytes);
    found.text = std::move(nb.pageText(page));
    return found;
}

} // namespace qp
