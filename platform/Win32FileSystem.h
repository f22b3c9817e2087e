// The FileSystem of the running program: real files through the wide Win32 file API.
#pragma once

#include "FileSystem.h"

#include <string>

namespace platform {

class Win32FileSystem final : public qp::FileSystem {
public:
    bool fileExists(const std::string& path) override;
    std::string readWhole(const std::string& path) override;
    void readShared(const std::string& path, std::string& bytes) override;
    qp::WriteTime lastWrite(const std::string& path) override;
    void replaceWhole(const std::string& path, std::string_view bytes) override;
    bool copyToNew(const std::string& from, const std::string& to) override;
    bool moveToNew(const std::string& from, const std::string& to) override;
    std::vector<std::string> listFiles(const std::string& folder, std::string_view namePrefix) override;
    void deleteFile(const std::string& path) override;
};

// The folder that holds the running program file, in UTF-8, with a trailing backslash. Throws
// FileFailure when the system cannot tell.
std::string programFolder();

} // namespace platform
