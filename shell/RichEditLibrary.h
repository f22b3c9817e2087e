// The rich edit control library, loaded at start from the system folder and released at exit.
#pragma once

#include "UniqueHandle.h"

#include <string>

class RichEditLibrary {
public:
    // Tries "MSFTEDIT.DLL", "RICHED20.DLL", "RICHED32.DLL" in that order; empty when none loads.
    static RichEditLibrary load();

    const std::string& className() const { return m_className; }

private:
    platform::Library m_module;
    std::string m_className;
};
