// The line format shared by "notedata.dat" and "notepages.dat": one double-quoted field per record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qp {

// Appends 0x22, the text's bytes unchanged, 0x22, CR LF. Nothing is escaped: callers keep double
// quotes out of the text (the note data file stores them as "|").
void writeQuotedLine(std::string& out, std::string_view text);

// Reads fields from a file's bytes held in memory, by the rules the files have always been read
// with, so that hand-edited files keep loading the way they did.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : m_bytes(bytes) {}

    // True when no byte is left or the next byte is 0x1A (the old end-of-file mark); consumes nothing.
    bool atEnd() const;

    // The next field. Throws FileFailure(FileError::InputPastEnd) when only blanks are left before
    // the end of the data or a 0x1A.
    std::string readField() {
        std::string text;
        readField(text);
        return text;
    }
    // The same into `text`, whose room is kept: a caller reading page after page into the same
    // strings allocates nothing anew.
    void readField(std::string& text) { textOf(nextField(), text); }

    // Offset of the next byte to read.
    std::size_t position() const { return m_pos; }

private:
    // A field as it stands in the data: for a quoted field the bytes between its quotes, which are
    // the field itself; for an unquoted one the bytes up to its end, from which textOf drops the LF
    // and TAB bytes.
    struct RawField {
        std::string_view bytes;
        bool quoted;
    };

    // Consumes the next field, found by the rules of the files, without copying it.
    RawField nextField();
    // The field's text, as readField gives it, into `text`.
    static void textOf(RawField field, std::string& text);

    bool more() const { return m_pos < m_bytes.size(); }
    char peek() const { return m_bytes[m_pos]; }
    RawField readQuoted();
    RawField readUnquoted();
    // A comma, or a CR together with one LF that directly follows it; anything else stays.
    void skipSeparator();
    void skipLineEnd();

    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

} // namespace qp
