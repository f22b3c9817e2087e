// The page history window, FORM4: a list of the page's versions, the selected one in full, Restore.
#include "PageHistoryWindow.h"

#include "FileError.h"
#include "PageHistory.h"
#include "PageParts.h"
#include "Toolkit.h"

#include <algorithm>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr int kFirstId = 1000;
constexpr int kListId = kFirstId;
constexpr int kPreviewId = kFirstId + 1;
constexpr int kRestoreId = kFirstId + 2;
constexpr int kCloseId = kFirstId + 3;

constexpr tk::ControlLook kListLook{.font = "Segoe UI,10,0"};
constexpr tk::ControlLook kPreviewLook{.font = "Segoe UI,12,0",
                                       .coloursOn = true,
                                       .text = tk::systemColour(COLOR_WINDOWTEXT),
                                       .background = tk::systemColour(COLOR_WINDOW)};
constexpr tk::ControlLook kButtonLook{.font = "Segoe UI,11,0"};
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;

// Creation order, which is also the Tab order: list, text, Restore, Close.
constexpr tk::ControlSpec kControls[] = {
    {kListId, tk::ControlKind::ListBox, "", 8, 8, 740, 152,
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, kListLook},
    {kPreviewId, tk::ControlKind::Edit, "", 8, 168, 740, 300,
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
     WS_EX_CLIENTEDGE, kPreviewLook, 0, 0, 0},
    {kRestoreId, tk::ControlKind::Button, "Restore", 540, 478, 100, 32, kButtonStyle, 0, kButtonLook},
    {kCloseId, tk::ControlKind::Button, "Close", 648, 478, 100, 32, kButtonStyle, 0, kButtonLook},
};
static_assert(tk::idsCountFrom(kControls, kFirstId));

constexpr UINT_PTR kPreviewTimer = 1;

constexpr int kWidth = 764; // outer size in design units
constexpr int kHeight = 552;

// The one place where the window's texts meet the controls: the list's rows and the preview.
void addRow(HWND list, const std::string& row) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::widen(row).c_str()));
}
void showText(HWND preview, const std::string& text) {
    // A version far past the limit would keep the box laying it out for a minute: it shows its first
    // part, as the text area does (Restore brings back all of it).
    const qp::PagePart part = qp::partAround(text, 0);
    tk::setControlText(preview, std::string_view(text).substr(part.begin, part.end - part.begin));
}

class PageHistoryWindow final : public tk::DialogForm {
public:
    PageHistoryWindow(std::string now, qp::PageHistory history)
        : DialogForm(kControls), m_now(std::move(now)), m_history(std::move(history)) {}

    // The text of the version restored, if one was.
    std::optional<std::string>& restored() { return m_restored; }

private:
    bool onCreated() override {
        m_list = GetDlgItem(handle(), kListId);
        m_preview = GetDlgItem(handle(), kPreviewId);
        addRow(m_list, qp::currentRowText(m_now));
        for (const qp::PageVersion& version : m_history.versions)
            addRow(m_list, qp::historyRowText(version));
        if (m_history.leftOut > 0) addRow(m_list, qp::leftOutRowText(m_history.leftOut));
        SendMessageW(m_list, LB_SETCURSEL, 0, 0);
        EnableWindow(GetDlgItem(handle(), kRestoreId), FALSE);
        return true;
    }

    // A full page takes the text box long to lay out (more than reading 50 notebooks does under
    // Wine): the window shows its rows first, as the main window shows before its first page.
    void onShown() override { showSelected(); }

    // The text of a row comes once the selection has rested: a timer's message waits behind the
    // keys, so that holding Down moves through the rows without laying out each one's page.
    void onTimer(UINT_PTR id) override {
        if (id != kPreviewTimer) return;
        KillTimer(handle(), kPreviewTimer);
        showSelected();
    }

    void onFirstFocus() override { SetFocus(m_list); }

    bool onClick(int id) override {
        switch (id) {
        // Enter: the dialog manager's IDOK wherever the focus is but on a button, which is
        // clicked itself; Escape: its IDCANCEL.
        case IDOK:
            if (GetFocus() == GetDlgItem(handle(), kCloseId))
                close();
            else
                restore();
            return true;
        case kRestoreId: restore(); return true;
        case IDCANCEL:
        case kCloseId: close(); return true;
        default: return false;
        }
    }

    void onNotice(int id, int code) override {
        if (id != kListId || code != LBN_SELCHANGE) return;
        EnableWindow(GetDlgItem(handle(), kRestoreId), restorable(selectedRow()));
        if (!SetTimer(handle(), kPreviewTimer, USER_TIMER_MINIMUM, nullptr)) showSelected();
    }

    // The preview is a multi-line text box, which takes Enter and Escape itself: here they restore
    // and close as everywhere else in the window.
    bool controlMessage(HWND control, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (control != m_preview || (wParam != VK_RETURN && wParam != VK_ESCAPE)) return false;
        result = 0;
        if (msg == WM_CHAR) return true;
        if (msg != WM_KEYDOWN) return false;
        if (wParam == VK_ESCAPE)
            close();
        else
            restore();
        return true;
    }

    // Row 0 is the page as it is now, rows 1.. the versions, and a last row may count the files
    // left out.
    const std::string* textOfRow(LRESULT row) const {
        if (row == 0) return &m_now;
        const auto index = static_cast<std::size_t>(row - 1);
        if (row > 0 && index < m_history.versions.size()) return &m_history.versions[index].text;
        return nullptr;
    }

    LRESULT selectedRow() const { return SendMessageW(m_list, LB_GETCURSEL, 0, 0); }

    // Restoring the page as it is now, or the count of files left out, would change nothing.
    bool restorable(LRESULT row) const { return row != 0 && textOfRow(row); }

    void showSelected() {
        const LRESULT row = selectedRow();
        const std::string* text = textOfRow(row);
        showText(m_preview, text ? *text : std::string());
        EnableWindow(GetDlgItem(handle(), kRestoreId), restorable(row));
    }

    void restore() {
        const LRESULT row = selectedRow();
        if (!restorable(row)) return;
        m_restored = *textOfRow(row);
        close();
    }

    std::string m_now;
    qp::PageHistory m_history;
    std::optional<std::string> m_restored;
    HWND m_list = nullptr;
    HWND m_preview = nullptr;
};

} // namespace

std::optional<std::string> showPageHistory(HWND owner, const qp::Environment& env, int page, const std::string& label,
                                           std::string now) {
    qp::PageHistory history;
    try {
        tk::WaitCursor wait;
        // Reading is bound by copying the files' bytes; a few processors share it.
        const unsigned readers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        history = qp::readPageHistory(env.files, env.codePage, env.programFolder(), page, now, readers);
    } catch (const qp::FileFailure& failure) {
        tk::showErrorNotice(owner, failure.what());
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        tk::showErrorNotice(owner, qp::describe(qp::FileError::OutOfMemory));
        return std::nullopt;
    }
    const std::string suffix = " - History of page " + std::to_string(page) + " (" + label + ")";
    const tk::DialogSpec spec{
        "FORM_QUILLMOOR PAGEWICK_FORM4_CLASS", suffix.c_str(), kWidth, kHeight, COLOR_BTNFACE, true};
    PageHistoryWindow window(std::move(now), std::move(history));
    window.run(spec, owner);
    return std::move(window.restored());
}
