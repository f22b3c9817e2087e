// Placeholder until the search lands.
#include "Commands.h"

void searchPages(Session&) { MessageBoxA(nullptr, "searchPages", "Attention!", MB_OK | MB_TASKMODAL | MB_SETFOREGROUND); }
void clearSearch(Session&) {}
