/*
 * Links up-down arrows to their buddy edit and sets their range and position, using the 32-bit
 * messages so that values are not confined to 16 bits.
 */
#include "win32/controls/up_down.h"

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

namespace quorvane::win32::controls {

HWND UpDown::buddy() const { return reinterpret_cast<HWND>(send(UDM_GETBUDDY)); }

void UpDown::setBuddy(HWND edit) const { send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit)); }

std::pair<int, int> UpDown::range() const {
  int lowest = 0, highest = 0;
  // The control writes both limits through the pointers.
  send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest), &highest);
  return {lowest, highest};
}

void UpDown::setRange(int lowest, int highest) const {
  send(UDM_SETRANGE32, static_cast<WPARAM>(lowest), static_cast<LPARAM>(highest));
}

// A value outside the range is set to the nearest limit.
void UpDown::setPosition(int value) const { send(UDM_SETPOS32, 0, value); }

}  // namespace quorvane::win32::controls
