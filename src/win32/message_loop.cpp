#include "win32/message_loop.h"

#include "win32/main_window.h"

namespace quorvane::win32 {

namespace {
// Ctrl+Z in a text box undoes the typing there, as users expect, not the last change.
bool editsText(const MSG& message) {
  wchar_t name[16] = {};
  return message.message == WM_KEYDOWN && message.wParam == 'Z' && GetClassNameW(message.hwnd, name, 16) &&
         lstrcmpiW(name, L"Edit") == 0;
}
}  // namespace

bool handleWindowKey(MainWindow& window, MSG& message) {
  if (!editsText(message) && TranslateAcceleratorW(window.handle(), window.accelerators(), &message)) return true;
  if (window.handleSelectionKey(message)) return true;
  if (window.handleTab(message)) return true;
  // The arrow keys move between the controls, as in a dialog.
  return IsDialogMessageW(window.handle(), &message) != 0;
}

int runMessageLoop(MainWindow& window) {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) break;
    if (handleWindowKey(window, message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace quorvane::win32
