/*
 * Sets the range and page of a window's scroll bars from the content's size, and turns scroll
 * requests into new positions. The window's own scroll information is the only state:
 * fitScrollBars writes the range and page that scrollBy later reads back to limit its moves.
 */
#include "win32/scrolling.h"

#include <algorithm>

namespace quorvane::win32 {

namespace {
void fitScrollBar(HWND window, int bar, int length, int shown) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = 0;
  // The range includes its end: a length of 500 gives 0 to 499.
  info.nMax = std::max(length - 1, 0);
  info.nPage = static_cast<UINT>(std::max(shown, 0));
  // Windows hides the bar when the page covers the whole range, as SIF_DISABLENOSCROLL is not
  // asked for.
  SetScrollInfo(window, bar, &info, TRUE);
}
}  // namespace

void fitScrollBars(HWND window, SIZE content, SIZE room, SIZE bars) {
  // Decided from the room without either bar, not the present client area: a bar that is
  // up would otherwise keep itself up, and the client area would jump when it went.
  bool across = room.cx < content.cx, down = room.cy < content.cy;
  // One bar can call for the other. With bars 17 thick, content 210 by 95 in a room of 200 by 100
  // needs the horizontal bar, which leaves a height of 83, so the vertical one is needed too.
  if (across && !down) down = room.cy - bars.cy < content.cy;
  if (down && !across) across = room.cx - bars.cx < content.cx;
  fitScrollBar(window, SB_HORZ, content.cx, room.cx - (down ? bars.cx : 0));
  fitScrollBar(window, SB_VERT, content.cy, room.cy - (across ? bars.cy : 0));
}

bool scrollBy(HWND window, int bar, int request, int line) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(window, bar, &info)) return false;
  const int page = static_cast<int>(info.nPage);
  int to = info.nPos;
  switch (request) {
    case SB_LINEUP:
      to -= line;
      break;
    case SB_LINEDOWN:
      to += line;
      break;
    case SB_PAGEUP:
      to -= page;
      break;
    case SB_PAGEDOWN:
      to += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // Read from the scroll information because the scroll message itself carries only 16 bits of
      // the position.
      to = info.nTrackPos;
      break;
    case SB_TOP:
      to = info.nMin;
      break;
    case SB_BOTTOM:
      to = info.nMax;
      break;
    default:
      return false;
  }
  // With a range of 0 to 499 and a page of 200 the last position is 300, which is also where
  // SB_BOTTOM ends up. A page of 0 counts as 1, and the outer max keeps the upper limit from
  // falling below nMin, which std::clamp requires.
  to = std::clamp(to, info.nMin, std::max(info.nMin, info.nMax - std::max(page, 1) + 1));
  if (to == info.nPos) return false;
  info.fMask = SIF_POS;
  info.nPos = to;
  SetScrollInfo(window, bar, &info, TRUE);
  return true;
}

}  // namespace quorvane::win32
