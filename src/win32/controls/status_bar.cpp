/*
 * Reads and sets the texts of a status bar's parts, and lays the parts out from the bar's current
 * client width.
 */
#include "win32/controls/status_bar.h"

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <algorithm>

namespace quorvane::win32::controls {

std::wstring StatusBar::text(int part) const {
  // Only the low word is the length; the high word tells how the part is drawn.
  std::wstring text(static_cast<std::size_t>(LOWORD(send(SB_GETTEXTLENGTHW, static_cast<WPARAM>(part)))) + 1, L'\0');
  text.resize(LOWORD(send(SB_GETTEXTW, static_cast<WPARAM>(part), text.data())));
  return text;
}

void StatusBar::setText(const std::wstring& text, int part) const {
  send(SB_SETTEXTW, static_cast<WPARAM>(part), text.c_str());
}

void StatusBar::setRightPart(int rightWidth) const {
  RECT client;
  GetClientRect(handle(), &client);
  // These are right edges, not widths: 800 wide with a right part of 200 gives 600 and -1, which
  // means up to the border. A negative first edge could be taken for that same -1, hence the floor
  // of 0.
  const int edges[2] = {std::max(0, static_cast<int>(client.right) - rightWidth), -1};
  send(SB_SETPARTS, 2, edges);
}

void StatusBar::fitToParent() const { send(WM_SIZE); }

}  // namespace quorvane::win32::controls
