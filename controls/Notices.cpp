// Notices, questions, failure reports and the wait cursor.
#include "Notices.h"

#include "MessageBoxFit.h"
#include "Wide.h"

#include <cstddef>
#include <iterator>

namespace tk {
namespace {

int showBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    // The platform sizes a box to its text and buttons only; Wine's does not make room for a long
    // caption (the search question names the page there).
    MessageBoxFit fit;
    return MessageBoxW(owner, text, caption, style);
}

// The texts are UTF-8: a notice or a question may name a label in any script.
int showBox(HWND owner, const char* text, const char* caption, UINT style) {
    return showBox(owner, platform::widen(text ? text : "").c_str(), platform::widen(caption ? caption : "").c_str(),
                   style);
}

} // namespace

void showNotice(HWND owner, const char* text, const char* caption) {
    showBox(owner, text, caption, kNoticeStyle);
}

void showErrorNotice(HWND owner, const char* description, const char* caption) {
    // Room for a description that names a file as well as the reason. The description is UTF-8 (a
    // file name may be in any script) and is widened into the buffer, without allocating.
    wchar_t text[512] = L"Error!: ";
    constexpr std::size_t kPrefix = 8;
    platform::widenInto(description ? description : "", text + kPrefix, std::size(text) - kPrefix);
    wchar_t title[64] = {};
    platform::widenInto(caption ? caption : "", title, std::size(title));
    showBox(owner, text, title, kNoticeStyle);
}

Answer askQuestion(HWND owner, const char* text, const char* caption) {
    switch (showBox(owner, text, caption, kQuestionStyle)) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    default: return Answer::None;
    }
}

WaitCursor::WaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}

WaitCursor::~WaitCursor() {
    SetCursor(m_previous ? m_previous : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

} // namespace tk
