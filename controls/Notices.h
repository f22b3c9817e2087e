// Notices: the program's OK message boxes, the "Error!: " report of a failure and the wait cursor.
#pragma once

#include <windows.h>

namespace tk {

// Every notice of the program: one OK button, modal to the whole program, brought to the front.
inline constexpr UINT kNoticeStyle = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
inline constexpr const char* kErrorCaption = "An error has occurred!";

void showNotice(const char* text, const char* caption);

// "Error!: " and the failure's description. Built without allocating, so that "Out of memory" can be
// reported when there is no memory to spare.
void showErrorNotice(const char* description, const char* caption = kErrorCaption);

// Shows the wait cursor while it lives; the previous cursor comes back on every path out (the arrow
// when there was none).
class WaitCursor {
public:
    WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor();

private:
    HCURSOR m_previous;
};

} // namespace tk
