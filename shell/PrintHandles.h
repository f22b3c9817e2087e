// Owners for what opening the default printer hands back: its device context and the two global
// blocks (device mode, device names) that the printer dialog allocates.
#pragma once

#include "UniqueHandle.h"

#include <windows.h>

struct PrinterDcTraits {
    using Type = HDC;
    static Type invalid() { return nullptr; }
    // A printer DC is made by the printer dialog (CreateDC), so it is deleted, not released.
    static void close(Type h) { DeleteDC(h); }
};

struct GlobalMemoryTraits {
    using Type = HGLOBAL;
    static Type invalid() { return nullptr; }
    static void close(Type h) { GlobalFree(h); }
};

using PrinterDc = tk::UniqueHandle<PrinterDcTraits>;
using GlobalMemory = tk::UniqueHandle<GlobalMemoryTraits>;
