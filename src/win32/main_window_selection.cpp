// The Windows window's part in finding and ticking whole branches: the tool bar's find
// box and toggle, the menus and keys of the car tree and "Tracks not added", ticks taken
// as they are made, and the items the layer says are shown.
#include <windowsx.h>

#include <algorithm>

#include "form/tool_bar.h"
#include "platform/utf16_win32.h"
#include "win32/controls/edit.h"
#include "win32/controls/tree_view.h"
#include "win32/main_window.h"
#include "win32/text.h"

namespace quorvane::win32 {

using form::ControlId;
using platform::win32::widen;

namespace {
constexpr int kFirstSelectionCommand = 2800;  // the menu returns it; it is never sent as a command
}  // namespace

void MainWindow::onToolBarCommand(int id, int code) {
  if (id == ToolBar::kFindBoxId && code == 1) {
    // Ctrl+F, from anywhere in the window.
    SetFocus(toolBar_->findBox());
    controls::Edit(toolBar_->findBox()).selectAll();
  } else if (id == ToolBar::kFindBoxId && code == EN_CHANGE) {
    takeUserState();  // ticks the items about to go are the layer's first
    form_.onFindChanged(windowTextUtf8(toolBar_->findBox()));
  } else if (id == ToolBar::kShowOnlyTickedId && code == BN_CLICKED) {
    takeUserState();
    form_.onShowOnlyTicked(toolBar_->onlyTicked());
  }
}

bool MainWindow::handleSelectionKey(const MSG& key) {
  if (key.message != WM_KEYDOWN) return false;
  if (key.hwnd == toolBar_->findBox() && key.wParam == VK_ESCAPE) {
    SetWindowTextW(toolBar_->findBox(), L"");  // its change notice finds again
    return true;
  }
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0) return false;
  const bool onTree = key.hwnd == control(ControlId::carTree);
  if (!onTree && key.hwnd != control(ControlId::notAddedTracksList)) return false;
  const std::vector<form::SelectionMenuItem> items = onTree ? form::carTreeMenu({}) : form::notAddedTracksMenu();
  for (const form::SelectionMenuItem& item : items) {
    if (key.wParam != static_cast<WPARAM>(item.shortcut.ctrlKey)) continue;
    form::NodeId node = form::CarTree::kRoot;
    if (onTree) {
      HTREEITEM at = controls::TreeView(key.hwnd).caret();
      if (!at) return true;
      node = static_cast<form::NodeId>(controls::TreeView(key.hwnd).itemValue(at));
    }
    takeUserState();
    form_.onSelectionCommand(item, node);
    return true;
  }
  return false;
}

