// What assistive technology learns about a rounded button: its accessible object (MSAA) and the
// events the button raises when its name, state or focus changes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tk {

// The accessible states (STATE_SYSTEM_*) of a button with these settings (`focused`: it has the
// keyboard focus), its window's enabled and visible state read from the window itself.
DWORD accessibleButtonState(HWND button, bool focusable, bool focused, bool pressed, bool checked);

// The caption as a screen reader should say it: the ampersands that mark a mnemonic are dropped
// ("&&" stays one "&"), as DrawText shows the caption.
std::string accessibleName(std::string_view caption);

// WM_GETOBJECT: for OBJID_CLIENT a new accessible object of the button, handed to the client with
// LresultFromObject; any other object id, or no accessibility library, gets the default processing.
// The object asks the button for its state with RRBM_GETACCSTATE and presses it with BM_CLICK.
LRESULT answerGetObject(HWND button, WPARAM wParam, LPARAM lParam);

// EVENT_OBJECT_NAMECHANGE for the button's client object. (EVENT_OBJECT_FOCUS needs no help: the
// system raises it for the client object of every window that takes the focus.)
void raiseNameChange(HWND button);

// Raises EVENT_OBJECT_STATECHANGE when the pressed, checked or unavailable state differs from the
// one last reported. The focused state is left out: the focus event tells of it.
class AccessibleStateEvents {
public:
    void seen(HWND button, DWORD state);

private:
    DWORD m_reported = 0;
};

} // namespace tk
