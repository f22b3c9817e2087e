// Writing and reading the note data file's records in both forms.
#include "DataFile.h"

#include "ByteScan.h"
#include "FileError.h"
#include "Notebook.h"
#include "Records.h"
#include "TextForm.h"
#include "UnicodeRecords.h"
#include "Utf16.h"

#include <algorithm>

namespace qp {

namespace {

// Today's form, or false when some page needs the Unicode form: its bytes would not read back as
// the page (a character outside the code page, a "|", a kept byte that would join its neighbour).
bool todaysForm(const Notebook& nb, const CodePage& cp, std::string& out) {
    for (int page = 1; page <= kPageCount; ++page) {
        out += '"';
        if (!encodeRecordExactly(cp, nb.pageText(page), true, out)) return false;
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
        // Into the page's own string, whose room a notebook read again and again keeps.
        std::string& text = nb.pageText(page);
        reader.readField(text);
        if (!isAscii(text)) text = decodeCodePage(cp, std::string_view(text), allMapped);
        // On characters: a "|" that is the second byte of a double-byte character is gone by now.
        replaceByte(text.data(), text.size(), '|', '"');
    }
    return allMapped;
}

bool noteDataWritesBack(const Notebook& nb, const CodePage& cp, std::string_view bytes) {
    bool plain = true;
    for (int page = 1; page <= kPageCount && plain; ++page)
        plain = asciiWithout(nb.pageText(page), '\0', '|');
    for (int page = 1; page <= kPageCount && !plain; ++page)
        if (findByte(nb.pageText(page), 0, '\0') != nb.pageText(page).size()) return false;
    // Each form is judged by its own writer, whichever this computer's code page would choose for
    // the pages: a file written under another code page is as exact here as where it was made.
    if (hasUtf8Mark(bytes)) return unicodeRecordsEqual(nb, bytes.substr(kUtf8Mark.size()));
    if (!plain) {
        std::string todays;
        todays.reserve(bytes.size());
        return todaysForm(nb, cp, todays) && todays == bytes;
    }
    // Pages of ASCII alone, as nearly all are, are compared record by record in place: a full
    // notebook is more than a megabyte, and this runs at every start.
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

std::vector<int> makeSavable(Notebook& nb, const CodePage& cp) {
    std::vector<int> changed;
    bool keptBytes = false;
    for (int page = 1; page <= kPageCount; ++page) {
        std::string& text = nb.pageText(page);
        if (!holdsSurrogate(text)) continue;
        if (replaceSurrogates(text, false)) changed.push_back(page);
        keptBytes = keptBytes || holdsSurrogate(text);
    }
    if (!keptBytes) return changed;
    // Kept bytes go back as themselves only in today's form: UTF-8 has no form for a lone byte.
    std::string todays;
    if (todaysForm(nb, cp, todays)) return changed;
    for (int page = 1; page <= kPageCount; ++page) {
        if (replaceSurrogates(nb.pageText(page), true) &&
            std::find(changed.begin(), changed.end(), page) == changed.end())
            changed.push_back(page);
    }
    std::sort(changed.begin(), changed.end());
    return changed;
}

NotePage readNotePage(std::string_view bytes, const CodePage& cp, int page) {
    Notebook nb;
    NotePage found;
    // A record that cannot be read fails the page's reading, as it fails the whole file's.
    const bool allMapped = readNoteData(bytes, cp, nb);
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
