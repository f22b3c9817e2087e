// The page history window, FORM4: the saved versions of one page, and bringing one back.
#pragma once

#include "Environment.h"

#include <windows.h>

#include <optional>
#include <string>

// Opens FORM4 modal over `owner` with the versions of page `page` (whose label is `label`) that the
// program folder of `env` holds, below `now`, the page as it is now. Returns the text of the version the
// user restored, or nothing when the window was closed without a restore or could not be opened
// (a failure has been shown then). Reads files only; nothing in the folder changes.
std::optional<std::string> showPageHistory(HWND owner, const qp::Environment& env, int page, const std::string& label,
                                           std::string now);
