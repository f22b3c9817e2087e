// Knows which doctest case runs and whether it has failed, for folder and artefact names.
#pragma once

#include <string>

namespace e2e {

// The name of the running case (empty outside a case).
std::string currentCaseName();
// True once an assertion of the running case has failed.
bool currentCaseFailed();

} // namespace e2e
