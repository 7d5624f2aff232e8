#pragma once
// A list box of text entries, at most one selected.
#include <cstddef>
#include <string>

#include "win32/controls/control.h"

namespace quorvane::win32::controls {

class ListBox : public Control {
 public:
  using Control::Control;

  void addString(const std::wstring& text) const;  // at the end, the list being unsorted
  void deleteString(std::size_t index) const;
  void reset() const;  // no entries left
  int count() const;
  std::wstring textAt(int index) const;
  // -1 selects nothing.
  void select(int index) const;
  // -1 (LB_ERR) when nothing is selected.
  int selected() const;
};

}  // namespace quorvane::win32::controls
