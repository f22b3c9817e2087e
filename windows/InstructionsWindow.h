// The instructions window, FORM3.
#pragma once

#include <windows.h>

// Opens FORM3 modal over `owner` and returns when it has been closed.
void showInstructions(HWND owner);
