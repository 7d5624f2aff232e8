#pragma once
// An edit control, single- or multi-line. Its text is the control's own UTF-16: a
// multi-line edit breaks lines with CR LF.
#include <string>

#include "win32/controls/control.h"

namespace quorvane::win32::controls {

class Edit : public Control {
 public:
  using Control::Control;

  std::wstring text() const;
  void setText(const std::wstring& text) const;
  int length() const;  // in UTF-16 units
  // Takes as much as the user or the program puts in; the default limit is 30,000
  // characters.
  void removeLengthLimit() const;
  // From `start` up to `end` (UTF-16 units); an `end` of -1 is the end of the text.
  void select(int start, int end) const;
  void selectAll() const { select(0, -1); }
  // The selection, or the caret when nothing is selected, replaced by `text`.
  void replaceSelection(const std::wstring& text, bool undoable) const;
  void scrollCaretIntoView() const;
};

}  // namespace quorvane::win32::controls
