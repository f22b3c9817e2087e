// The main window, FORM1: 20 page buttons, 8 action buttons, the search box, a label and the text area.
#pragma once

#include "FolderWatch.h"
#include "Form.h"
#include "MainWindowLayout.h"
#include "Session.h"
#include "Tooltips.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

class MainWindow final : public tk::Form {
public:
    MainWindow(Session& session, std::function<void()> afterFirstPage)
        : m_session(session), m_afterFirstPage(std::move(afterFirstPage)) {}

    Session& session() { return m_session; }

    // Creates the hidden window with its controls and labels, page 1 marked; false if it cannot be
    // made. Page 1's text follows once the window has been shown and painted.
    bool create();

    struct Command {
        int id;
        void (*run)(Session&);
    };

protected:
    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool controlMessage(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT onCreate();
    void onCommand(WPARAM wParam);
    void onContextMenu(HWND control, LPARAM at);
    void openHistory(int page);
    // Runs a command of the window with the guards against re-entry below; `run` may open a question
    // or a window, whose nested loop goes on taking the window's messages.
    template <typename Run> void runCommand(Run run);
    // Whether a question or another window of the program is open (or the window is closing): a
    // shortcut or the page menu then opens nothing.
    bool busy() const;
    bool onShortcutKey(WPARAM key);
    bool onUndoKey(HWND control, WPARAM key);
    bool isShortcutCharacter(WPARAM character) const;
    void makeTooltips();
    LRESULT onSysCommand(WPARAM wParam, LPARAM lParam);
    void onClose();
    void onTimer(WPARAM timerId);
    void onDestroy();
    void onShowFirstPage();
    void finishStart();
    // The watch on the program folder, and the looks at its files it starts: another computer's
    // Save is merged once no question or other window of the program is open.
    void startWatch();
    void lookOutside();
    void lookOutsideIfPending();

    bool createControls();
    void initialise();

    Session& m_session;
    std::function<void()> m_afterFirstPage; // start-up work that waits for page 1 on the screen
    // Guards against re-entry through the nested loops of the questions and the modal windows. The
    // window is disabled while they are open, but messages sent or posted to it still arrive (a close
    // request from the system or another program): a command already running is not started again,
    // and a close request that arrives while a command runs is carried out once that command has
    // returned (Session::closePending tells the running command that one waits).
    std::array<bool, kMainControls.size()> m_running{}; // by row of the control table
    int m_commandDepth = 0;
    bool m_closing = false;
    tk::Tooltips m_tooltips;
    std::unique_ptr<qp::FolderWatch> m_watch;
    bool m_outsidePending = false; // a change came while a question or window was open
    int m_looksAgain = 0;          // looks since the last change at a file still being written
    bool m_pointerSeen = false;    // a mouse move has reached a control; m_firstPointer is where
    DWORD m_firstPointer = 0;      // GetMessagePos of that move
};

// Builds the main window and runs it until it has been destroyed; returns at once if it cannot be made.
// `afterFirstPage` runs once, when the window has been shown and painted and page 1's text is in the
// text area and painted too.
void showMainWindow(Session& session, std::function<void()> afterFirstPage = nullptr);
