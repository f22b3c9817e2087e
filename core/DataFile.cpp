// Writing and reading the note data file's records in both forms.
#include "DataFile.h"

#include "ByteScan.h"
#include "FileError.h"
#include "Notebook.h"
#include "Records.h"
#include "TextForm.h"
#include "UnicodeRecords.h"
#include "Utf16.h"

namespace qp {

namespace {

// Today's form, or false when some page needs the Unicode form.
bool todaysForm(const Notebook& nb, const CodePage& cp, std::string& out) {
    // The caller has made sure that no page holds a "|", which would come back as a double quote.
    for (int page = 1; page <= kPageCount; ++page) {
        const std::string& text = nb.pageText(page);
        out += '"';
        const std::size_t start = out.size();
        if (!encodeCodePage(cp, text, out)) return false;
        // A double quote byte is never part of another character in any code page.
        replaceByte(out.data() + start, out.size() - start, '"', '|');
        out += "\"\r\n";
    }
    return true;
}

bool holdsBar(const Notebook& nb) {
    for (int page = 1; page <= kPageCount; ++page)
        if (findByte(nb.pageText(page), 0, '|') != nb.pageText(page).size()) return true;
    return false;
}

// Whether `bytes` (after the mark) are the Unicode form's records of the pages, compared in place.
// Pages holding an escape are compared by writing them out.
bool unicodeRecordsEqual(const Notebook& nb, std::string_view bytes) {
    std::size_t at = 0;
    std::string written;
    for (int page = 1; page <= kPageCount; ++page) {
        std::string_view text = nb.pageText(page);
        if (findByte(text, 0, '\xED') != text.size()) {
            written.clear();
            writeUnicodeLine(written, text);
            if (bytes.compare(at, written.size(), written) != 0) return false;
            at += written.size();
            continue;
        }
        if (at >= bytes.size() || bytes[at] != '"') return false;
        ++at;
        for (;;) {
            const std::size_t quote = findByte(text, 0, '"');
            const std::size_t piece = quote < text.size() ? quote + 1 : text.size();
            if (bytes.compare(at, piece, text.substr(0, piece)) != 0) return false;
            at += piece;
            if (quote >= text.size()) break;
            if (at >= bytes.size() || bytes[at] != '"') return false;
            ++at;
            text.remove_prefix(piece);
        }
        if (bytes.compare(at, 3, "\"\r\n") != 0) return false;
        at += 3;
    }
    return at == bytes.size();
}

} // namespace

std::string noteDataBytes(const Notebook& nb, const CodePage& cp) {
    std::string out;
    noteDataBytes(nb, cp, out);
    return out;
}

void noteDataBytes(const Notebook& nb, const CodePage& cp, std::string& out) {
    std::size_t size = kUtf8Mark.size();
    for (int page = 1; page <= kPageCount; ++page)
        size += nb.pageText(page).size() + 4;
    out.clear();
    out.reserve(size);
    bool plain = true;
    for (int page = 1; page <= kPageCount && plain; ++page)
        plain = asciiWithout(nb.pageText(page), '|', '|');
    if (plain) {
        // ASCII without a "|", as nearly every notebook: today's form, without a look at the code page.
        for (int page = 1; page <= kPageCount; ++page) {
            const std::string& text = nb.pageText(page);
            const std::size_t start = out.size() + 1;
            writeQuotedLine(out, text);
            replaceByte(out.data() + start, text.size(), '"', '|');
        }
        return;
    }
    if (!holdsBar(nb) && todaysForm(nb, cp, out)) return;
    out.clear();
    out += kUtf8Mark;
    for (int page = 1; page <= kPageCount; ++page)
        writeUnicodeLine(out, nb.pageText(page));
}

bool readNoteData(std::string_view bytes, const CodePage& cp, Notebook& nb) {
    bool allMapped = true;
    if (hasUtf8Mark(bytes)) {
        UnicodeRecordReader reader(bytes.substr(kUtf8Mark.size()));
        for (int page = 1; page <= kPageCount && !reader.atEnd(); ++page)
            nb.pageText(page) = reader.readField(allMapped);
        return allMapped;
    }
    RecordReader reader(bytes);
    for (int page = 1; page <= kPageCount; ++page) {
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
    for (int page = 1; page <= kPageCount && plain; ++page)
        plain = asciiWithout(nb.pageText(page), '\0', '|');
    for (int page = 1; page <= kPageCount && !plain; ++page)
        if (findByte(nb.pageText(page), 0, '\0') != nb.pageText(page).size()) return false;
    if (hasUtf8Mark(bytes)) {
        // The Unicode form is written only when today's form would not do.
        std::string todays;
        if (!holdsBar(nb) && todaysForm(nb, cp, todays)) return false;
        return unicodeRecordsEqual(nb, bytes.substr(kUtf8Mark.size()));
    }
    if (!plain) return noteDataBytes(nb, cp) == bytes;
    // Pages of ASCII alone, as nearly all are, have today's form only and are compared record by
    // record in place: a full notebook is more than a megabyte, and this runs at every start.
    std::size_t at = 0;
    for (int page = 1; page <= kPageCount; ++page) {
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

bool readNoteDataExactly(std::string_view bytes, const CodePage& cp, Notebook& nb) {
    try {
        return readNoteData(bytes, cp, nb) && noteDataWritesBack(nb, cp, bytes);
    } catch (const FileFailure&) {
        return false;
    }
}

} // namespace qp
