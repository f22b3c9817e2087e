// The save of the Save button and of the close prompt: takes the text area into the current page,
// runs the file steps under the wait cursor and tells the user how it went.
#include "Commands.h"

#include "Controls.h"
#include "FileError.h"
#include "Save.h"
#include "Win32FileSystem.h"

#include <new>
#include <string>

namespace {

constexpr UINT kNoticeStyle = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;

// Shows the wait cursor while it lives; the previous cursor comes back on every path out.
class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(m_previous ? m_previous : LoadCursorA(nullptr, IDC_ARROW)); }

private:
    HCURSOR m_previous;
};

qp::LocalTime Now() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

void ShowFailure(qp::FileError error) {
    // Built without allocating, so that reporting "Out of memory" cannot fail for want of memory.
    char text[64] = "Error!: ";
    const char* description = qp::Describe(error);
    std::size_t at = 8;
    for (; *description && at + 1 < sizeof text; ++description)
        text[at++] = *description;
    text[at] = '\0';
    MessageBoxA(nullptr, text, "An error has occurred!", kNoticeStyle);
}

} // namespace

bool saveNotebook(Session& s, SaveVariant mode) {
    qp::Notebook& nb = s.notebook;
    qp::FileError error = qp::FileError::PathFileAccessError;
    bool saved = false;
    try {
        if (mode == qp::SaveMode::Button) nb.savedCharCount = 0;
        if (s.textArea) nb.pageText(nb.currentPage) = tk::getControlText(s.textArea);
        {
            WaitCursor wait;
            qp::Win32FileSystem fs;
            const std::string folder = qp::ProgramFolder();
            qp::savePages(nb, fs, folder, Now(), mode);
            saved = true;
        }
        const std::string message = qp::saveMessage(mode, nb.pageText(nb.currentPage).size());
        MessageBoxA(nullptr, message.c_str(), "Quillmoor Pagewick", kNoticeStyle);
        return true;
    } catch (const qp::FileFailure& failure) {
        error = failure.error();
    } catch (const std::bad_alloc&) {
        error = qp::FileError::OutOfMemory;
    } catch (...) {
        // Nothing else is expected; the window procedure above must not see it either way.
    }
    // Once the pages are on disk, only the notice could have failed: the save still counts.
    if (saved) return true;
    ShowFailure(error);
    return false;
}
