// The rich edit control library, loaded at start from the system folder and released at exit.
#pragma once

#include "UniqueHandle.h"

class RichEditLibrary {
public:
    // Tries "MSFTEDIT.DLL", "RICHED20.DLL", "RICHED32.DLL" in that order; empty when none loads.
    static RichEditLibrary load();

    // The library's window class name, a literal ("" when none loaded).
    const char* className() const { return m_className; }

private:
    platform::Library m_module;
    const char* m_className = "";
};
