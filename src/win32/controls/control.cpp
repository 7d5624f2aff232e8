#include "win32/controls/control.h"

namespace quorvane::win32::controls {

HFONT Control::font() const { return reinterpret_cast<HFONT>(send(WM_GETFONT)); }

void Control::setFont(HFONT font, bool redraw) const {
  send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

void Control::setRedraw(bool on) const { send(WM_SETREDRAW, on ? TRUE : FALSE); }

LRESULT Control::dialogCode(const MSG* key) const { return send(WM_GETDLGCODE, 0, key); }

}  // namespace quorvane::win32::controls
