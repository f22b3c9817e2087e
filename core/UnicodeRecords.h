// The Unicode form of "notedata.dat" and "notepages.dat": the UTF-8 byte-order mark, then one record
// per page as CSV writes it: between double quotes, a double quote inside as two, CR LF after each.
#pragma once

#include <string>
#include <string_view>

namespace qp {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// True when the bytes begin with the UTF-8 byte-order mark.
inline bool hasUtf8Mark(std::string_view bytes) {
    return bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
}

// Appends one record of the page text (UTF-8; an escape as its own byte).
void writeUnicodeLine(std::string& out, std::string_view text);

// Reads the records after the mark. A record not between double quotes runs to the end of its line;
// one whose closing quote is missing runs to the end of the data.
class UnicodeRecordReader {
public:
    explicit UnicodeRecordReader(std::string_view bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }

    // The next record's page text; a byte that is not UTF-8 becomes its escape and clears
    // `allMapped`.
    std::string readField(bool& allMapped);

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

} // namespace qp
