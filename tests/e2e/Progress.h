// Progress lines for a person watching the tests: the test command shows the lines of a test that
// begin with "=== " as they come, while the rest of its output appears only if it fails.
#pragma once

#include <string_view>

namespace e2e {

// Prints "=== " and the step at once; every case reports its start this way.
void reportStep(std::string_view step);
// For a long loop inside a case: reports "<what> <done> of <total>" once 10 s have passed since the
// last progress line, so that the case is never silent for long, however fast the machine.
void reportRound(std::string_view what, int done, int total);

} // namespace e2e
