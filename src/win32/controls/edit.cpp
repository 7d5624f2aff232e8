/*
 * Reads and writes an edit's whole text through window-text functions, and its selection, limit
 * and scrolling through EM_* messages.
 */
#include "win32/controls/edit.h"

#include "win32/text.h"

namespace quorvane::win32::controls {

std::wstring Edit::text() const { return windowText(handle()); }

void Edit::setText(const std::wstring& text) const { SetWindowTextW(handle(), text.c_str()); }

int Edit::length() const { return GetWindowTextLengthW(handle()); }

// The limit sent is 0, which the control takes as its largest possible one.
void Edit::removeLengthLimit() const { send(EM_SETLIMITTEXT); }

// Equal ends select nothing and just place the caret.
void Edit::select(int start, int end) const { send(EM_SETSEL, static_cast<WPARAM>(start), end); }

void Edit::replaceSelection(const std::wstring& text, bool undoable) const {
  send(EM_REPLACESEL, undoable ? TRUE : FALSE, text.c_str());
}

void Edit::scrollCaretIntoView() const { send(EM_SCROLLCARET); }

}  // namespace quorvane::win32::controls
