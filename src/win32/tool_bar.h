#pragma once
// The tool bar under the menu bar: a strip across the top of the client area with the find
// box and "Show only ticked", from the layer's rows (form/tool_bar.h). The form area lies
// below it; made before the form's controls, it stays in front of them as they scroll.
#include <windows.h>

#include "form/layout.h"

namespace quorvane::win32 {

class ToolBar {
 public:
  // Its controls' command identifiers: the strip, its label, the box, the toggle.
  static constexpr int kStripId = 2990, kLabelId = 2991, kFindBoxId = 2992, kShowOnlyTickedId = 2993;

  // Throws when a control cannot be made.
  ToolBar(HWND parent, HINSTANCE instance);

  HWND handle() const { return strip_; }
  HWND findBox() const { return findBox_; }
  HWND showOnlyTicked() const { return showOnlyTicked_; }
  bool onlyTicked() const;

  void setFont(HFONT font) const;
  // At the top of the parent, `width` across, its controls at their places for `scale`.
  void place(int width, const form::Scale& scale) const;
  static int height(const form::Scale& scale);

 private:
  HWND strip_, label_, findBox_, showOnlyTicked_;
};

}  // namespace quorvane::win32
