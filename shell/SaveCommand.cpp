// Placeholder until saving lands.
#include "Commands.h"

bool saveNotebook(Session&, SaveVariant) {
    MessageBoxA(nullptr, "saveNotebook", "Quillmoor Pagewick", MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
    return false;
}
