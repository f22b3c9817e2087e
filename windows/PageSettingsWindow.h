// The page settings window, FORM2: renaming the 20 page buttons.
#pragma once

#include "Environment.h"
#include "Labels.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// Opens FORM2 modal over `owner`, its boxes filled from the label file of `env`'s program folder
// (the defaults without one).
// On Save the labels that pass the label rule are written to the label file and handed back, also
// when the write failed (the failure has been reported): they are the labels the user chose, which
// the caller puts on the buttons and into the notebook. Nothing on Cancel or a close.
//
// `write`, when given, writes the labels instead of the plain label file write (and may change them:
// labels another computer saved meanwhile are merged in); it throws FileFailure on failure.
using LabelWriter = std::function<void(const std::string& folder, qp::LabelList& labels)>;
std::optional<qp::LabelList> editPageLabels(HWND owner, const qp::Environment& env, LabelWriter write = nullptr);
