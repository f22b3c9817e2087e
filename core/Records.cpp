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

std::string RecordReader::readField() {
    while (More() && Peek() == ' ')
        ++m_pos;
    if (atEnd()) throw FileFailure(FileError::InputPastEnd);
    if (Peek() == kQuote) return ReadQuoted();
    return ReadUnquoted();
}

std::string RecordReader::ReadQuoted() {
    ++m_pos;
    const std::size_t start = m_pos;
    m_pos = findByte(m_bytes, m_pos, kQuote);
    // Data that end before the closing quote still give the field collected so far.
    std::string field(m_bytes.substr(start, m_pos - start));
    if (!More()) return field;
    ++m_pos;
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n'))
        ++m_pos;
    if (More() && Peek() == ',') {
        ++m_pos;
    } else {
        SkipLineEnd();
    }
    return field;
}

std::string RecordReader::ReadUnquoted() {
    std::string field;
    while (More()) {
        const char c = Peek();
        if (c == ',') {
            ++m_pos;
            break;
        }
        if (c == '\r') {
            SkipLineEnd();
            break;
        }
        // The end mark stays in place, so that the next end test sees it.
        if (c == kEndMark) break;
        if (c != '\n' && c != '\t') field += c;
        ++m_pos;
    }
    return field;
}

void RecordReader::SkipLineEnd() {
    if (More() && Peek() == '\r') {
        ++m_pos;
        if (More() && Peek() == '\n') ++m_pos;
    }
}

} // namespace qp
