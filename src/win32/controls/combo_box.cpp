/*
 * Reads and changes a combo box through synchronous CB_* messages; only the handle of its list
 * comes from GetComboBoxInfo.
 */
#include "win32/controls/combo_box.h"

namespace quorvane::win32::controls {

void ComboBox::addString(const std::wstring& text) const { send(CB_ADDSTRING, 0, text.c_str()); }

int ComboBox::count() const { return static_cast<int>(send(CB_GETCOUNT)); }

std::wstring ComboBox::textAt(int index) const { return entryText(CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }

void ComboBox::select(std::size_t index) const { send(CB_SETCURSEL, index); }

void ComboBox::selectNone() const { send(CB_SETCURSEL, static_cast<WPARAM>(-1)); }

HWND ComboBox::list() const {
  COMBOBOXINFO parts{};
  // GetComboBoxInfo fails unless the size is filled in first.
  parts.cbSize = sizeof(parts);
  return GetComboBoxInfo(handle(), &parts) ? parts.hwndList : nullptr;
}

int ComboBox::itemHeight() const { return static_cast<int>(send(CB_GETITEMHEIGHT)); }

// Both positions travel as 16-bit halves of one LPARAM: start 2 and end 5 make 0x00050002.
void ComboBox::selectInEdit(int start, int end) const { send(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }

}  // namespace quorvane::win32::controls
