#include "win32/controls/status_bar.h"

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

namespace quorvane::win32::controls {

std::wstring StatusBar::text() const {
  std::wstring text(static_cast<std::size_t>(LOWORD(send(SB_GETTEXTLENGTHW))) + 1, L'\0');
  text.resize(LOWORD(send(SB_GETTEXTW, 0, text.data())));
  return text;
}

void StatusBar::setText(const std::wstring& text) const { send(SB_SETTEXTW, 0, text.c_str()); }

void StatusBar::fitToParent() const { send(WM_SIZE); }

}  // namespace quorvane::win32::controls
