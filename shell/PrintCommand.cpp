// Placeholder until printing lands.
#include "Commands.h"

void printPage(Session&) { MessageBoxA(nullptr, "printPage", "Attention!", MB_OK | MB_TASKMODAL | MB_SETFOREGROUND); }
