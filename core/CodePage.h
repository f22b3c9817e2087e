// The narrow interface to the system's ANSI code page, in which "notedata.dat" and "notepages.dat"
// keep their single-byte (or, in East Asian code pages, double-byte) form.
//
// Text on this side is the core's own form, UTF-8; the core's rules for records, escapes and
// exactness are built on these three operations (TextForm.h), so that they run natively with a
// table code page in tests.
#pragma once

#include <string>
#include <string_view>

namespace qp {

class CodePage {
public:
    virtual ~CodePage() = default;

    // The text (UTF-8) of the bytes into `out`. False when some byte sequence is no character of
    // the code page; `out` is then unspecified.
    virtual bool decode(std::string_view bytes, std::string& out) const = 0;

    // The code page's bytes of the text (UTF-8) into `out`. False when some character has no form
    // of its own there (it would become a best-fit look-alike or the default character, as half a
    // surrogate pair would); `out` is then unspecified.
    virtual bool encode(std::string_view text, std::string& out) const = 0;

    // True when the byte begins a two-byte character (never for a single-byte code page).
    virtual bool isLeadByte(unsigned char byte) const = 0;
};

} // namespace qp
