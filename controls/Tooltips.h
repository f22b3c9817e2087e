// The platform's tooltip control over a form's controls, made when first needed: the common controls
// library is loaded then, so a start that never shows a tooltip pays nothing for it.
#pragma once

#include <windows.h>

namespace tk {

class Tooltips {
public:
    // Makes the tooltip window, owned by `form` (and destroyed with it); false when it cannot be made.
    // Only the first call tries.
    bool create(HWND form);
    bool tried() const { return m_tried; }

    // Shows `text` while the pointer rests on `control`, a child of the form. The text is not copied:
    // pass a string that lives as long as the form.
    void add(HWND control, const char* text) const;

    // Hands a control's mouse message to the tooltip, which shows and hides its tip by them.
    void relay(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) const;

private:
    HWND m_form = nullptr;
    HWND m_window = nullptr;
    bool m_tried = false;
};

} // namespace tk
