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
  std::string text() override;

 private:
  void scrollToEnd();
  controls::Edit edit_{nullptr};
};

}  // namespace quorvane::win32
