// The main window: its controls, window messages and the dispatch of button clicks.
#include "MainWindow.h"

#include "Commands.h"
#include "InstructionsWindow.h"
#include "MainWindowLayout.h"
#include "PageSettingsWindow.h"
#include "Toolkit.h"

namespace {

constexpr const char* kClassName = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr const char* kButtonFont = "Tahoma,11,0";
constexpr const char* kTextAreaFont = "Segoe UI,12,0";
constexpr int kMinTrackWidth = 1350; // pixels, not scaled
constexpr int kMinTrackHeight = 750;

template <int Page> void SelectPageCommand(MainWindow& w) {
    selectPage(w.session(), Page);
}
void SaveCommand(MainWindow& w) {
    saveNotebook(w.session(), SaveVariant::Button);
}
void ChangeLabelsCommand(MainWindow& w) {
    Session& s = w.session();
    editPageLabels(s.window, s.notebook, s.pageButtons);
}
void SearchCommand(MainWindow& w) {
    searchPages(w.session());
}
void DeleteCommand(MainWindow& w) {
    deletePageText(w.session());
}
void ClearSearchCommand(MainWindow& w) {
    clearSearch(w.session());
}
void InstructionsCommand(MainWindow& w) {
    showInstructions(w.session().window);
}
void PrintCommand(MainWindow& w) {
    printPage(w.session());
}
void GoDownCommand(MainWindow& w) {
    goToPageEnd(w.session());
}

constexpr MainWindow::Command kCommands[] = {
    {1000, &SelectPageCommand<14>}, {1001, &SelectPageCommand<15>},          {1002, &SelectPageCommand<13>},
    {1003, &SelectPageCommand<11>}, {1004, &SelectPageCommand<12>},          {1005, &SelectPageCommand<19>},
    {1006, &SelectPageCommand<20>}, {1007, &SelectPageCommand<18>},          {1008, &SelectPageCommand<16>},
    {1009, &SelectPageCommand<17>}, {kIdGoDownPage, &GoDownCommand},         {kIdPrint, &PrintCommand},
    {kIdSearch, &SearchCommand},    {kIdInstructions, &InstructionsCommand}, {kIdClearSearch, &ClearSearchCommand},
    {kIdDelete, &DeleteCommand},    {kIdChangeLabels, &ChangeLabelsCommand}, {kIdSave, &SaveCommand},
    {1020, &SelectPageCommand<8>},  {1021, &SelectPageCommand<7>},           {1022, &SelectPageCommand<10>},
    {1023, &SelectPageCommand<9>},  {1024, &SelectPageCommand<4>},           {1025, &SelectPageCommand<5>},
    {1026, &SelectPageCommand<6>},  {1027, &SelectPageCommand<3>},           {1028, &SelectPageCommand<2>},
    {1029, &SelectPageCommand<1>},
};
static_assert(std::size(kCommands) == 28);

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kButtonExStyle = WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME;

HWND CreateButton(HWND form, const ControlSpec& c) {
    HWND button = CREATERRBUTTON(form, c.id, c.caption, tk::scaleX(c.x), tk::scaleY(c.y), tk::scaleX(c.width),
                                 tk::scaleY(c.height), kButtonStyle, kButtonExStyle, 0);
    if (!button) return nullptr;
    tk::ControlLook look;
    look.font = kButtonFont;
    look.anchor = "FL,FT,FL,FT";
    tk::setupControl(button, look);
    tk::setPushButtonLook(button, c.face);
    return button;
}

HWND CreateTextBox(HWND form, const ControlSpec& c, DWORD style, DWORD exStyle, const char* font, tk::Colour background,
                   WPARAM limit) {
    HWND box = tk::addControl("Edit", form, c.id, c.caption, c.x, c.y, c.width, c.height, style, exStyle);
    if (!box) return nullptr;
    tk::ControlLook look;
    look.font = font;
    look.coloursOn = true;
    look.text = tk::SystemColour(COLOR_WINDOWTEXT);
    look.background = background;
    tk::setupControl(box, look);
    SendMessageA(box, EM_LIMITTEXT, limit, 0);
    SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    return box;
}

HWND CreateLabel(HWND form, const ControlSpec& c) {
    HWND label = tk::addControl("Static", form, c.id, c.caption, c.x, c.y, c.width, c.height,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY | SS_LEFT, 0);
    if (!label) return nullptr;
    tk::ControlLook look;
    look.font = kButtonFont;
    look.coloursOn = true;
    look.text = tk::SystemColour(COLOR_WINDOWTEXT);
    look.background = tk::SystemColour(COLOR_BTNHIGHLIGHT);
    tk::setupControl(label, look);
    return label;
}

} // namespace

