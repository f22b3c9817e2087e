// Loading oleacc and oleaut32 from the system folder, once, when an accessibility client first asks.
#include "AccessibilityLibrary.h"

#include "SystemLibrary.h"

namespace tk {
namespace {

template <class F> bool Resolve(HMODULE module, const char* name, F& target) {
    target = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return target != nullptr;
}

AccessibilityLibrary Load() {
    AccessibilityLibrary lib;
    HMODULE oleacc = loadSystemLibrary("oleacc.dll");
    HMODULE oleaut = loadSystemLibrary("oleaut32.dll");
    if (!oleacc || !oleaut || !Resolve(oleacc, "LresultFromObject", lib.lresultFromObject) ||
        !Resolve(oleacc, "AccessibleObjectFromWindow", lib.accessibleObjectFromWindow) ||
        !Resolve(oleaut, "SysAllocStringLen", lib.sysAllocStringLen))
        return AccessibilityLibrary{};
    return lib;
}

} // namespace

const AccessibilityLibrary* AccessibilityLibrary::get() {
    static const AccessibilityLibrary lib = Load();
    return lib.lresultFromObject ? &lib : nullptr;
}

} // namespace tk
