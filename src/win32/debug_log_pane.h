#pragma once
// The debug log's pane: a multi-line edit control, which the user may also type into.
// The log's "\n" line breaks are CR LF inside the control.
#include <windows.h>

#include <string>
#include <string_view>

#include "form/seams.h"
#include "win32/controls/edit.h"

namespace quorvane::win32 {

class EditDebugLogPane final : public form::DebugLogPane {
 public:
  void attach(HWND edit);  // the control, once it exists; before that nothing is shown
  void replace(std::string_view utf8) override;
  void append(std::string_view utf8) override;
  void take(std::string utf8, bool replacing) override;  // held back without a copy
  // What the pane shows, with what is held back (below) as it will show it.
  std::string text() override;

  // From now on what the log writes waits beside the control until release(), or until
  // the pane takes the focus: the start-up's log goes in after the window's first paint.
  // Wine's edit control lays out every line it is given, some 40 µs a line, which at ten
  // thousand car files would hold the first paint back by a fifth of a second.
  void holdBack();
  // Puts what was held back into the control and scrolls it to the end; later writes go
  // straight in again.
  void release();

 private:
  void scrollToEnd();
  controls::Edit edit_{nullptr};
  bool holding_ = false;
  bool heldReplaces_ = false;  // what is held replaces the control's text, else it is added
  std::string held_;
};

}  // namespace quorvane::win32
