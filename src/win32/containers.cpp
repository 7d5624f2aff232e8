#include "win32/containers.h"

#include <commctrl.h>

#include "win32/subclass.h"

namespace quorvane::win32 {

namespace {
constexpr wchar_t kPanelClass[] = L"QuorvanePanel";

// What a child says to its parent, handed on to the main window.
bool forwarded(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_VSCROLL:
    case WM_HSCROLL:
      return true;
    default:
      return false;
  }
}

// What both kinds of container do alike: true, with the answer, for a message they take.
bool containerAnswer(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& answer) {
  if (forwarded(message)) {
    answer = SendMessageW(GetAncestor(window, GA_ROOT), message, w, l);
    return true;
  }
  // A multi-line edit asks its parent to close on Escape, taking it for a dialog; a
  // container lives as long as the window does.
  if (message == WM_CLOSE) {
    answer = 0;
    return true;
  }
  return false;
}

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (LRESULT answer; containerAnswer(window, message, w, l, answer)) return answer;
  return DefWindowProcW(window, message, w, l);
}

LRESULT groupBoxProc(HWND window, UINT message, WPARAM w, LPARAM l, void*, const NextProcedure& next) {
  if (LRESULT answer; containerAnswer(window, message, w, l, answer)) return answer;
  if (message == WM_ERASEBKGND) {
    // The button class leaves a group box's inside unpainted; its controls sit there.
    RECT r;
    GetClientRect(window, &r);
    FillRect(reinterpret_cast<HDC>(w), &r, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  return next(message, w, l);
}

void registerPanelClass(HINSTANCE instance) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = panelProc;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  c.lpszClassName = kPanelClass;
  RegisterClassExW(&c);  // fails harmlessly when it is registered already
}

constexpr DWORD kContainerStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}  // namespace

HWND createPanel(HWND parent, HINSTANCE instance, int id, const RECT& place) {
  // Once: registering it again fails, but only after a round trip to the server under Wine.
  static const bool registered = (registerPanelClass(instance), true);
  (void)registered;
  return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", kContainerStyle, place.left, place.top,
                         place.right - place.left, place.bottom - place.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

HWND createGroupBox(HWND parent, HINSTANCE instance, int id, const wchar_t* title, const RECT& place) {
  HWND box = CreateWindowExW(WS_EX_CONTROLPARENT, WC_BUTTONW, title, kContainerStyle | BS_GROUPBOX, place.left,
                             place.top, place.right - place.left, place.bottom - place.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (box) addSubclass(box, groupBoxProc);
  return box;
}

}  // namespace quorvane::win32
