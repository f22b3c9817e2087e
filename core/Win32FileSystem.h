// The FileSystem of the running program: real files through the wide Win32 file API.
#pragma once

#include "FileSystem.h"

#include <string>

namespace qp {

class Win32FileSystem final : public FileSystem {
public:
    bool FileExists(const std::string& path) override;
    std::string ReadWhole(const std::string& path) override;
    WriteTime LastWrite(const std::string& path) override;
    void ReplaceWhole(const std::string& path, std::string_view bytes) override;
    bool CopyToNew(const std::string& from, const std::string& to) override;
    bool MoveToNew(const std::string& from, const std::string& to) override;
    std::vector<std::string> ListFiles(const std::string& folder, std::string_view namePrefix) override;
    void Delete(const std::string& path) override;
};

// The folder that holds the running program file, in UTF-8, with a trailing backslash.
std::string ProgramFolder();

} // namespace qp
