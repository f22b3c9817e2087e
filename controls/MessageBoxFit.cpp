// Widening a message box to its caption from a hook on the end of its WM_INITDIALOG, when the box has
// laid out its text and buttons and is not yet shown.
#include "MessageBoxFit.h"

#include "ScriptText.h"
#include "UniqueHandle.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tk {
namespace {

// One hook per thread however many boxes are nested (a notice can come while a question is open).
thread_local HHOOK t_hook = nullptr;
thread_local int t_users = 0;

constexpr int kStaticTextId = 0xFFFF; // the text of a message box

bool isMessageBox(HWND window) {
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    return std::wcscmp(cls, L"#32770") == 0 && GetDlgItem(window, kStaticTextId) != nullptr;
}

int captionTextWidth(const wchar_t* caption) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
    platform::Font font(CreateFontIndirectW(&metrics.lfCaptionFont));
    platform::WindowDc screen(nullptr);
    if (!font || !screen.get()) return 0;
    platform::SelectedObject selected(screen.get(), font.get());
    RECT r{};
    DrawTextW(screen.get(), caption, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return r.right - r.left;
}

// The outer width that shows `caption` whole in the window's title bar: the caption in the system's
// caption font, the window's frame, its close button and a button's width of air.
int captionOuterWidth(HWND window, const wchar_t* caption) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int frame = (outer.right - outer.left) - client.right;
    return captionTextWidth(caption) + frame + 2 * GetSystemMetrics(SM_CXSIZE);
}

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The box's buttons stand centred under its text; they move by half of what the box grows.
void moveButtons(HWND box, int grown) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(child, cls, 16);
        if (lstrcmpiW(cls, L"Button") != 0) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(child, nullptr, r.left + grown / 2, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void widenToCaption(HWND box) {
    // Wide: the caption may name a label in any script.
    wchar_t caption[512] = {};
    GetWindowTextW(box, caption, static_cast<int>(std::size(caption)));
    RECT outer{};
    GetWindowRect(box, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const RECT work = workAreaOf(box);
    const int wanted = std::min<int>(captionOuterWidth(box, caption), work.right - work.left);
    if (wanted <= width) return;

    HWND owner = GetWindow(box, GW_OWNER);
    RECT around = work;
    if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &around);
    const int x = std::clamp<int>((around.left + around.right - wanted) / 2, work.left, work.right - wanted);
    const int y =
        std::clamp<int>((around.top + around.bottom - height) / 2, work.top, std::max(work.top, work.bottom - height));
    moveButtons(box, wanted - width);
    SetWindowPos(box, nullptr, x, y, wanted, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A box's text in a script beyond Latin, Greek and Cyrillic is drawn by the program: Wine's static
// text shapes Thai and Hebrew in the message font alone, which lacks them. Its text control keeps
// its own procedure for everything but the painting.
thread_local std::vector<std::pair<HWND, WNDPROC>> t_texts;

WNDPROC ownProcOf(HWND text) {
    for (const auto& [window, proc] : t_texts)
        if (window == text) return proc;
    return nullptr;
}

void paintText(HWND text) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(text, &paint);
    if (!dc) return;
    RECT client{};
    GetClientRect(text, &client);
    // The colours and the brush the box gives its text.
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(text), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    const int length = GetWindowTextLengthW(text);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(text, caption.data(), length + 1)));
    const auto font = reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    drawTextLines(dc, caption.c_str(), client);
    if (old) SelectObject(dc, old);
    EndPaint(text, &paint);
}

LRESULT CALLBACK textProc(HWND text, UINT msg, WPARAM wParam, LPARAM lParam) {
    const WNDPROC own = ownProcOf(text);
    if (!own) return DefWindowProcW(text, msg, wParam, lParam);
    if (msg == WM_PAINT) {
        paintText(text);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        std::erase_if(t_texts, [text](const auto& entry) { return entry.first == text; });
    }
    return CallWindowProcW(own, text, msg, wParam, lParam);
}

void drawFurtherScripts(HWND box) {
    HWND text = GetDlgItem(box, kStaticTextId);
    const int length = GetWindowTextLengthW(text);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(text, caption.data(), length + 1)));
    if (!holdsFurtherScripts(caption.c_str()) || ownProcOf(text)) return;
    try {
        t_texts.emplace_back(text, nullptr);
    } catch (...) {
        return; // the box shows its text as Wine draws it
    }
    t_texts.back().second =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&textProc)));
    InvalidateRect(text, nullptr, TRUE);
}

LRESULT CALLBACK afterWindowProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        // Wine activates a box before it lays it out, so the layout is done only once its
        // WM_INITDIALOG has returned.
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (call->message == WM_INITDIALOG && isMessageBox(call->hwnd)) {
            widenToCaption(call->hwnd);
            drawFurtherScripts(call->hwnd);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

MessageBoxFit::MessageBoxFit() {
    if (t_users++ == 0) t_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, afterWindowProc, nullptr, GetCurrentThreadId());
}

MessageBoxFit::~MessageBoxFit() {
    if (--t_users == 0 && t_hook) {
        UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}

} // namespace tk