LRESULT MainWindow::onNotify(const NMHDR& note) {
  if (note.hwndFrom != control(ControlId::carTree)) return 0;
  const controls::TreeView tree(note.hwndFrom);
  switch (note.code) {
    case NM_CLICK:
    case NM_DBLCLK: {
      // The control changes the check box after it has told of the click, and again at a
      // double click's second click: read it then.
      const DWORD at = GetMessagePos();
      POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
      ScreenToClient(tree.handle(), &point);
      UINT where = 0;
      if (HTREEITEM item = tree.itemAt(point, &where); item && (where & TVHT_ONITEMSTATEICON))
        PostMessageW(window_, kTickMade, static_cast<WPARAM>(tree.itemValue(item)), 0);
      return 0;
    }
    case TVN_KEYDOWN:
      if (reinterpret_cast<const NMTVKEYDOWN&>(note).wVKey == VK_SPACE)
        if (HTREEITEM item = tree.caret())
          PostMessageW(window_, kTickMade, static_cast<WPARAM>(tree.itemValue(item)), 0);
      return 0;
    case TVN_ITEMCHANGEDW: {
      // Windows tells of every change of a check box, a screen reader's too; Wine of none.
      const auto& change = reinterpret_cast<const NMTVITEMCHANGE&>(note);
      if ((change.uStateOld ^ change.uStateNew) & TVIS_STATEIMAGEMASK) takeTick(static_cast<form::NodeId>(change.lParam));
      return 0;
    }
    case TVN_ITEMEXPANDINGW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(note);
      if (change.action & TVE_EXPAND) addCarItems(static_cast<form::NodeId>(change.itemNew.lParam));
      return 0;  // let it open
    }
    case TVN_ITEMEXPANDEDW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(note);
      const auto node = static_cast<form::NodeId>(change.itemNew.lParam);
      if (node < carOpen_.size()) carOpen_[node] = (change.action & TVE_EXPAND) != 0;
      if (showingFound_) return 0;  // the layer's own opening, told back by some controls
      form_.onBranchOpened(node, (change.action & TVE_EXPAND) != 0);
      return 0;
    }
    case TVN_GETDISPINFOW: {
      // Whether a branch has an expand button: whether anything shows below it.
      auto& asked = const_cast<NMTVDISPINFOW&>(reinterpret_cast<const NMTVDISPINFOW&>(note));
      if (asked.item.mask & TVIF_CHILDREN)
        asked.item.cChildren = form_.shownTree().children(static_cast<form::NodeId>(asked.item.lParam)).empty() ? 0 : 1;
      return 0;
    }
    case TVN_GETINFOTIPW: {
      auto& tip = const_cast<NMTVGETINFOTIPW&>(reinterpret_cast<const NMTVGETINFOTIPW&>(note));
      const std::wstring text = widen(form::seasonsToolTip(form_.seasonsOf(static_cast<form::NodeId>(tip.lParam))));
      if (tip.pszText && tip.cchTextMax > 0) lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
      return 0;
    }
    default:
      return 0;
  }
}

void MainWindow::takeTick(form::NodeId node) {
  if (node >= carItems_.size() || !carItems_[node]) return;
  const controls::TreeView tree(control(ControlId::carTree));
  const bool ticked = (tree.itemState(carItems_[node], TVIS_STATEIMAGEMASK) >> 12) == kTicked;
  if (ticked != form_.carTree().ticked(node)) form_.onCarTicked(node, ticked);
}

// The tree's menu on the node under the pointer (or the one the keyboard is on), and the
// track list's on the list; false elsewhere.
bool MainWindow::onContextMenu(POINT screen, bool fromKeyboard) {
  HWND on = fromKeyboard ? GetFocus() : WindowFromPoint(screen);
  if (on == control(ControlId::notAddedTracksList)) {
    if (fromKeyboard) {
      RECT r;
      GetWindowRect(on, &r);
      screen = {r.left, r.top};
    }
    showSelectionMenu(screen, form::notAddedTracksMenu(), form::CarTree::kRoot);
    return true;
  }
  if (on != control(ControlId::carTree)) return false;
  const controls::TreeView tree(on);
  HTREEITEM item = nullptr;
  if (fromKeyboard) {
    item = tree.caret();
    if (item) {
      const RECT r = tree.itemRect(item, true);
      screen = {r.left, r.bottom};
      ClientToScreen(on, &screen);
    }
  } else {
    POINT point = screen;
    ScreenToClient(on, &point);
    item = tree.itemAt(point);
  }
  if (!item) return true;
  const auto node = static_cast<form::NodeId>(tree.itemValue(item));
  showSelectionMenu(screen, form::carTreeMenu(form_.seasonsOf(node)), node);
  return true;
}

void MainWindow::showSelectionMenu(POINT screen, const std::vector<form::SelectionMenuItem>& items, form::NodeId node) {
  HMENU menu = CreatePopupMenu();
  bool seasons = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const form::SelectionMenuItem& item = items[i];
    if (item.command == form::SelectionCommand::openSeason && !seasons) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      seasons = true;
    }
    std::string text = item.text;
    if (item.shortcut.ctrlKey) text += "\t" + form::shortcutText(item.shortcut);
    AppendMenuW(menu, MF_STRING, kFirstSelectionCommand + i, widen(text).c_str());
  }
  const int chosen =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, window_, nullptr);
  DestroyMenu(menu);
  if (chosen < kFirstSelectionCommand || chosen >= kFirstSelectionCommand + static_cast<int>(items.size())) return;
  takeUserState();
  form_.onSelectionCommand(items[static_cast<std::size_t>(chosen - kFirstSelectionCommand)], node);
}

