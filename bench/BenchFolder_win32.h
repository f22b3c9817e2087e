// A real folder for the measurements that meet the file system: below the current folder, emptied
// when made and removed when done.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qp {
class CodePage;
}

namespace bench {

class BenchFolder {
public:
    // ".\bench-work\<name>\", made empty.
    explicit BenchFolder(const std::string& name);
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder();

    // Full Windows path with a trailing backslash.
    const std::string& path() const { return m_path; }
    std::string pathOf(std::string_view name) const { return m_path + std::string(name); }

    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const; // empty when missing
    // Names of the files whose names begin with `prefix`, letter case ignored.
    std::vector<std::string> list(std::string_view prefix = {}) const;
    void copy(const std::string& from, std::string_view name) const;

    // `count` backups of `bytes` under the names a save gives them, dated a minute apart in a year
    // before any save of the measurements.
    void writeBackups(int count, std::string_view bytes) const;

private:
    std::string m_path;
};

// The system's ANSI code page, as the program uses it.
const qp::CodePage& systemCodePage();

// Reads a file whole the plain way: one open, one read of its size, one close. Empty when missing.
std::string readPlain(const std::string& path);

// The bytes of "notedata.dat" and "notepages.dat" for the largest notebook.
std::string largestDataFile();
// The Unicode form of the largest notebook in other scripts (LargestUnicodePages).
std::string largestUnicodeDataFile();
std::string longestLabelFile();

} // namespace bench
