#pragma once
// A window's own scroll bars over content larger than what shows of it.
#include <windows.h>

namespace quorvane::win32 {

// The window's scroll bars for `content` in `room`, what would show of it with neither
// bar, `bars` being their thickness (a vertical bar's width, a horizontal one's height):
// each bar shown only where the content does not fit what is left beside the other, its
// position kept within the new range.
void fitScrollBars(HWND window, SIZE content, SIZE room, SIZE bars);

// Carries out a scroll bar's `request` (SB_LINEDOWN, SB_THUMBTRACK, ...), a line being
// `line` long; false when the position stayed.
bool scrollBy(HWND window, int bar, int request, int line);

}  // namespace quorvane::win32
