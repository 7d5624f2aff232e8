#pragma once
// Up-down arrows that step a whole number within a range, shown in the edit beside them
// (their buddy).
#include <utility>

#include "win32/controls/control.h"

namespace quorvane::win32::controls {

class UpDown : public Control {
 public:
  using Control::Control;

  HWND buddy() const;
  void setBuddy(HWND edit) const;
  std::pair<int, int> range() const;  // lowest, highest
  void setRange(int lowest, int highest) const;
  void setPosition(int value) const;
};

}  // namespace quorvane::win32::controls
