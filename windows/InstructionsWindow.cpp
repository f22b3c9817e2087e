// The instructions window, FORM3: the built-in instructions in a read-only text box.
#include "InstructionsWindow.h"

#include "Instructions.h"
#include "Toolkit.h"

namespace {

constexpr const char* kClassName = "FORM_QUILLMOOR PAGEWICK_FORM3_CLASS";
constexpr int kFirstId = 1000;
constexpr int kTextId = kFirstId;
constexpr int kCloseId = kFirstId + 1;
constexpr int kWidth = 945;
constexpr int kHeight = 517;

constexpr tk::ControlLook Look(const char* font, bool coloursOn) {
    return {.font = font,
            .coloursOn = coloursOn,
            .text = tk::SystemColour(COLOR_BTNTEXT),
            .background = tk::SystemColour(COLOR_MENU)};
}

// Creation order, which is also the Tab order.
constexpr tk::ControlSpec kControls[] = {
    {kTextId, tk::ControlKind::Edit, "", 8, 16, 924, 420,
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_READONLY | ES_WANTRETURN,
     WS_EX_CLIENTEDGE, Look("Segoe UI,12,0", true)},
    {kCloseId, tk::ControlKind::Button, "Close Instructions", 384, 440, 176, 39,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT | BS_CENTER | BS_VCENTER,
     WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, Look("Segoe UI,11,0", false)},
};
static_assert(tk::IdsCountFrom(kControls, kFirstId));

class InstructionsWindow final : public tk::Form {
protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_CREATE: return OnCreate();
        case WM_SETFOCUS: return OnSetFocus(msg, wParam, lParam);
        case WM_COMMAND: return OnCommand(msg, wParam, lParam);
        case WM_CLOSE: return OnClose();
        default: return FormDefault(msg, wParam, lParam);
        }
    }

private:
    LRESULT OnCreate() {
        if (!tk::createControls(handle(), kControls)) return -1;
        m_text = GetDlgItem(handle(), kTextId);
        tk::setControlText(m_text, qp::buildInstructionsText());
        return 0;
    }

    // The first focus goes to the text box, caret at the start and nothing selected; later ones go
    // back to the control that had it last.
    LRESULT OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam) {
        if (m_focusPlaced) return FormDefault(msg, wParam, lParam);
        m_focusPlaced = true;
        SetFocus(m_text);
        tk::selectText(m_text, 0, 0);
        return 0;
    }

    LRESULT OnCommand(UINT msg, WPARAM wParam, LPARAM lParam) {
        // The text box's change notifications are not handled; Escape's IDCANCEL matches no control.
        if (LOWORD(wParam) == kCloseId && HIWORD(wParam) == BN_CLICKED) {
            tk::closeForm(handle(), 0);
            return 0;
        }
        return FormDefault(msg, wParam, lParam);
    }

    // A close request from the system closes the window as the button does.
    LRESULT OnClose() {
        tk::closeForm(handle(), 0);
        return 0;
    }

    HWND m_text = nullptr;
    bool m_focusPlaced = false;
};

} // namespace

void showInstructions(HWND owner) {
    InstructionsWindow window;
    tk::FormParams params;
    params.className = kClassName;
    params.owner = owner;
    params.title = tk::FormTitle(" - Instructions");
    params.width = kWidth;
    params.height = kHeight;
    params.style = WS_POPUP | WS_CAPTION;
    params.exStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
    params.background = GetSysColorBrush(COLOR_MENU);
    if (HWND form = tk::createForm(window, params)) {
        tk::centerForm(form);
        tk::runFormModal(window, owner, SW_SHOWNORMAL);
    }
}
