// The instructions window, FORM3: the built-in instructions in a read-only text box.
#include "InstructionsWindow.h"

#include "Instructions.h"
#include "Toolkit.h"

namespace {

constexpr tk::DialogSpec kDialog{"FORM_QUILLMOOR PAGEWICK_FORM3_CLASS", " - Instructions", 945, 517, COLOR_MENU};
constexpr int kFirstId = 1000;
constexpr int kTextId = kFirstId;
constexpr int kCloseId = kFirstId + 1;

constexpr tk::ControlLook look(const char* font, bool coloursOn) {
    return {.font = font,
            .coloursOn = coloursOn,
            .text = tk::systemColour(COLOR_BTNTEXT),
            .background = tk::systemColour(COLOR_MENU)};
}

// Creation order, which is also the Tab order.
constexpr tk::ControlSpec kControls[] = {
    {kTextId, tk::ControlKind::Edit, "", 8, 16, 924, 420,
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_READONLY | ES_WANTRETURN,
     WS_EX_CLIENTEDGE, look("Segoe UI,12,0", true)},
    {kCloseId, tk::ControlKind::Button, "Close Instructions", 384, 440, 176, 39,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT | BS_CENTER | BS_VCENTER,
     WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, look("Segoe UI,11,0", false)},
};
static_assert(tk::idsCountFrom(kControls, kFirstId));

class InstructionsWindow final : public tk::DialogForm {
public:
    InstructionsWindow() : DialogForm(kControls) {}

private:
    bool onCreated() override {
        m_text = GetDlgItem(handle(), kTextId);
        tk::setControlText(m_text, qp::buildInstructionsText());
        return true;
    }

    // Caret at the start of the text and nothing selected.
    void onFirstFocus() override {
        SetFocus(m_text);
        tk::selectText(m_text, 0, 0);
    }

    // The text box's change notifications are not handled.
    bool onClick(int id) override {
        if (id != kCloseId) return false;
        close();
        return true;
    }

    HWND m_text = nullptr;
};

} // namespace

void showInstructions(HWND owner) {
    InstructionsWindow window;
    window.run(kDialog, owner);
}
