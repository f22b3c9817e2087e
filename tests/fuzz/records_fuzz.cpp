// Fuzzes the field reader and the note data reader on any bytes: no crash, no sanitizer report,
// reading always ends, and whatever the writer produces reads back exactly as it was written.
#include "DataFile.h"
#include "FileError.h"
#include "Notebook.h"
#include "Records.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

// Every field read consumes at least one byte or fails, so a file of n bytes has at most n fields.
void ReadAllFields(std::string_view bytes) {
    qp::RecordReader reader(bytes);
    std::size_t fields = 0;
    try {
        while (!reader.atEnd()) {
            reader.readField();
            Require(++fields <= bytes.size(), "the reader makes progress");
        }
    } catch (const qp::FileFailure& failure) {
        Require(failure.error() == qp::FileError::InputPastEnd, "the reader fails only with Input past end");
    }
}

// Pages read from any file are written and read back unchanged; the reading of one page gives
// that page and the same verdict.
void RoundTripNoteData(std::string_view bytes) {
    qp::Notebook nb;
    bool writesBack = false;
    bool failed = false;
    try {
        writesBack = qp::readNoteData(bytes, nb);
    } catch (const qp::FileFailure& failure) {
        Require(failure.error() == qp::FileError::InputPastEnd, "the data reader fails only with Input past end");
        failed = true;
    }
    for (int page = 1; page <= qp::PAGE_COUNT; ++page) {
        try {
            const qp::NotePage one = qp::readNotePage(bytes, page);
            Require(!failed, "one page is read where the whole file is");
            Require(one.text == nb.pageText(page), "one page reads as the whole file gives it");
            Require(one.writesBack == writesBack, "one page's reading judges the file alike");
        } catch (const qp::FileFailure&) {
            Require(failed, "one page fails where the whole file does");
        }
    }
    const std::string written = qp::noteDataBytes(nb);
    qp::Notebook back;
    const bool backWritesBack = qp::readNoteData(written, back);
    for (int page = 1; page <= qp::PAGE_COUNT; ++page) {
        Require(back.pageText(page) == nb.pageText(page), "a written page reads back unchanged");
    }
    Require(qp::noteDataBytes(back) == written, "writing is stable");

    // The verdict agrees with writing the pages out; a page holding a NUL never counts as written
    // back, since the text area would cut it there.
    bool nul = false;
    for (int page = 1; page <= qp::PAGE_COUNT; ++page)
        nul |= nb.pageText(page).find('\0') != std::string::npos;
    Require(writesBack == (!failed && !nul && written == bytes), "the verdict matches the file");
    Require(backWritesBack == !nul, "what the program writes counts as written back");
}

// Texts cut from the input at 0x00 bytes, without double quotes (which no record may hold), are
// written as records and read back as exactly those texts.
void RoundTripRecords(std::string_view bytes) {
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
        Require(!reader.atEnd(), "no record is lost");
        Require(reader.readField() == text, "a record reads back as written");
    }
    Require(reader.atEnd(), "nothing follows the last record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadAllFields(bytes);
    RoundTripNoteData(bytes);
    RoundTripRecords(bytes);
    return 0;
}
