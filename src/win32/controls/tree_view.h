#pragma once
// A tree view: items of text, each with a value of the caller's own, under a parent item
// or at the root.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <string>

#include "win32/controls/control.h"

namespace quorvane::win32::controls {

class TreeView : public Control {
 public:
  using Control::Control;

  // Under `parent` (TVI_ROOT: at the root) after `after` (TVI_FIRST: first), with the state image `stateImage` (1, 2, ...), open
  // or not, and `children` as the item's cChildren says (I_CHILDRENCALLBACK: the parent is
  // asked, TVN_GETDISPINFOW).
  HTREEITEM insertItemAfter(HTREEITEM parent, HTREEITEM after, const std::wstring& text, LPARAM value,
                            UINT stateImage, bool open = false, int children = 0) const;
  // The item the keyboard works on; null when there is none.
  HTREEITEM caret() const;
  // The item at a point of the control's client area, and where on it (TVHT_*).
  HTREEITEM itemAt(POINT at, UINT* where = nullptr) const;
  LPARAM itemValue(HTREEITEM item) const;
  // Where the item's row (or, `textOnly`, its text) lies in the client area; empty when
  // it does not show.
  RECT itemRect(HTREEITEM item, bool textOnly) const;
  std::wstring itemText(HTREEITEM item) const;
  // The first item at the root, or the first child of `parent`; null when there is none.
  HTREEITEM firstChild(HTREEITEM parent) const;
  HTREEITEM nextSibling(HTREEITEM item) const;
  // The bits of `mask` (TVIS_*) of the item's state.
  UINT itemState(HTREEITEM item, UINT mask) const;
  void setItemState(HTREEITEM item, UINT state, UINT mask) const;
  bool expanded(HTREEITEM item) const { return (itemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }
  void expand(HTREEITEM item) const;
  void collapse(HTREEITEM item) const;
  // The item and everything below it.
  void deleteItem(HTREEITEM item) const;
  // The item the keyboard works on, and selected.
  void select(HTREEITEM item) const;
};

}  // namespace quorvane::win32::controls
