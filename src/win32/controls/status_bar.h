#pragma once
// A status bar of one part, the whole width of its parent.
#include <string>

#include "win32/controls/control.h"

namespace quorvane::win32::controls {

class StatusBar : public Control {
 public:
  using Control::Control;

  std::wstring text() const;
  void setText(const std::wstring& text) const;
  // Back at the foot of the parent, across its width: the control places and sizes itself
  // on WM_SIZE, whatever the message says.
  void fitToParent() const;
};

}  // namespace quorvane::win32::controls
