// Placeholder until the instructions window lands.
#include "InstructionsWindow.h"

void showInstructions(HWND) {
    MessageBoxA(nullptr, "showInstructions", "Quillmoor Pagewick", MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}
