// Loading the rich edit library from the system folder only.
#include "RichEditLibrary.h"

#include "SystemLibrary.h"

#include <windows.h>

namespace {

// Pairs a library with the window class it registers, so that load() keeps a matching handle and
// name.
struct Candidate {
    const char* file;
    const char* className;
};
// Newest control first, since load() stops at the first hit.
constexpr Candidate kCandidates[] = {
    {"MSFTEDIT.DLL", "RichEdit50W"},
    {"RICHED20.DLL", "RichEdit20W"},
    {"RICHED32.DLL", "RichEdit"},
};

} // namespace

RichEditLibrary RichEditLibrary::load() {
    RichEditLibrary library;
    for (const Candidate& c : kCandidates) {
        if (HMODULE m = tk::loadSystemLibrary(c.file)) {
            // Owned by the result: the class is usable only while its library stays loaded.
            library.m_module.reset(m);
            library.m_className = c.className;
            break;
        }
    }
    return library;
}
