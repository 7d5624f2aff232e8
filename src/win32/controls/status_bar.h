#pragma once
// A status bar the whole width of its parent: one part, or a wide one and a right one.
#include <string>

#include "win32/controls/control.h"

namespace quorvane::win32::controls {

class StatusBar : public Control {
 public:
  using Control::Control;

  // The text of the part, 0 the first.
  std::wstring text(int part = 0) const;
  void setText(const std::wstring& text, int part = 0) const;
  // Two parts: the first takes what the second, `rightWidth` wide at the right end, leaves.
  void setRightPart(int rightWidth) const;
  // Back at the foot of the parent, across its width: the control places and sizes itself
  // on WM_SIZE, whatever the message says.
  void fitToParent() const;
};

}  // namespace quorvane::win32::controls
