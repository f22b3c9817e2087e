// The narrow interface to the system's ANSI code page, in which "notedata.dat" and "notepages.dat"
// keep their single-byte (or, in East Asian code pages, double-byte) form.
//
// Text on this side is UTF-16; the core's rules for records, escapes and exactness are built on
// these three operations (TextForm.h), so that they run natively with a table code page in tests.
#pragma once

#include <string>
#include <string_view>

namespace qp {

class CodePage {
public:
    virtual ~CodePage() = default;

    // The UTF-16 of the bytes into `out`. False when some byte sequence is no character of the
    // code page; `out` is then unspecified.
    virtual bool decode(std::string_view bytes, std::u16string& out) const = 0;

    // The code page's bytes of the text into `out`. False when some character has no form of its
    // own there (it would become a best-fit look-alike or the default character); `out` is then
    // unspecified.
    virtual bool encode(std::u16string_view text, std::string& out) const = 0;

    // True when the byte begins a two-byte character (never for a single-byte code page).
    virtual bool isLeadByte(unsigned char byte) const = 0;
};

} // namespace qp
