// The few functions of the accessibility and automation libraries that the rounded button uses,
// looked up from the system folder on first use, so that a start without assistive technology loads
// neither library.
#pragma once

#include <oleacc.h>

namespace tk {

struct AccessibilityLibrary {
    decltype(&::LresultFromObject) lresultFromObject = nullptr;
    decltype(&::AccessibleObjectFromWindow) accessibleObjectFromWindow = nullptr;
    decltype(&::SysAllocStringLen) sysAllocStringLen = nullptr;

    // Loads both libraries the first time it is called; null when either or a function is missing.
    // They stay loaded for the rest of the process: a client may hold the button's object longer
    // than any window lives.
    static const AccessibilityLibrary* get();
};

} // namespace tk
