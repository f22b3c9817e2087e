// The word-break procedure that wrapping text boxes get under Wine, so that a long text is wrapped
// in a fraction of the time with the very line breaks Wine's own procedure gives.
#pragma once

#include <windows.h>

namespace tk {

// Gives a multi-line text box that wraps its lines the procedure, under Wine only (elsewhere the
// system's own rule for word breaks stays); true where it did. Best called while the box is empty:
// the box lays its text out again when its procedure changes.
bool giveWordBreaks(HWND edit);

// While one lives on the box's thread, the procedure knows which box it works for (its font and
// width); the control procedure makes one around every message of a box that has the procedure
// (and one that leaves the box as it is, given nullptr, around those of other controls).
class WordBreakBox {
public:
    explicit WordBreakBox(HWND edit);
    ~WordBreakBox();
    WordBreakBox(const WordBreakBox&) = delete;
    WordBreakBox& operator=(const WordBreakBox&) = delete;

private:
    HWND m_before;
};

} // namespace tk
