#include "win32/debug_log_pane.h"

#include <utility>

#include "win32/subclass.h"
#include "win32/text.h"

namespace quorvane::win32 {

namespace {
// A multi-line edit wants every key, Tab and Escape too, which would keep the focus in the
// pane for good; those two go to the window's dialog keys instead. What the log held back
// goes in before the user is in the pane.
LRESULT paneProc(HWND, UINT message, WPARAM w, LPARAM l, void* pane, const NextProcedure& next) {
  if (message == WM_SETFOCUS) static_cast<EditDebugLogPane*>(pane)->release();
  if (message != WM_GETDLGCODE) return next(message, w, l);
  LRESULT code = next(message, w, l);
  const auto* key = reinterpret_cast<const MSG*>(l);
  if (key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
    code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  return code;
}
}  // namespace

void EditDebugLogPane::attach(HWND edit) {
  edit_ = controls::Edit(edit);
  addSubclass(edit, paneProc, this);
  edit_.removeLengthLimit();  // the log has no size limit
}

void EditDebugLogPane::replace(std::string_view utf8) {
  if (!edit_.handle()) return;
  if (holding_) {
    held_ = utf8;
    heldReplaces_ = true;
    return;
  }
  edit_.setText(toControlLines(utf8));
  scrollToEnd();
}

void EditDebugLogPane::append(std::string_view utf8) {
  if (!edit_.handle() || utf8.empty()) return;
  if (holding_) {
    held_ += utf8;
    return;
  }
  const int end = edit_.length();
  edit_.select(end, end);
  // Not undoable: the program's own writes are not the user's edits.
  edit_.replaceSelection(toControlLines(utf8), false);
  scrollToEnd();
}

void EditDebugLogPane::take(std::string utf8, bool replacing) {
  if (!holding_ || !edit_.handle()) return DebugLogPane::take(std::move(utf8), replacing);
  if (replacing) {
    held_ = std::move(utf8);
    heldReplaces_ = true;
  } else if (held_.empty()) {
    held_ = std::move(utf8);
  } else {
    held_ += utf8;
  }
}

std::string EditDebugLogPane::text() {
  if (!edit_.handle()) return {};
  if (holding_ && heldReplaces_) return held_;
  std::string shown = fromControlLines(edit_.text());
  return holding_ ? shown + held_ : shown;
}

void EditDebugLogPane::holdBack() { holding_ = true; }

void EditDebugLogPane::release() {
  if (!holding_) return;
  holding_ = false;
  std::string held = std::move(held_);
  held_.clear();
  if (std::exchange(heldReplaces_, false))
    replace(held);
  else
    append(held);
}

void EditDebugLogPane::scrollToEnd() {
  const int end = edit_.length();
  edit_.select(end, end);
  edit_.scrollCaretIntoView();
}

}  // namespace quorvane::win32
