// Knows which doctest case runs and whether it has failed, for folder and artefact names.
#pragma once

#include <string>

namespace e2e {

// The name of the running case (empty outside a case).
std::string currentCaseName();
// True once an assertion of the running case has failed.
bool currentCaseFailed();
// Ends the driver, failed, once the running case is over, saying why: the cases after it would
// meet the same (a program that cannot show its window, say) and each wait out its timeouts.
void stopRun(const std::string& reason);

} // namespace e2e
