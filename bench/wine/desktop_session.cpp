// Keeps Wine's desktop process running while the benchmark runs, as any program with a
// window does in a player's session; a program started alone in a prefix also starts the
// desktop process, and waits for it. A window that is never shown and a message loop, until
// the process is ended.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (!CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
