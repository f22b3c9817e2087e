// The main window's keyboard shortcuts and tooltips: the keys its controls receive, the pointer's
// moves over them.
#include "MainWindow.h"

#include "MainWindowLayout.h"
#include "Shortcuts.h"
#include "Toolkit.h"

namespace {

bool keyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// The shortcut of `key` with the modifiers held now; they are asked for only for a key that makes
// a shortcut at all.
const Shortcut* shortcutNow(UINT key) {
    if (!isShortcutKey(key)) return nullptr;
    return findShortcut(key, keyHeld(VK_CONTROL), keyHeld(VK_SHIFT), keyHeld(VK_MENU));
}

} // namespace

bool MainWindow::controlMessage(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_KEYDOWN: return onShortcutKey(wParam) || onUndoKey(control, wParam);
    case WM_CHAR: return isShortcutCharacter(wParam);
    default:
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
            if (msg == WM_MOUSEMOVE) makeTooltips();
            m_tooltips.relay(control, msg, wParam, lParam);
        }
        return false;
    }
}

// The shortcuts work wherever the focus is in the window, and act as a click on their button does.
bool MainWindow::onShortcutKey(WPARAM key) {
    const Shortcut* s = shortcutNow(static_cast<UINT>(key));
    if (!s) return false;
    // A running command is waiting on its question or its window: the keys then do nothing.
    if (busy()) return true;
    const auto click = [&](int id) { onCommand(MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED)); };
    const auto clickPage = [&](int step) {
        click(GetDlgCtrlID(m_session.pageButton(stepPage(m_session.notebook.currentPage, step))));
    };
    switch (s->action) {
    case ShortcutAction::Button: click(s->buttonId); break;
    case ShortcutAction::SearchBox:
        tk::focusControl(m_session.searchBox);
        tk::selectText(m_session.searchBox, 0, -1);
        break;
    case ShortcutAction::NextPage: clickPage(+1); break;
    case ShortcutAction::PreviousPage: clickPage(-1); break;
    case ShortcutAction::History: openHistory(m_session.notebook.currentPage); break;
    }
    return true;
}

// Ctrl+Z on a button undoes in the text area: after "Delete the text below" clicked with the mouse and
// answered Yes, the focus is on the button, and the page comes back without a click into the text
// first. The text boxes keep their own Ctrl+Z.
bool MainWindow::onUndoKey(HWND control, WPARAM key) {
    if (key != 'Z' || !m_session.textArea) return false;
    const int row = GetDlgCtrlID(control) - kMainControls.front().id;
    if (row < 0 || row >= static_cast<int>(kMainControls.size())) return false;
    if (kMainControls[static_cast<std::size_t>(row)].kind != tk::ControlKind::RoundButton) return false;
    if (!keyHeld(VK_CONTROL) || keyHeld(VK_SHIFT) || keyHeld(VK_MENU)) return false;
    SendMessageA(m_session.textArea, EM_UNDO, 0, 0);
    return true;
}

// The character that Ctrl+letter of a shortcut also makes (0x13 for Ctrl+S) is no input for the
// text boxes.
bool MainWindow::isShortcutCharacter(WPARAM character) const {
    if (character == 0 || character >= 0x20) return false;
    return shortcutNow(static_cast<UINT>('A' - 1 + character)) != nullptr;
}

// Made when the pointer first moves over a control, so that start-up does not pay for them.
void MainWindow::makeTooltips() {
    if (m_tooltips.tried()) return;
    // A window that opens under a resting pointer gets a move message at once; only a move of the
    // pointer itself makes the tooltips, so that a start under the pointer does not pay for them.
    const DWORD pointer = GetMessagePos();
    if (!m_pointerSeen || pointer == m_firstPointer) {
        m_pointerSeen = true;
        m_firstPointer = pointer;
        return;
    }
    if (!m_tooltips.create(handle())) return;
    for (const tk::ControlSpec& c : kMainControls)
        if (c.tip) m_tooltips.add(GetDlgItem(handle(), c.id), c.tip);
}
