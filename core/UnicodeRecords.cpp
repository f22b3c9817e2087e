// Writing and reading the records of the Unicode form.
#include "UnicodeRecords.h"

#include "ByteScan.h"
#include "TextForm.h"

#include <algorithm>

namespace qp {

// Each pass writes the text up to and including a double quote, then the second quote that doubles
// it: a"b becomes "a""b". Cutting right after an ASCII byte never splits a multi-byte sequence
// between two encodeUtf8 calls.
void writeUnicodeLine(std::string& out, std::string_view text) {
    out += '"';
    std::size_t from = 0;
    for (std::size_t quote = findByte(text, 0, '"'); quote < text.size(); quote = findByte(text, from, '"')) {
        encodeUtf8(text.substr(from, quote + 1 - from), out);
        out += '"';
        from = quote + 1;
    }
    encodeUtf8(text.substr(from), out);
    out += "\"\r\n";
}

// Call only while atEnd() is false: the first byte is read unchecked.
std::string UnicodeRecordReader::readField(bool& allMapped) {
    std::string raw;
    if (m_bytes[m_pos] == '"') {
        ++m_pos;
        for (;;) {
            const std::size_t quote = findByte(m_bytes, m_pos, '"');
            raw.append(m_bytes.substr(m_pos, quote - m_pos));
            m_pos = quote + 1;
            // A second quote directly after the first is a doubled one and the record goes on;
            // anything else, or the end of the data, closes it.
            if (quote >= m_bytes.size() || m_pos >= m_bytes.size() || m_bytes[m_pos] != '"') break;
            raw += '"';
            ++m_pos;
        }
        // Whatever follows the closing quote on its line belongs to no record.
        m_pos = std::min(findByte(m_bytes, std::min(m_pos, m_bytes.size()), '\n'), m_bytes.size());
    } else {
        const std::size_t end = findByte(m_bytes, m_pos, '\n');
        std::string_view line = m_bytes.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        raw.assign(line);
        m_pos = end;
    }
    // Steps over the line feed so that the next call starts on a new record.
    if (m_pos < m_bytes.size()) ++m_pos;
    return decodeUtf8(raw, allMapped);
}

} // namespace qp
