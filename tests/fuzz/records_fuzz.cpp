// Fuzzes the field reader and the note data reader (both forms, the Unicode form after a byte-order
// mark) on any bytes: no crash, no sanitizer report,
// reading always ends, and whatever the writer produces reads back exactly as it was written.
#include "DataFile.h"
#include "FakeCodePage.h"
#include "FileError.h"
#include "Notebook.h"
#include "Records.h"
#include "TextForm.h"
#include "UnicodeRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Code page 1252 with its five undefined bytes: a file of either form may hold bytes that map to
// nothing, which pages keep as escapes.
const qp::CodePage& cp() {
    return qp::test::cp1252();
}

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

// Every field read consumes at least one byte or fails, so a file of n bytes has at most n fields.
void readAllFields(std::string_view bytes) {
    qp::RecordReader reader(bytes);
    std::size_t fields = 0;
    try {
        while (!reader.atEnd()) {
            reader.readField();
            require(++fields <= bytes.size(), "the reader makes progress");
        }
    } catch (const qp::FileFailure& failure) {
        require(failure.error() == qp::FileError::InputPastEnd, "the reader fails only with Input past end");
    }
}

// Pages read from any file are written and read back unchanged; the reading of one page gives
// that page and the same verdict.
void roundTripNoteData(std::string_view bytes) {
    qp::Notebook nb;
    bool allMapped = false;
    bool failed = false;
    try {
        allMapped = qp::readNoteData(bytes, cp(), nb);
    } catch (const qp::FileFailure& failure) {
        require(failure.error() == qp::FileError::InputPastEnd, "the data reader fails only with Input past end");
        failed = true;
    }
    const bool writesBack = !failed && allMapped && qp::noteDataWritesBack(nb, cp(), bytes);
    for (int page = 1; page <= qp::kPageCount; ++page) {
        try {
            const qp::NotePage one = qp::readNotePage(bytes, cp(), page);
            require(!failed, "one page is read where the whole file is");
            require(one.text == nb.pageText(page), "one page reads as the whole file gives it");
            require(one.writesBack == writesBack, "one page's reading judges the file alike");
        } catch (const qp::FileFailure&) {
            require(failed, "one page fails where the whole file does");
        }
    }
    // What a save writes once the pages are savable reads back as them, in UTF-8 any reader takes
    // when in the Unicode form.
    qp::Notebook savable = nb;
    qp::makeSavable(savable, cp());
    const std::string written = qp::noteDataBytes(savable, cp());
    qp::Notebook back;
    qp::readNoteData(written, cp(), back);
    for (int page = 1; page <= qp::kPageCount; ++page) {
        require(back.pageText(page) == savable.pageText(page), "a written page reads back unchanged");
    }
    require(qp::noteDataBytes(back, cp()) == written, "writing is stable");
    require(qp::makeSavable(back, cp()).empty(), "what was written needs no mending");
    if (qp::hasUtf8Mark(written)) {
        bool utf8 = true;
        qp::decodeUtf8(written, utf8);
        require(utf8, "the Unicode form is UTF-8");
    }

    // The verdict agrees with writing the pages out in the form the file is in; a page holding a
    // NUL never counts as written back, since the text area would cut it there.
    bool nul = false;
    for (int page = 1; page <= qp::kPageCount; ++page)
        nul |= nb.pageText(page).find('\0') != std::string::npos;
    std::string ownForm;
    if (qp::hasUtf8Mark(bytes)) {
        ownForm = qp::kUtf8Mark;
        for (int page = 1; page <= qp::kPageCount; ++page)
            qp::writeUnicodeLine(ownForm, nb.pageText(page));
    } else {
        ownForm = qp::noteDataBytes(nb, cp());
    }
    require(qp::noteDataWritesBack(nb, cp(), bytes) == (!nul && ownForm == bytes), "the comparison matches the file");
    require(qp::noteDataWritesBack(back, cp(), written) == !nul, "what the program writes counts as written back");
}

// Texts cut from the input at 0x00 bytes, without double quotes (which no record may hold), are
// written as records and read back as exactly those texts.
void roundTripRecords(std::string_view bytes) {
    std::vector<std::string> texts(1);
    for (const char c : bytes) {
        if (c == '\0') {
            texts.emplace_back();
        } else if (c != '"') {
            texts.back() += c;
        }
    }
    std::string file;
    for (const auto& text : texts)
        qp::writeQuotedLine(file, text);
    qp::RecordReader reader(file);
    for (const auto& text : texts) {
        require(!reader.atEnd(), "no record is lost");
        require(reader.readField() == text, "a record reads back as written");
    }
    require(reader.atEnd(), "nothing follows the last record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAllFields(bytes);
    roundTripNoteData(bytes);
    roundTripRecords(bytes);
    return 0;
}
