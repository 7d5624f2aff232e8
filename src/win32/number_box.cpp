#include "win32/number_box.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "form/text_entry.h"
#include "win32/controls/up_down.h"
#include "win32/subclass.h"
#include "win32/text.h"

namespace quorvane::win32 {

namespace {
// The edit's and the arrows' places inside the box's.
std::pair<RECT, RECT> parts(const RECT& r, int arrowWidth) {
  arrowWidth = std::min<int>(arrowWidth, (r.right - r.left) / 2);
  return {{r.left, r.top, r.right - arrowWidth, r.bottom}, {r.right - arrowWidth, r.top, r.right, r.bottom}};
}

// The up and down keys and the wheel in the edit step the number, as the arrows do. The
// arrows would do it themselves (UDS_ARROWKEYS) through comctl32's subclassing of the
// edit, which reads a window property for every message the edit gets: under Wine a
// round trip to the server each.
LRESULT stepKeys(HWND, UINT message, WPARAM w, LPARAM l, void* box, const NextProcedure& next) {
  const auto& numberBox = *static_cast<const NumberBox*>(box);
  if (message == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN)) {
    numberBox.step(w == VK_UP ? 1 : -1);
    return 0;
  }
  if (message == WM_MOUSEWHEEL && !(GET_KEYSTATE_WPARAM(w) & (MK_SHIFT | MK_CONTROL))) {
    if (const int notches = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA) numberBox.step(notches);
    return 0;
  }
  return next(message, w, l);
}
}  // namespace

NumberBox::NumberBox(HWND parent, HINSTANCE instance, int id, int minimum, int maximum, int value, const RECT& place,
                     int arrowWidth)
    : minimum_(minimum), maximum_(maximum), value_(std::clamp(value, minimum, maximum)) {
  const auto [edit, arrows] = parts(place, arrowWidth);
  // Made with its text, which the arrows then find there and leave as it is.
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, std::to_wstring(value_).c_str(),
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, edit.left, edit.top,
                          edit.right - edit.left, edit.bottom - edit.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
                            arrows.left, arrows.top, arrows.right - arrows.left, arrows.bottom - arrows.top, parent,
                            nullptr, instance, nullptr);
  // Wine's arrows make themselves a pixel narrower than they are made; the place wins.
  RECT made{};
  GetWindowRect(arrows_, &made);
  if (made.right - made.left != arrows.right - arrows.left || made.bottom - made.top != arrows.bottom - arrows.top)
    SetWindowPos(arrows_, nullptr, arrows.left, arrows.top, arrows.right - arrows.left, arrows.bottom - arrows.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  const controls::UpDown upDown(arrows_);
  upDown.setBuddy(edit_);
  upDown.setRange(minimum_, maximum_);
  show(value_);
  addSubclass(edit_, stepKeys, this);
}

void NumberBox::setValue(int value) {
  value_ = std::clamp(value, minimum_, maximum_);
  show(value_);
}

void NumberBox::step(int steps) const {
  const int from = form::numberEntry(windowTextUtf8(edit_), minimum_, maximum_).value_or(value_);
  show(std::clamp(from + steps, minimum_, maximum_));
}

void NumberBox::show(int value) const {
  controls::UpDown(arrows_).setPosition(value);
  // The arrows write their position into the edit; where they have not, it is done here.
  const std::wstring text = std::to_wstring(value);
  if (windowText(edit_) != text) SetWindowTextW(edit_, text.c_str());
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
  const auto [edit, arrows] = parts(r, arrowWidth);
  SetWindowPos(edit_, nullptr, edit.left, edit.top, edit.right - edit.left, edit.bottom - edit.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(arrows_, nullptr, arrows.left, arrows.top, arrows.right - arrows.left, arrows.bottom - arrows.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void NumberBox::setFont(HFONT font, bool redraw) const { controls::Control(edit_).setFont(font, redraw); }

}  // namespace quorvane::win32
