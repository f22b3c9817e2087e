// The main window: its controls, window messages, the dispatch of button clicks, and the keyboard
// shortcuts and tooltips of its controls.
#include "MainWindow.h"

#include "Commands.h"
#include "InstructionsWindow.h"
#include "MainWindowLayout.h"
#include "PageSettingsWindow.h"
#include "Shortcuts.h"
#include "Toolkit.h"
#include "Win32FolderWatch.h"

#include <windowsx.h>

#include <array>
#include <memory>

namespace {

constexpr const char* kClassName = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr int kMinTrackWidth = 1350; // pixels, not scaled
constexpr int kMinTrackHeight = 750;
// Posted to the window while it is made, so that it comes after the window's first paint.
constexpr UINT kShowFirstPage = WM_APP + 1;
// Posted by the folder watch's thread when something in the program folder changed.
constexpr UINT kFolderChanged = WM_APP + 0x53;
// The pause after the last change before the files are looked at: a sync program's temporary file
// and rename come as several changes. Then, for a file still being written, the wait before the
// next look, and how many such looks follow one change at most.
constexpr UINT_PTR kOutsideTimer = 0x5301;
// Set once page 1 is in the text area: a timer comes after the paints, so the start-up work that
// waits for it runs once page 1 is on the screen.
constexpr UINT_PTR kAfterStartTimer = 0x5302;
constexpr UINT kSettleMs = 300;
constexpr UINT kAgainMs = 1000;
constexpr int kMaxLooksAgain = 20;

// The action buttons' commands. A page button's click shows the page of its row in the control table.
constexpr MainWindow::Command kCommands[] = {
    {kIdGoDownPage, &goToPageEnd},
    {kIdPrint, &printPage},
    {kIdSearch, &searchPages},
    {kIdInstructions, [](Session& s) { showInstructions(s.window); }},
    {kIdClearSearch, &clearSearch},
    {kIdDelete, &deletePageText},
    {kIdChangeLabels, &changePageLabels},
    {kIdSave, [](Session& s) { saveNotebook(s, SaveVariant::Button); }},
};

const MainWindow::Command* commandOf(int id) {
    for (const MainWindow::Command& command : kCommands)
        if (command.id == id) return &command;
    return nullptr;
}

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

bool MainWindow::create() {
    tk::FormParams p;
    p.className = kClassName;
    p.owner = nullptr;
    p.title = tk::formTitle();
    p.centred = true;
    p.width = 1350;
    p.height = 750;
    p.style = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    p.exStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
    p.classStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    p.background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return tk::createForm(*this, p) != nullptr;
}

LRESULT MainWindow::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: return onCreate();
    case WM_COMMAND: onCommand(wParam); return 0;
    case WM_CONTEXTMENU: onContextMenu(reinterpret_cast<HWND>(wParam), lParam); return 0;
    case WM_TIMER: onTimer(wParam); return 0;
    case WM_SYSCOMMAND: return onSysCommand(wParam, lParam);
    case WM_CLOSE: onClose(); return 0;
    case WM_DESTROY: onDestroy(); return 0;
    case WM_KEYDOWN:
        if (onShortcutKey(wParam)) return 0;
        return formDefault(msg, wParam, lParam);
    case kShowFirstPage: onShowFirstPage(); return 0;
    case kFolderChanged:
        // Every change restarts the pause, so a burst of them makes one look.
        m_looksAgain = 0;
        SetTimer(handle(), kOutsideTimer, kSettleMs, nullptr);
        return 0;
    case RecoveryKeeper::kFailedMessage: m_session.recovery.onFailed(); return 0;
    default: return formDefault(msg, wParam, lParam);
    }
}

LRESULT MainWindow::onCreate() {
    m_session.window = handle();
    if (!createControls()) return -1;
    tk::setFirstFocus(m_session.pageButton(14));
    initialise();
    return 0;
}

bool MainWindow::createControls() {
    // The page buttons are made with their labels: each label set afterwards would be one more
    // request to the window server before the window shows.
    auto table = kMainControls;
    for (tk::ControlSpec& c : table)
        if (c.page > 0) c.caption = m_session.notebook.pageLabel(c.page).c_str();
    std::array<HWND, kMainControls.size()> made{};
    if (!tk::createControls(handle(), table, made)) return false;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const tk::ControlSpec& c = table[row];
        if (c.page > 0) m_session.pageButtons[static_cast<std::size_t>(c.page - 1)] = made[row];
        if (c.id == kIdSearchBox) m_session.searchBox = made[row];
        if (c.id == kIdTextArea) m_session.textArea = made[row];
    }
    return true;
}

