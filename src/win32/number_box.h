#pragma once
// A number box: an edit with up-down arrows beside it, holding a whole number from its
// minimum to its maximum. What the user types is taken (through form::numberEntry) when
// the edit loses the focus and whenever the value is read: a number beyond the range
// gives the nearer limit, text that is not a number leaves the value as it was.
#include <windows.h>

namespace quorvane::win32 {

class NumberBox {
 public:
  // Made at `place` (see place()), holding `value`.
  NumberBox(HWND parent, HINSTANCE instance, int id, int minimum, int maximum, int value, const RECT& place,
            int arrowWidth);
  NumberBox(const NumberBox&) = delete;  // the edit's key handler holds its address
  NumberBox& operator=(const NumberBox&) = delete;

  HWND edit() const { return edit_; }
  HWND arrows() const { return arrows_; }

  int value();  // takes a pending entry first
  void setValue(int value);
  void takeEntry();
  // Shows the number `steps` away from the one in the edit (or the value, where the edit
  // holds none), within the range; the value follows once the entry is taken.
  void step(int steps) const;
  // The edit and the arrows together fill `place` (in the parent's coordinates), the
  // arrows at the right, `arrowWidth` wide (never more than half the box).
  void place(const RECT& place, int arrowWidth) const;
  void setFont(HFONT font, bool redraw) const;

 private:
  void show(int value) const;  // in the edit and the arrows

  HWND edit_;
  HWND arrows_;
  int minimum_;
  int maximum_;
  int value_;
};

}  // namespace quorvane::win32
