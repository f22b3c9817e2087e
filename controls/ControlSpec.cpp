// The creation loop of a form's control table.
#include "ControlSpec.h"

#include "FirstFrame.h"
#include "Form.h"
#include "FormData.h"
#include "RoundButton.h"

#include <vector>

namespace tk {
namespace {

const char* classOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Static: return "Static";
    case ControlKind::Edit: return "Edit";
    case ControlKind::Button: return "Button";
    case ControlKind::RoundButton: return kRoundButtonClass;
    case ControlKind::ListBox: return "ListBox";
    }
    return "Static";
}

} // namespace

bool createControls(HWND form, std::span<const ControlSpec> table, std::span<HWND> made) {
    // On a form not yet shown the controls are made hidden and then marked visible all at once:
    // each one made visible shows itself with a round of position messages and window-server
    // requests that a form nobody sees yet does not need. The form's own showing lays out and
    // paints them together.
    const bool formShown = IsWindowVisible(form) != FALSE;
    Form* owner = Form::fromHandle(form);
    FormData* fd = owner ? FormAccess::data(*owner) : nullptr;
    std::vector<HWND> toMark;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlSpec& c = table[row];
        const bool markLater = !formShown && (c.style & WS_VISIBLE);
        HWND control = addControl(classOf(c.kind), form, c.id, c.caption, c.x, c.y, c.width, c.height,
                                  markLater ? c.style & ~WS_VISIBLE : c.style, c.exStyle);
        if (!control || !setupControl(control, c.look)) return false;
        if (markLater) {
            // The rounded buttons stay hidden until the form's first paint draws them (FirstFrame.h).
            if (c.kind == ControlKind::RoundButton && fd && drawsLikeSystemFrame(control))
                fd->firstFrame.push_back(control);
            else
                toMark.push_back(control);
        }
        if (row < made.size()) made[row] = control;
        switch (c.kind) {
        case ControlKind::RoundButton: setPushButtonLook(control, c.face); break;
        case ControlKind::Edit:
            if (c.textLimit != kNoTextLimit) SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(c.textLimit), 0);
            SendMessageW(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
            break;
        default: break;
        }
    }
    for (HWND control : toMark)
        SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | WS_VISIBLE);
    return true;
}

} // namespace tk
