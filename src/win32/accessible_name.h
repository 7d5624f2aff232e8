#pragma once
// What a screen reader reads of a control of the window: the name and description the
// form gives its row (form::accessibleText), answered through MSAA. The system's own
// object would name a box by the text before it, which names no list box and both time
// boxes alike.
#include <windows.h>

#include "form/controls.h"

namespace quorvane::win32 {

// `control` answers a request for its client object with one that says `row`'s
// accessible name and description and is the system's object in all else. Nothing
// changes for a row without either. `row` is a row of form::controls(), which lives as
// long as the program.
void giveAccessibleText(HWND control, const form::Control& row);

}  // namespace quorvane::win32
