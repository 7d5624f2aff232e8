#pragma once
// The status line at the bottom of the window: the outcome of the last action, and at its
// right end how many car files are ticked. It spans the parent's client area at its foot;
// the form area lies above it.
#include <windows.h>

#include <string_view>

#include "win32/controls/status_bar.h"

namespace quorvane::win32 {

class StatusBar {
 public:
  // Throws when the control cannot be made.
  StatusBar(HWND parent, HINSTANCE instance, int id);

  HWND handle() const { return bar_.handle(); }
  // Its height follows the font.
  void setFont(HFONT font) const;
  // Back at the foot of the parent, across its width: after the parent was resized.
  void fitToParent() const;
  int height() const;
  void setText(std::string_view utf8) const;
  void setTickedCount(std::string_view utf8) const;

 private:
  controls::StatusBar bar_;
};

}  // namespace quorvane::win32
