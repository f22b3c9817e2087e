// The CodePage of the running system: its ANSI code page (CP_ACP).
#pragma once

#include "CodePage.h"

namespace platform {

class Win32CodePage final : public qp::CodePage {
public:
    bool decode(std::string_view bytes, std::string& out) const override;
    bool encode(std::string_view text, std::string& out) const override;
    bool isLeadByte(unsigned char byte) const override;
};

} // namespace platform
