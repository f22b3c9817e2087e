// Popup menus.
#include "PopupMenu.h"

#include "UniqueHandle.h"
#include "Wide.h"

namespace tk {

void showPopupMenu(HWND owner, POINT screen, std::span<const MenuItem> items) {
    platform::Menu menu(CreatePopupMenu());
    if (!menu.get()) return;
    for (const MenuItem& item : items)
        if (!AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(item.id), platform::widen(item.caption).c_str()))
            return;
    // The owner must be the foreground window, or the menu does not close when the user clicks
    // elsewhere.
    SetForegroundWindow(owner);
    TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
}

} // namespace tk