void MainWindow::initialise() {
    HWND form = handle();
    tk::addEdgeRule(form, kIdTextArea, tk::Edge::Right, tk::Edge::Right);
    tk::addEdgeRule(form, kIdTextArea, tk::Edge::Bottom, tk::Edge::Bottom);
    tk::setMinTrackSize(form, kMinTrackWidth, kMinTrackHeight);
    for (int page = 1; page <= qp::kPageCount; ++page)
        SendMessageW(m_session.pageButton(page), RRBM_SETFACECOLOR,
                     page == 1 ? qp::kPageFaceSelected : qp::kPageFaceNormal, 1);
    SendMessageW(m_session.pageButton(1), BM_SETCHECK, BST_CHECKED, 0);
    // Page 1's text comes after the window has been shown and painted, as it takes the text area
    // long to lay out a long page without line breaks.
    PostMessageW(form, kShowFirstPage, 0, 0);
}

void MainWindow::onShowFirstPage() {
    // The window has had its first paint. Page 1 goes in first, and the rest of the start-up work
    // waits until the page has been painted too: work beside the layout on another thread (loading a
    // library) makes Wine lay the page out markedly slower.
    m_session.showFirstPage();
    if (!SetTimer(handle(), kAfterStartTimer, USER_TIMER_MINIMUM, nullptr)) finishStart();
}

void MainWindow::finishStart() {
    KillTimer(handle(), kAfterStartTimer);
    if (m_afterFirstPage) {
        const auto rest = std::move(m_afterFirstPage);
        m_afterFirstPage = nullptr;
        rest();
    }
    startWatch();
}

void MainWindow::startWatch() {
#ifndef QP_NO_DIRECTORY_WATCH
    try {
        auto watch = std::make_unique<platform::Win32FolderWatch>();
        HWND window = handle();
        // From the watch's thread: the window looks at the files on its own thread.
        if (watch->start(m_session.env.programFolder(), [window] { PostMessageW(window, kFolderChanged, 0, 0); }))
            m_watch = std::move(watch);
    } catch (...) {
        // No folder or no thread: Save still merges what changed before it writes.
    }
#endif
    // What changed between the load and the watch, and the conflict copies already there.
    SetTimer(handle(), kOutsideTimer, kSettleMs, nullptr);
}

void MainWindow::lookOutside() {
    KillTimer(handle(), kOutsideTimer);
    if (busy()) {
        // A question or another window is open: merged once it has closed, so that nothing changes
        // under it (RunCommand and OnClose look again).
        m_outsidePending = true;
        return;
    }
    OutsideLook look;
    runCommand([&] { look = mergeOutsideChanges(m_session); });
    if (look.again && ++m_looksAgain <= kMaxLooksAgain) SetTimer(handle(), kOutsideTimer, kAgainMs, nullptr);
}

void MainWindow::lookOutsideIfPending() {
    if (!m_outsidePending || !handle()) return;
    m_outsidePending = false;
    SetTimer(handle(), kOutsideTimer, USER_TIMER_MINIMUM, nullptr);
}

template <typename Run> void MainWindow::runCommand(Run run) {
    ++m_commandDepth;
    try {
        run();
    } catch (...) {
        // Operations report their own failures; nothing may unwind out of the window procedure.
    }
    --m_commandDepth;
    // Deleting, saving or restoring change the pages without typing.
    m_session.recovery.noteChange(handle());
    if (m_commandDepth == 0 && m_session.closePending && handle()) {
        m_session.closePending = false;
        PostMessageW(handle(), WM_CLOSE, 0, 0);
        return;
    }
    if (m_commandDepth == 0) lookOutsideIfPending();
}

