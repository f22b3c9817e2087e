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
    return !more() || peek() == kEndMark;
}

RecordReader::RawField RecordReader::nextField() {
    while (more() && peek() == ' ')
        ++m_pos;
    if (atEnd()) throw FileFailure(FileError::InputPastEnd);
    if (peek() == kQuote) return readQuoted();
    return readUnquoted();
}

void RecordReader::textOf(RawField field, std::string& text) {
    if (field.quoted) {
        text.assign(field.bytes);
        return;
    }
    text.clear();
    text.reserve(field.bytes.size());
    for (const char c : field.bytes)
        if (c != '\n' && c != '\t') text += c;
}

RecordReader::RawField RecordReader::readQuoted() {
    ++m_pos;
    const std::size_t start = m_pos;
    m_pos = findByte(m_bytes, m_pos, kQuote);
    // Data that end before the closing quote still give the field collected so far.
    const RawField field{m_bytes.substr(start, m_pos - start), true};
    if (!more()) return field;
    ++m_pos;
    while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n'))
        ++m_pos;
    skipSeparator();
    return field;
}

RecordReader::RawField RecordReader::readUnquoted() {
    const std::size_t start = m_pos;
    while (more()) {
        const char c = peek();
        // The end mark stays in place, so that the next end test sees it.
        if (c == ',' || c == '\r' || c == kEndMark) break;
        ++m_pos;
    }
    const RawField field{m_bytes.substr(start, m_pos - start), false};
    skipSeparator();
    return field;
}

void RecordReader::skipSeparator() {
    if (more() && peek() == ',') {
        ++m_pos;
    } else {
        skipLineEnd();
    }
}

void RecordReader::skipLineEnd() {
    if (more() && peek() == '\r') {
        ++m_pos;
        if (more() && peek() == '\n') ++m_pos;
    }
}

} // namespace qp
