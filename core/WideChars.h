// Characters that take two columns of a fixed-pitch printout.
#pragma once

namespace qp {

// Whether `c` is of East Asian width wide or full-width: Chinese, Japanese and Korean characters,
// full-width forms, most emoji. A fixed-pitch face draws them twice as wide as a Latin letter.
bool isWideChar(char32_t c);

} // namespace qp