void MainWindow::setTickedCount(std::string_view utf8) { statusBar_->setTickedCount(utf8); }

void MainWindow::showTicks(std::span<const form::NodeId> cars) {
  const controls::TreeView view(control(ControlId::carTree));
  const form::CarTree& tree = form_.carTree();
  for (form::NodeId node : cars)
    if (node < carItems_.size() && carItems_[node])
      view.setItemState(carItems_[node], INDEXTOSTATEIMAGEMASK(tree.ticked(node) ? kTicked : 1), TVIS_STATEIMAGEMASK);
}

void MainWindow::forgetItemsBelow(form::NodeId node) {
  carItems_[node] = nullptr;
  if (!carChildrenMade_[node]) return;  // none were made below it
  carChildrenMade_[node] = false;
  for (form::NodeId child : form_.carTree().children(node)) forgetItemsBelow(child);
}

// The items of `node`'s children as the layer shows them, where they were made: those
// that went are deleted, those that came are made in their places, the others kept, with
// what the user opened.
void MainWindow::showShownBelow(const form::ShownTree& shown, form::NodeId node) {
  const controls::TreeView view(control(ControlId::carTree));
  const form::CarTree& tree = form_.carTree();
  for (form::NodeId child : tree.children(node)) {
    if (carItems_[child] && !shown.shown(child)) {
      view.deleteItem(carItems_[child]);
      forgetItemsBelow(child);
    }
  }
  HTREEITEM after = TVI_FIRST;
  for (form::NodeId child : shown.children(node)) {
    if (!carItems_[child])
      insertCarItem(carItems_[node], after, child);
    else if (carChildrenMade_[child])
      showShownBelow(shown, child);
    after = carItems_[child];
  }
}

void MainWindow::showFound(const form::ShownTree& shown, std::span<const form::NodeId> open) {
  const controls::TreeView view(control(ControlId::carTree));
  const form::CarTree& tree = form_.carTree();
  carItems_.resize(tree.size(), nullptr);
  carChildrenMade_.resize(tree.size(), false);
  // Exactly the branches the layer says are open; the others closed. Those not made yet
  // are made open.
  carOpen_.assign(tree.size(), false);
  for (form::NodeId node : open) carOpen_[node] = true;
  view.setRedraw(false);
  showingFound_ = true;
  const form::NodeId root = form::CarTree::kRoot;
  if (carItems_[root] && !shown.shown(root)) {
    view.deleteItem(carItems_[root]);
    forgetItemsBelow(root);
  } else if (!carItems_[root] && shown.shown(root)) {
    insertCarItem(TVI_ROOT, TVI_FIRST, root);
  } else if (carItems_[root] && carChildrenMade_[root]) {
    showShownBelow(shown, root);
  }
  // The items first, parents before children; a branch inside one not made is made open
  // when that one is.
  for (form::NodeId node : open)
    if (carItems_[node]) addCarItems(node);
  // Closed parents first and opened children first: the control lays out again only what
  // shows, so each branch hidden in a closed one is cheap to open or close.
  for (form::NodeId node = 0; node < carItems_.size(); ++node) {
    if (carItems_[node] && !carOpen_[node] && tree.level(node) != form::CarTree::Level::car &&
        view.expanded(carItems_[node]))
      view.collapse(carItems_[node]);
  }
  for (auto node = open.rbegin(); node != open.rend(); ++node)
    if (carItems_[*node]) view.expand(carItems_[*node]);
  showingFound_ = false;
  view.setRedraw(true);
  InvalidateRect(view.handle(), nullptr, TRUE);
}

}  // namespace quorvane::win32
