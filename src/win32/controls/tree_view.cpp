/*
 * Wraps the tree view's TVM_* messages. Items are known by the HTREEITEM the control hands out on
 * insertion; the other calls take such a handle or find one by caret, point or kinship. Nothing is
 * cached here, so a handle is good only until its item is deleted.
 */
#include "win32/controls/tree_view.h"

#include <cstring>
#include <vector>

namespace quorvane::win32::controls {

HTREEITEM TreeView::insertItemAfter(HTREEITEM parent, HTREEITEM after, const std::wstring& text, LPARAM value,
                                    UINT stateImage, bool open, int children) const {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());  // only read
  insert.item.lParam = value;
  // Only state bits named in the mask are taken over, so both the image and the expanded bit must
  // be in it.
  insert.item.stateMask = TVIS_STATEIMAGEMASK | TVIS_EXPANDED;
  // The image index is shifted into bits 12 to 15 of the state: image 2 becomes 0x2000, and 0
  // means no image.
  insert.item.state = INDEXTOSTATEIMAGEMASK(stateImage) | (open ? TVIS_EXPANDED : 0);
  insert.item.cChildren = children;
  return reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEMW, 0, &insert));
}

HTREEITEM TreeView::caret() const {
  return reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_CARET, static_cast<LPARAM>(0)));
}

HTREEITEM TreeView::itemAt(POINT at, UINT* where) const {
  TVHITTESTINFO hit{};
  hit.pt = at;
  const auto item = reinterpret_cast<HTREEITEM>(send(TVM_HITTEST, 0, &hit));
  // The flags are filled in even when no item is hit, and then tell where the point lies.
  if (where) *where = hit.flags;
  return item;
}

LPARAM TreeView::itemValue(HTREEITEM item) const {
  TVITEMW asked{};
  asked.mask = TVIF_PARAM | TVIF_HANDLE;
  asked.hItem = item;
  // A failed query answers 0, the same as an item whose stored value is 0.
  return send(TVM_GETITEMW, 0, &asked) ? asked.lParam : 0;
}

RECT TreeView::itemRect(HTREEITEM item, bool textOnly) const {
  RECT r{};
  static_assert(sizeof(r) >= sizeof(item));
  std::memcpy(&r, &item, sizeof(item));  // the message takes the item in the rectangle
  // On failure the rectangle may still hold the handle's bits, so a fresh empty one is returned
  // instead of those as coordinates.
  if (!send(TVM_GETITEMRECT, textOnly, &r)) return RECT{};
  return r;
}

std::wstring TreeView::itemText(HTREEITEM item) const {
  // The control does not say how long a text is: a larger buffer until the text fits.
  for (std::size_t size = 256;; size *= 2) {
    std::vector<wchar_t> buffer(size, L'\0');
    TVITEMW asked{};
    asked.mask = TVIF_TEXT | TVIF_HANDLE;
    asked.hItem = item;
    asked.pszText = buffer.data();
    asked.cchTextMax = static_cast<int>(size);
    if (!send(TVM_GETITEMW, 0, &asked)) return {};
    const std::wstring text(asked.pszText);  // the control may point at a text of its own
    // A text that fills the buffer may have been cut off, so it is read again at twice the size:
    // 254 characters are returned from the first buffer of 256, while 255 go round again with 512.
    if (text.size() + 1 < size) return text;
  }
}

HTREEITEM TreeView::firstChild(HTREEITEM parent) const {
  return reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, parent ? TVGN_CHILD : TVGN_ROOT, parent));
}

HTREEITEM TreeView::nextSibling(HTREEITEM item) const {
  return reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_NEXT, item));
}

UINT TreeView::itemState(HTREEITEM item, UINT mask) const {
  return static_cast<UINT>(send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

void TreeView::setItemState(HTREEITEM item, UINT state, UINT mask) const {
  TVITEMW changed{};
  changed.mask = TVIF_STATE;
  changed.hItem = item;
  // Bits outside the mask keep their value; a bit in the mask but not in the state is cleared.
  changed.stateMask = mask;
  changed.state = state;
  send(TVM_SETITEMW, 0, &changed);
}

void TreeView::expand(HTREEITEM item) const { send(TVM_EXPAND, TVE_EXPAND, item); }

// Without TVE_COLLAPSERESET the children stay in the tree, and their handles stay valid.
void TreeView::collapse(HTREEITEM item) const { send(TVM_EXPAND, TVE_COLLAPSE, item); }

void TreeView::deleteItem(HTREEITEM item) const { send(TVM_DELETEITEM, 0, item); }

// The parent is notified and can refuse the change; a null item leaves nothing selected.
void TreeView::select(HTREEITEM item) const { send(TVM_SELECTITEM, TVGN_CARET, item); }

}  // namespace quorvane::win32::controls
