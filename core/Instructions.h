// The built-in instructions text that the instructions window shows.
#pragma once

#include <string>

namespace qp {

// The whole text: 24 paragraphs separated by CR LF CR LF, no line break at the end.
std::string buildInstructionsText();

} // namespace qp
