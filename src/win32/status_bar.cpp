#include "win32/status_bar.h"

#include <commctrl.h>

#include <stdexcept>

#include "platform/utf16_win32.h"

namespace quorvane::win32 {

StatusBar::StatusBar(HWND parent, HINSTANCE instance, int id)
    : bar_(CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr)) {
  if (!bar_)
    throw std::runtime_error("the status line could not be created: " + platform::win32::systemMessage(GetLastError()));
}

void StatusBar::setFont(HFONT font) const {
  SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  fitToParent();
}

// The control places and sizes itself on WM_SIZE, whatever the message says.
void StatusBar::fitToParent() const { SendMessageW(bar_, WM_SIZE, 0, 0); }

int StatusBar::height() const {
  RECT r;
  GetWindowRect(bar_, &r);
  return r.bottom - r.top;
}

void StatusBar::setText(std::string_view utf8) const {
  SendMessageW(bar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(platform::win32::widen(utf8).c_str()));
}

}  // namespace quorvane::win32
