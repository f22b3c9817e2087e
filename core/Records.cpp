// The record writer and field reader of the two data files.
#include "Records.h"

#include "ByteScan.h"
#include "FileError.h"

namespace qp {

namespace {
constexpr char kQuote = '"';
constexpr char kEndMark = '\x1A';
} // namespace

void writeQuotedLine(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 4);
    out += kQuote;
    out.append(text);
    out += kQuote;
    out += "\r\n";
}

bool RecordReader::atEnd() const {
    return !More() || Peek() == kEndMark;
}

RecordReader::RawField RecordReader::nextField() {
    while (More() && Peek() == ' ')
        ++m_pos;
    if (atEnd()) throw FileFailure(FileError::InputPastEnd);
    if (Peek() == kQuote) return ReadQuoted();
    return ReadUnquoted();
}

std::string RecordReader::textOf(RawField field) {
    if (field.quoted) return std::string(field.bytes);
    std::string text;
    text.reserve(field.bytes.size());
    for (const char c : field.bytes)
        if (c != '\n' && c != '\t') text += c;
    return text;
}

RecordReader::RawField RecordReader::ReadQuoted() {
    ++m_pos;
    const std::size_t start = m_pos;
    m_pos = findByte(m_bytes, m_pos, kQuote);
    // Data that end before the closing quote still give the field collected so far.
    const RawField field{m_bytes.substr(start, m_pos - start), true};
    if (!More()) return field;
    ++m_pos;
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n'))
        ++m_pos;
    SkipSeparator();
    return field;
}

RecordReader::RawField RecordReader::ReadUnquoted() {
    const std::size_t start = m_pos;
    while (More()) {
        const char c = Peek();
        // The end mark stays in place, so that the next end test sees it.
        if (c == ',' || c == '\r' || c == kEndMark) break;
        ++m_pos;
    }
    const RawField field{m_bytes.substr(start, m_pos - start), false};
    SkipSeparator();
    return field;
}

void RecordReader::SkipSeparator() {
    if (More() && Peek() == ',') {
        ++m_pos;
    } else {
        SkipLineEnd();
    }
}

void RecordReader::SkipLineEnd() {
    if (More() && Peek() == '\r') {
        ++m_pos;
        if (More() && Peek() == '\n') ++m_pos;
    }
}

} // namespace qp
