#include "win32/number_box.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "form/text_entry.h"
#include "win32/controls/up_down.h"
#include "win32/text.h"

namespace quorvane::win32 {

NumberBox::NumberBox(HWND parent, HINSTANCE instance, int id, int minimum, int maximum)
    : minimum_(minimum), maximum_(maximum), value_(minimum) {
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0,
                          0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  arrows_ =
      CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                      0, 0, 0, 0, parent, nullptr, instance, nullptr);
  const controls::UpDown arrows(arrows_);
  arrows.setBuddy(edit_);
  arrows.setRange(minimum_, maximum_);
  setValue(minimum_);
}

void NumberBox::setValue(int value) {
  value_ = std::clamp(value, minimum_, maximum_);
  controls::UpDown(arrows_).setPosition(value_);
  SetWindowTextW(edit_, std::to_wstring(value_).c_str());
}

void NumberBox::takeEntry() {
  const std::optional<int> typed = form::numberEntry(windowTextUtf8(edit_), minimum_, maximum_);
  setValue(typed.value_or(value_));
}

int NumberBox::value() {
  takeEntry();
  return value_;
}

void NumberBox::place(const RECT& r, int arrowWidth) const {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  arrowWidth = std::min(arrowWidth, width / 2);
  SetWindowPos(edit_, nullptr, r.left, r.top, width - arrowWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(arrows_, nullptr, r.right - arrowWidth, r.top, arrowWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NumberBox::setFont(HFONT font) const { controls::Control(edit_).setFont(font, true); }

}  // namespace quorvane::win32
