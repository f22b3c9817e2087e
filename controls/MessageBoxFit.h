// Message boxes as wide as their captions.
#pragma once

#include <windows.h>

namespace tk {

// While one lives, a message box that this thread shows is widened before it shows, so that its whole
// caption fits its title bar: at most to the work area, centred on its
// owner (on the work area without one). A box whose caption fits keeps its size and place.
class MessageBoxFit {
public:
    MessageBoxFit();
    MessageBoxFit(const MessageBoxFit&) = delete;
    MessageBoxFit& operator=(const MessageBoxFit&) = delete;
    ~MessageBoxFit();
};

} // namespace tk
