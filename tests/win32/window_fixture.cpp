/*
 * Builds a real main window with no installation recorded, drives it with messages and reads back
 * what its controls show. makeWindow puts the recorders in place once the window exists, so the
 * boxes and dialogs a click asks for from then on end up in them. Buttons, list entries and the
 * tree's own keys get messages sent straight to the control, while pressKey and clickCheckBox post
 * theirs and run pumpMessages, so the program's key handling sees them first. Focus, key state and
 * message queue belong to a thread, so the helpers must run on the one that made the window.
 */
#include "window_fixture.h"

#include "win32/controls/list_box.h"
#include "win32/controls/tree_view.h"
#include "win32/message_loop.h"

namespace quorvane::win32::testing {

namespace {
constexpr wchar_t kKey[] = L"SOFTWARE\\SBDT AB\\GTR";

void removeKey() {
  // 32-bit and 64-bit programs see separate SOFTWARE branches, so both are cleared. A branch that
  // cannot be opened is passed over, and a key that is not there does no harm, as the result of
  // the deletion is ignored.
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    HKEY software = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | view, &software) == ERROR_SUCCESS) {
      RegDeleteTreeW(software, L"SBDT AB");
      RegCloseKey(software);
    }
  }
}
}  // namespace

RecordedInstallation::RecordedInstallation(const std::wstring* installDir, REGSAM view) {
  // When a test records both views, the 32-bit one must be made first, since making it clears the
  // other.
  if (view == KEY_WOW64_32KEY) removeKey();  // a second view's value joins the first one's
  if (!installDir) return;
  HKEY key = nullptr;
  const LSTATUS made =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr);
  EXPECT_EQ(made, ERROR_SUCCESS);
  if (made != ERROR_SUCCESS) return;
  // The size of a REG_SZ value is in bytes and includes the closing null: a path of 6 characters
  // takes (6 + 1) * 2 = 14.
  RegSetValueExW(key, L"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(installDir->c_str()),
                 static_cast<DWORD>((installDir->size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

RecordedInstallation::~RecordedInstallation() { removeKey(); }

void WindowTest::makeWindow(std::optional<form::Scale> scale) {
  // The old window goes before the new one is built, so the two never exist side by side.
  window.reset();
  window =
      std::make_unique<MainWindow>(GetModuleHandleW(nullptr), console, MainWindow::Closing::onlyClosesWindow, scale);
  form().setMessageBoxes(boxes);
  form().setFileDialog(dialog);
}

SIZE WindowTest::formAreaSize() const {
  RECT client;
  GetClientRect(window->handle(), &client);
  const RECT status = placeInParent(window->statusBar());
  EXPECT_EQ(status.left, 0);
  EXPECT_EQ(status.right, client.right);
  EXPECT_EQ(status.bottom, client.bottom);
  const RECT tools = placeInParent(window->toolBar().handle());
  EXPECT_EQ(tools.left, 0);
  EXPECT_EQ(tools.top, 0);
  EXPECT_EQ(tools.right, client.right);
  // With the tool bar ending at 30 and the status line starting at 600, the form area is 570 high.
  return {client.right, status.top - tools.bottom};
}

RECT WindowTest::placeInContainer(HWND control) const {
  RECT r = placeInParent(control);
  // Only direct children of the window are measured from above the tool bar. A control in a panel
  // or group box already has its place relative to that container.
  if (GetParent(control) == window->handle())
    OffsetRect(&r, 0, -static_cast<int>(placeInParent(window->toolBar().handle()).bottom));
  return r;
}

void WindowTest::click(form::ControlId button) const { SendMessageW(control(button), BM_CLICK, 0, 0); }

void pumpMessages(MainWindow& window) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A key the program has used as a shortcut or dialog key must not reach the control as well.
    if (handleWindowKey(window, message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void pressKey(MainWindow& window, UINT key, unsigned modifiers) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const BYTE before[2] = {keys[VK_SHIFT], keys[VK_CONTROL]};
  // Posted messages do not change the thread's key state, so the modifiers are set by hand. 0x80
  // is the bit for a key that is down.
  keys[VK_SHIFT] = (modifiers & withShift) ? 0x80 : 0;
  keys[VK_CONTROL] = (modifiers & withControl) ? 0x80 : 0;
  SetKeyboardState(keys);
  HWND target = GetFocus();
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, key, scan | 1);
  // The scan code starts at bit 16 and the low bits hold a repeat count of 1. For the release, bit
  // 30 says the key was down before and bit 31 that it is going up.
  PostMessageW(target, WM_KEYUP, key, scan | 1 | (1LL << 30) | (1LL << 31));
  // Both messages must be handled before the old key state is put back, or the modifiers would be
  // gone when the shortcut is looked up.
  pumpMessages(window);
  keys[VK_SHIFT] = before[0];
  keys[VK_CONTROL] = before[1];
  SetKeyboardState(keys);
}

RECT placeInParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  // Treats the rectangle as its two corner points, hence the count of 2.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::wstring textOf(HWND control) {
  // One character more than the text, for the null that GetWindowTextW writes. The resize to the
  // returned length drops it again.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::vector<std::wstring> listEntries(HWND listBox) {
  const controls::ListBox list(listBox);
  std::vector<std::wstring> entries;
  for (int i = 0; i < list.count(); ++i) entries.push_back(list.textAt(i));
  return entries;
}

std::wstring itemLabel(HWND tree, HTREEITEM item) { return controls::TreeView(tree).itemText(item); }

std::vector<HTREEITEM> childItems(HWND tree, HTREEITEM parent) {
  const controls::TreeView view(tree);
  std::vector<HTREEITEM> items;
  for (HTREEITEM item = view.firstChild(parent); item; item = view.nextSibling(item)) items.push_back(item);
  return items;
}

bool ticked(HWND tree, HTREEITEM item) {
  // The state image's number stands from bit 12 up. For a tree's check boxes 1 is an empty box and
  // 2 a ticked one.
  return (controls::TreeView(tree).itemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2;
}

void clickEntry(HWND listBox, int index) {
  RECT r{};
  SendMessageW(listBox, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM(r.left + 2, (r.top + r.bottom) / 2);
  SendMessageW(listBox, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(listBox, WM_LBUTTONUP, 0, at);
}

void pressSpaceOn(HWND tree, HTREEITEM item) {
  // The tree applies a key to its selected item, so the selection comes first.
  controls::TreeView(tree).select(item);
  SendMessageW(tree, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(tree, WM_KEYUP, VK_SPACE, 0);
}

void openAllBelow(HWND tree, HTREEITEM item) {
  controls::TreeView(tree).select(item);
  SendMessageW(tree, WM_KEYDOWN, VK_MULTIPLY, 0);
  SendMessageW(tree, WM_KEYUP, VK_MULTIPLY, 0);
}

void clickCheckBox(MainWindow& window, HWND tree, HTREEITEM item, int clicks) {
  // The middle of the check box, found where the tree says it is.
  const RECT row = controls::TreeView(tree).itemRect(item, true);
  POINT at{-1, (row.top + row.bottom) / 2};
  int first = -1, last = -1;
  for (int x = 0; x < row.left; ++x) {
    UINT where = 0;
    if (controls::TreeView(tree).itemAt({x, at.y}, &where) == item && (where & TVHT_ONITEMSTATEICON)) {
      if (first < 0) first = x;
      last = x;
    }
  }
  // A failure here leaves only this helper, and the test that called it goes on.
  ASSERT_GE(first, 0) << "no check box in front of the item";
  at.x = (first + last) / 2;
  POINT screen = at;
  ClientToScreen(tree, &screen);
  SetCursorPos(screen.x, screen.y);
  // Posted, as the mouse queues them: the control waits for the release in a loop of its own.
  for (int i = 0; i < clicks; ++i) {
    // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of a
    // button-down. Two clicks therefore give down, up, double click, up.
    PostMessageW(tree, i == 0 ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    pumpMessages(window);
  }
}

}  // namespace quorvane::win32::testing
