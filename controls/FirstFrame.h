// A form's rounded buttons in its first frame. Under Wine each child window that paints itself
// costs a millisecond and more in requests to the window server (its frame, its background, its
// client area, each with the visible region worked out again), about 60 ms for the main window's
// 28 buttons. The form draws them itself instead, in memory and in one copy, at the start of its
// first paint, and then shows them without a paint of their own: the screen already holds them.
#pragma once

#include <windows.h>

#include <vector>

namespace tk {

// Whether the form can draw the control's first frame: its frame is one the system draws as
// drawSystemFrame does (no border, caption or scroll bars; a static edge, a modal dialog frame, both
// or none), which is checked against the control's client rectangle.
bool drawsLikeSystemFrame(HWND control);

// The frame the system draws around a child window of `exStyle` (no other frame styles), into the
// window rectangle `window` of `dc`. Returns the rectangle left inside it: the client area.
RECT drawSystemFrame(HDC dc, RECT window, DWORD exStyle);

// At the start of the form's first paint: draws each of `controls` (made hidden, with a frame that
// drawsLikeSystemFrame) onto the form where its whole window is to be painted, frame and client area
// (WM_PRINTCLIENT), then marks it visible without a paint of its own and takes its place out of the
// form's paint. A control that the form cannot draw so is shown as usual and paints itself. Empties
// the list.
void paintFirstFrame(HWND form, std::vector<HWND>& controls);

// Shows every one of `controls` that is still hidden as usual, each painting itself (a form that
// was not painted when it was shown, such as a minimised one). Empties the list.
void showFirstFrameControls(std::vector<HWND>& controls);

} // namespace tk
