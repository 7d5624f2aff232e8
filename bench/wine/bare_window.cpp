// The least a Win32 program with a window does before its first paint: one window of the
// main window's size at 96 DPI, shown and painted, with the same message loop. Linked with the
// first paint probe, which ends it there. Built with WITH_COMMON_CONTROLS (and the program's
// manifest) it also starts common controls 6 and holds one button, so that it pays what
// every program with the system's controls and visual styles pays.
#include <windows.h>
#if defined(WITH_COMMON_CONTROLS)
#include <commctrl.h>
#endif

namespace {
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, w, l);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = windowProc;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  c.lpszClassName = L"BareWindow";
  RegisterClassExW(&c);
  HWND window = CreateWindowExW(0, c.lpszClassName, L"Bare", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 1016,
                                580, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
#if defined(WITH_COMMON_CONTROLS)
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  CreateWindowExW(0, WC_BUTTONW, L"Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 24, window, nullptr,
                  instance, nullptr);
#endif
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