void MainWindow::onCommand(WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE && id == kIdTextArea) {
        m_session.textAreaChanged();
        m_session.recovery.noteChange(handle());
    }
    if (HIWORD(wParam) != BN_CLICKED) return;
    // The page menu's item comes as a command of its own (0 in the high word, as BN_CLICKED).
    if (id > kIdHistoryOfPage && id <= kIdHistoryOfPage + qp::kPageCount) {
        openHistory(id - kIdHistoryOfPage);
        return;
    }
    for (std::size_t row = 0; row < kMainControls.size(); ++row) {
        const tk::ControlSpec& control = kMainControls[row];
        if (control.id != id) continue;
        const Command* command = commandOf(id);
        if (control.page == 0 && !command) return; // the prompt label's click
        if (m_running[row]) return;                // still waiting on its question
        m_running[row] = true;
        runCommand([&] {
            if (control.page > 0)
                selectPage(m_session, control.page);
            else
                command->run(m_session);
        });
        m_running[row] = false;
        return;
    }
}

bool MainWindow::busy() const {
    return m_commandDepth > 0 || m_closing || !IsWindowEnabled(handle());
}

void MainWindow::openHistory(int page) {
    if (busy()) return;
    runCommand([&] { showHistory(m_session, page); });
}

// A right-click on a page button, or the menu key while it has the focus: the menu of its page.
void MainWindow::onContextMenu(HWND control, LPARAM at) {
    const int id = GetDlgCtrlID(control);
    const tk::ControlSpec* button = nullptr;
    for (const tk::ControlSpec& c : kMainControls)
        if (c.id == id && c.page > 0) button = &c;
    if (!button || busy()) return;
    POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: below the button's top-left corner.
        RECT r{};
        GetWindowRect(control, &r);
        screen = POINT{r.left, r.bottom};
    }
    const tk::MenuItem items[] = {{kIdHistoryOfPage + button->page, "History of this page..."}};
    tk::showPopupMenu(handle(), screen, items);
}

LRESULT MainWindow::onSysCommand(WPARAM wParam, LPARAM lParam) {
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        // The close box, the window menu's Close and Alt+F4 all become one close request.
        SendMessageW(handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    return formDefault(WM_SYSCOMMAND, wParam, lParam);
}

void MainWindow::onClose() {
    if (m_closing) return; // the question of this close is already up
    if (m_commandDepth > 0) {
        // A command is inside a nested loop (its question or a modal window): closing now would pull
        // the window away under it. It runs when the command has returned.
        m_session.closePending = true;
        return;
    }
    m_session.closePending = false;
    m_closing = true;
    bool mayClose = false;
    try {
        mayClose = confirmSaveOnClose(m_session);
    } catch (...) {
        // The window stays (the window procedure keeps it on a throw); a later request must still ask.
        m_closing = false;
        throw;
    }
    HWND w = handle();
    if (mayClose && w) {
        // Saved, declined or unchanged: the recovery file holds nothing the user still wants. A
        // notice that it could not be removed may come first; this close is still the one running.
        m_session.recovery.discardAtClose(w);
    }
    m_closing = false;
    w = handle();
    if (!mayClose || !w) {
        lookOutsideIfPending();
        return;
    }
    // No owner to enable again: the main window runs as a modal form without one.
    ShowWindow(w, SW_HIDE);
    DestroyWindow(w);
}

void MainWindow::onTimer(WPARAM timerId) {
    if (timerId == kAfterStartTimer) {
        finishStart();
        return;
    }
    if (timerId == kOutsideTimer) {
        lookOutside();
        return;
    }
    m_session.recovery.onTimer(m_session, timerId);
}

void MainWindow::onDestroy() {
    m_watch.reset();
    m_session.window = nullptr;
    m_session.textArea = nullptr;
    m_session.searchBox = nullptr;
    m_session.pageButtons.fill(nullptr);
    PostQuitMessage(0);
}

// The keys the window's controls receive (the shortcuts, Ctrl+Z on a button) and the pointer's moves
// over them (the tooltips).
bool MainWindow::controlMessage(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_KEYDOWN: return onShortcutKey(wParam) || onUndoKey(control, wParam);
    case WM_CHAR: return isShortcutCharacter(wParam);
    case WM_PASTE:
        // The text area's paste is the program's own: it says what did not fit.
        if (control != m_session.textArea) return false;
        m_session.pasteIntoTextArea();
        return true;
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
    SendMessageW(m_session.textArea, EM_UNDO, 0, 0);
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

void showMainWindow(Session& session, std::function<void()> afterFirstPage) {
    MainWindow window(session, std::move(afterFirstPage));
    if (!window.create()) return;
    tk::runFormModal(window, nullptr, SW_SHOWNORMAL);
}
