/*
 * Keeps no copy of the entries: each call asks or changes the list box itself through LB_*
 * messages.
 */
#include "win32/controls/list_box.h"

namespace quorvane::win32::controls {

void ListBox::addString(const std::wstring& text) const { send(LB_ADDSTRING, 0, text.c_str()); }

// The entries after it move up by one, so an index kept from before may name another entry.
void ListBox::deleteString(std::size_t index) const { send(LB_DELETESTRING, index); }

void ListBox::reset() const { send(LB_RESETCONTENT); }

int ListBox::count() const { return static_cast<int>(send(LB_GETCOUNT)); }

std::wstring ListBox::textAt(int index) const { return entryText(LB_GETTEXTLEN, LB_GETTEXT, index); }

void ListBox::select(int index) const { send(LB_SETCURSEL, static_cast<WPARAM>(index)); }

int ListBox::selected() const { return static_cast<int>(send(LB_GETCURSEL)); }

}  // namespace quorvane::win32::controls