bool MainWindow::Create() {
    tk::FormParams p;
    p.className = kClassName;
    p.owner = nullptr;
    p.title = tk::FormTitle();
    p.x = 0;
    p.y = 0;
    p.width = 1350;
    p.height = 750;
    p.style = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    p.exStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
    p.classStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    p.background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    HWND w = tk::createForm(*this, p);
    if (!w) return false;
    tk::centerForm(w);
    return true;
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: return OnCreate();
    case WM_COMMAND: OnCommand(wParam); return 0;
    case WM_SYSCOMMAND: return OnSysCommand(wParam, lParam);
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    default: return FormDefault(msg, wParam, lParam);
    }
}

LRESULT MainWindow::OnCreate() {
    m_session.window = handle();
    if (!CreateControls()) return -1;
    tk::focusControl(m_session.pageButton(14));
    Initialise();
    return 0;
}

bool MainWindow::CreateControls() {
    constexpr DWORD kSearchStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    constexpr DWORD kTextStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    HWND form = handle();
    for (const ControlSpec& c : kMainControls) {
        HWND control = nullptr;
        switch (c.kind) {
        case ControlKind::PageButton:
            control = CreateButton(form, c);
            if (control) m_session.pageButtons[static_cast<std::size_t>(c.page - 1)] = control;
            break;
        case ControlKind::ActionButton: control = CreateButton(form, c); break;
        case ControlKind::SearchBox:
            control = CreateTextBox(form, c, kSearchStyle, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, kButtonFont,
                                    tk::RgbColour(RGB(255, 255, 255)), 0);
            m_session.searchBox = control;
            break;
        case ControlKind::PromptLabel: control = CreateLabel(form, c); break;
        case ControlKind::TextArea:
            control = CreateTextBox(form, c, kTextStyle, WS_EX_CLIENTEDGE, kTextAreaFont,
                                    tk::SystemColour(COLOR_BTNHIGHLIGHT), qp::PAGE_TEXT_LIMIT);
            m_session.textArea = control;
            break;
        }
        if (!control) return false;
    }
    return true;
}

void MainWindow::Initialise() {
    HWND form = handle();
    tk::addEdgeRule(form, kIdTextArea, tk::Edge::Right, tk::Edge::Right);
    tk::addEdgeRule(form, kIdTextArea, tk::Edge::Bottom, tk::Edge::Bottom);
    tk::setMinTrackSize(form, kMinTrackWidth, kMinTrackHeight);
    // The caption first: a rounded button does not repaint for a new caption, the colour message does.
    for (int page = 1; page <= qp::PAGE_COUNT; ++page) {
        HWND button = m_session.pageButton(page);
        tk::setControlText(button, m_session.notebook.pageLabel(page));
        SendMessageA(button, RRBM_SETFACECOLOR, page == 1 ? qp::kPageFaceSelected : qp::kPageFaceNormal, 1);
    }
    SendMessageA(m_session.pageButton(1), BM_SETCHECK, BST_CHECKED, 0);
    tk::setControlText(m_session.textArea, m_session.notebook.pageText(1));
}

void MainWindow::OnCommand(WPARAM wParam) {
    if (HIWORD(wParam) != BN_CLICKED) return;
    const int id = LOWORD(wParam);
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        if (kCommands[i].id != id) continue;
        if (m_running[i]) return; // still waiting on its question
        m_running[i] = true;
        ++m_commandDepth;
        try {
            kCommands[i].run(*this);
        } catch (...) {
            // Operations report their own failures; nothing may unwind out of the window procedure.
        }
        m_running[i] = false;
        --m_commandDepth;
        if (m_commandDepth == 0 && m_session.closePending && handle()) {
            m_session.closePending = false;
            PostMessageA(handle(), WM_CLOSE, 0, 0);
        }
        return;
    }
}

LRESULT MainWindow::OnSysCommand(WPARAM wParam, LPARAM lParam) {
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        // The close box, the window menu's Close and Alt+F4 all become one close request.
        SendMessageA(handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    return FormDefault(WM_SYSCOMMAND, wParam, lParam);
}

void MainWindow::OnClose() {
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
    m_closing = false;
    HWND w = handle();
    if (!mayClose || !w) return;
    // No owner to enable again: the main window runs as a modal form without one.
    ShowWindow(w, SW_HIDE);
    DestroyWindow(w);
}

void MainWindow::OnDestroy() {
    m_session.window = nullptr;
    m_session.textArea = nullptr;
    m_session.searchBox = nullptr;
    m_session.pageButtons.fill(nullptr);
    PostQuitMessage(0);
}

void showMainWindow(Session& session) {
    MainWindow window(session);
    if (!window.Create()) return;
    tk::runFormModal(window, nullptr, SW_SHOWNORMAL);
}
