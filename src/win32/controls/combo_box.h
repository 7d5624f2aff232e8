#pragma once
// A combo box: a list of text entries and, for a drop-down, an edit above it in which
// text of one's own can be typed.
#include <cstddef>
#include <string>

#include "win32/controls/control.h"

namespace quorvane::win32::controls {

class ComboBox : public Control {
 public:
  using Control::Control;

  void addString(const std::wstring& text) const;  // at the end, the list being unsorted
  int count() const;
  std::wstring textAt(int index) const;
  // The entry at `index`, its text in the edit.
  void select(std::size_t index) const;
  // No entry selected, and the edit emptied.
  void selectNone() const;
  // The list that drops down, a window of its own.
  HWND list() const;
  // The height of an entry of the list.
  int itemHeight() const;
  // In the edit, from `start` up to `end` (UTF-16 units).
  void selectInEdit(int start, int end) const;
};

}  // namespace quorvane::win32::controls
