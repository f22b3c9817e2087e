// The creation loop of a form's control table.
#include "ControlSpec.h"

#include "RoundButton.h"

namespace tk {
namespace {

const char* ClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Static: return "Static";
    case ControlKind::Edit: return "Edit";
    case ControlKind::Button: return "Button";
    case ControlKind::RoundButton: return kRoundButtonClass;
    }
    return "Static";
}

} // namespace

bool createControls(HWND form, std::span<const ControlSpec> table) {
    for (const ControlSpec& c : table) {
        HWND control =
            addControl(ClassOf(c.kind), form, c.id, c.caption, c.x, c.y, c.width, c.height, c.style, c.exStyle);
        if (!control || !setupControl(control, c.look)) return false;
        switch (c.kind) {
        case ControlKind::RoundButton: setPushButtonLook(control, c.face); break;
        case ControlKind::Edit:
            if (c.textLimit != kNoTextLimit) SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(c.textLimit), 0);
            SendMessageA(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
            break;
        default: break;
        }
    }
    return true;
}

} // namespace tk
