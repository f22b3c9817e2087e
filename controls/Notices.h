// Notices and questions: the program's message boxes, the "Error!: " report of a failure and the wait
// cursor.
#pragma once

#include <windows.h>

namespace tk {

// Every notice of the program: one OK button, task-modal (to the whole program when no window owns
// it), brought to the front.
inline constexpr UINT kNoticeStyle = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
// Every question: Yes and No, modal to the window that asks.
inline constexpr UINT kQuestionStyle = MB_YESNO;
inline constexpr const char* kProgramCaption = "Quillmoor Pagewick";
inline constexpr const char* kErrorCaption = "An error has occurred!";

// `owner` is the window the box is about; it gets the keyboard focus back when the box closes. Null
// only before the main window exists.
void showNotice(HWND owner, const char* text, const char* caption);

// "Error!: " and the failure's description. Built without allocating, so that "Out of memory" can be
// reported when there is no memory to spare.
void showErrorNotice(HWND owner, const char* description, const char* caption = kErrorCaption);

enum class Answer {
    Yes,
    No,
    None, // the box could not be shown: no decision either way
};

// A Yes/No question. The owner is disabled until it is answered, so that nothing of it can act in
// between.
Answer askQuestion(HWND owner, const char* text, const char* caption = kProgramCaption);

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
