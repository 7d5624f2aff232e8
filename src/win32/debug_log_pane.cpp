#include "win32/debug_log_pane.h"

#include <commctrl.h>

#include "win32/text.h"

namespace quorvane::win32 {

namespace {
// A multi-line edit wants every key, Tab and Escape too, which would keep the focus in the
// pane for good; those two go to the window's dialog keys instead.
LRESULT CALLBACK paneProc(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  if (message != WM_GETDLGCODE) return DefSubclassProc(edit, message, w, l);
  LRESULT code = DefSubclassProc(edit, message, w, l);
  const auto* key = reinterpret_cast<const MSG*>(l);
  if (key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
    code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  return code;
}
}  // namespace

void EditDebugLogPane::attach(HWND edit) {
  edit_ = edit;
  SetWindowSubclass(edit_, paneProc, 0, 0);
  // The log has no size limit; an edit control's default is 30,000 characters.
  SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
}

void EditDebugLogPane::replace(std::string_view utf8) {
  if (!edit_) return;
  SetWindowTextW(edit_, toControlLines(utf8).c_str());
  scrollToEnd();
}

void EditDebugLogPane::append(std::string_view utf8) {
  if (!edit_ || utf8.empty()) return;
  const LRESULT end = GetWindowTextLengthW(edit_);
  SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(end), end);
  // Not undoable: the program's own writes are not the user's edits.
  SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(toControlLines(utf8).c_str()));
  scrollToEnd();
}

std::string EditDebugLogPane::text() { return edit_ ? fromControlLines(windowText(edit_)) : std::string(); }

void EditDebugLogPane::scrollToEnd() {
  const LRESULT end = GetWindowTextLengthW(edit_);
  SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

}  // namespace quorvane::win32
