#pragma once
// Panels and group boxes hold their controls as child windows, as the table nests them, so
// a control's place is relative to its container and anchoring works container by
// container. A child's notifications (clicks, selection changes, colours) go to its
// container; these containers pass them on to the main window, which handles them all.
#include <windows.h>

namespace quorvane::win32 {

// A plain container in the dialog colour at `place` in its parent; no border.
HWND createPanel(HWND parent, HINSTANCE instance, int id, const RECT& place);

// A group box with a title at `place` in its parent that contains the controls inside it.
HWND createGroupBox(HWND parent, HINSTANCE instance, int id, const wchar_t* title, const RECT& place);

}  // namespace quorvane::win32
