// Placeholder until the page settings window lands.
#include "PageSettingsWindow.h"

void editPageLabels(HWND, qp::Notebook&, const std::array<HWND, qp::PAGE_COUNT>&) {
    MessageBoxA(nullptr, "editPageLabels", "Quillmoor Pagewick", MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}
