// Loading oleacc and oleaut32 from the system folder, once, when an accessibility client first asks.
#include "AccessibilityLibrary.h"

#include "SystemLibrary.h"

namespace tk {
namespace {

template <class F> bool resolve(HMODULE module, const char* name, F& target) {
    // The detour through void* keeps compilers from warning about a cast between unrelated
    // function types.
    target = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return target != nullptr;
}

AccessibilityLibrary load() {
    AccessibilityLibrary lib;
    HMODULE oleacc = loadSystemLibrary("oleacc.dll");
    HMODULE oleaut = loadSystemLibrary("oleaut32.dll");
    // All or nothing: if the third lookup fails, the two pointers already filled in are dropped
    // with lib, and an empty struct is returned.
    if (!oleacc || !oleaut || !resolve(oleacc, "LresultFromObject", lib.lresultFromObject) ||
        !resolve(oleacc, "AccessibleObjectFromWindow", lib.accessibleObjectFromWindow) ||
        !resolve(oleaut, "SysAllocStringLen", lib.sysAllocStringLen))
        return AccessibilityLibrary{};
    return lib;
}

} // namespace

const AccessibilityLibrary* AccessibilityLibrary::get() {
    // A failed load is kept too, so later calls return null without trying again.
    static const AccessibilityLibrary lib = load();
    // One pointer answers for all three, since load() never returns a partly filled struct.
    return lib.lresultFromObject ? &lib : nullptr;
}

} // namespace tk
