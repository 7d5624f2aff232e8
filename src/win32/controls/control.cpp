/*
 * Holds what the control wrappers share: font, redraw and dialog-key messages, and the two-step
 * text read behind the combo box's and list box's textAt().
 */
#include "win32/controls/control.h"

namespace quorvane::win32::controls {

HFONT Control::font() const { return reinterpret_cast<HFONT>(send(WM_GETFONT)); }

void Control::setFont(HFONT font, bool redraw) const {
  send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

void Control::setRedraw(bool on) const { send(WM_SETREDRAW, on ? TRUE : FALSE); }

std::wstring Control::entryText(UINT lengthMessage, UINT textMessage, int index) const {
  const auto at = static_cast<WPARAM>(index);
  // The length leaves out the terminating null: "abc" answers 3, takes a buffer of 4 and is cut
  // back to 3.
  std::wstring text(static_cast<std::size_t>(send(lengthMessage, at)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(send(textMessage, at, text.data())));
  return text;
}

LRESULT Control::dialogCode(const MSG* key) const { return send(WM_GETDLGCODE, 0, key); }

}  // namespace quorvane::win32::controls
