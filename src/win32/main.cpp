// The Windows program: one window; it takes no arguments and ends with status 0 when the
// window is closed, or 1 when the window could not be made (the reason in a message box
// and on standard error).
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <exception>
#include <memory>
#include <ostream>
#include <string>

#include "form/start_up_scans.h"
#include "platform/registry.h"
#include "platform/utf16_win32.h"
#include "win32/com_apartment.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"
#include "win32/standard_output.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace quorvane::win32;
  // First of all: every DLL loaded from here on (common controls, delay-loaded so that the
  // visual styles they load come after this, COM, the dialogs) comes from the system
  // folder, never from the program's own, where a planted DLL may wait in Downloads.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The scans need nothing but the installation: they run while the window is built. One
  // reading of the installation for them and the start-up, so both tell the same.
  auto lookup = std::make_unique<quorvane::platform::LookupScope>();
  const std::unique_ptr<quorvane::form::StartUpScans> ahead = quorvane::form::StartUpScans::begin();
  // The manifest asks for common controls 6, whose look follows the system's visual styles.
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&classes);
  // Screen readers are handed the controls' accessible objects through COM.
  const ComApartment apartment;

  std::unique_ptr<MainWindow> window;
  std::string reason;
  try {
    window = std::make_unique<MainWindow>(instance, standardStream(StandardStream::output),
                                          MainWindow::Closing::endsProgram, std::nullopt,
                                          ProgramStart{ahead.get(), true});
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "an unknown error";
  }
  lookup.reset();  // later actions look the installation up afresh
  if (!window) {
    const std::string text = "Quorvane could not start: " + reason;
    standardStream(StandardStream::error) << text << std::endl;
    MessageBoxW(nullptr, quorvane::platform::win32::widen(text).c_str(), L"Quorvane", MB_OK | MB_ICONERROR);
    return 1;
  }
  window->show(show);
  return runMessageLoop(*window);
}
