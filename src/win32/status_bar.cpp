#include "win32/status_bar.h"

#include <commctrl.h>

#include <stdexcept>

#include "platform/utf16_win32.h"

namespace quorvane::win32 {

StatusBar::StatusBar(HWND parent, HINSTANCE instance, int id)
    : bar_(CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr)) {
  if (!bar_.handle())
    throw std::runtime_error("the status line could not be created: " + platform::win32::systemMessage(GetLastError()));
}

void StatusBar::setFont(HFONT font) const {
  bar_.setFont(font, false);
  fitToParent();
}

void StatusBar::fitToParent() const { bar_.fitToParent(); }

int StatusBar::height() const {
  RECT r;
  GetWindowRect(bar_.handle(), &r);
  return r.bottom - r.top;
}

void StatusBar::setText(std::string_view utf8) const { bar_.setText(platform::win32::widen(utf8)); }

}  // namespace quorvane::win32
