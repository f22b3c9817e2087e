// Reading the golden fixtures of tests/data.
#pragma once

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qp::test {

inline std::string fixturePath(const std::string& name) {
    std::string path = std::string(QP_TEST_DATA_DIR) + "/" + name;
#ifdef _WIN32
    // Under Wine the Linux root is drive Z:.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
    return path;
}

inline std::string fixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    REQUIRE_MESSAGE(in.good(), "missing fixture " << name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes as a C string literal would show them, for failure messages.
inline std::string escaped(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r')
            out += "\\r";
        else if (b == '\n')
            out += "\\n";
        else if (b == '"' || b == '\\')
            out += std::string("\\") + c;
        else if (b >= 0x20 && b < 0x7F)
            out += c;
        else
            out += std::string("\\x") + hex[b >> 4] + hex[b & 15];
    }
    return out + "\"";
}

// A list of fields shown as one string, so that a failed comparison prints them.
inline std::string shown(const std::vector<std::string>& fields) {
    std::string out = "{";
    for (const auto& field : fields)
        out += (out.size() > 1 ? ", " : "") + escaped(field);
    return out + "}";
}

} // namespace qp::test
