// Runs quorvane.exe as a user would, from another process: standard output redirected to a
// file, the window found once it waits for input, then driven only by the messages a
// user's typing, keys and clicks send, and closed. Exit status 0 when the program ended
// with 0 and nothing went wrong on the way.
//
//   drive_window QUORVANE_EXE TRACE_FILE startup
//   drive_window QUORVANE_EXE TRACE_FILE season CODE NAME ICON_PATH
//
// "season" types the three texts, ticks the first car under each class, adds the first
// two tracks of "Tracks not added" and presses "Generate GDB".
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "form/controls.h"
#include "win32/main_window.h"

namespace {

using quorvane::form::ControlId;
using quorvane::win32::MainWindow;

constexpr DWORD kPatience = 60000;  // ms; a loaded machine is slow to start Wine programs

struct Found {
  DWORD process;
  HWND window = nullptr;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM l) {
  auto* found = reinterpret_cast<Found*>(l);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (process == found->process && std::wstring(name) == L"QuorvaneMainWindow") {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

struct Child {
  int id;
  HWND window = nullptr;
};

BOOL CALLBACK findChild(HWND window, LPARAM l) {
  auto* child = reinterpret_cast<Child*>(l);
  if (GetDlgCtrlID(window) != child->id) return TRUE;
  child->window = window;
  return FALSE;
}

HWND control(HWND main, ControlId id) {
  Child child{MainWindow::commandOf(id)};
  EnumChildWindows(main, findChild, reinterpret_cast<LPARAM>(&child));
  if (!child.window) std::fprintf(stderr, "drive_window: no control %d\n", child.id);
  return child.window;
}

// Whether the window is built and started up: its last control exists and the car tree
// holds its nodes. Wine may end WaitForInputIdle before that on a loaded machine.
bool startedUp(HWND main) {
  Child pane{MainWindow::commandOf(ControlId::debugLogPane)};
  EnumChildWindows(main, findChild, reinterpret_cast<LPARAM>(&pane));
  Child tree{MainWindow::commandOf(ControlId::carTree)};
  EnumChildWindows(main, findChild, reinterpret_cast<LPARAM>(&tree));
  return pane.window && tree.window && SendMessageW(tree.window, TVM_GETNEXTITEM, TVGN_ROOT, 0) != 0;
}

bool send(HWND window, UINT message, WPARAM w, LPARAM l) {
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, message, w, l, SMTO_ABORTIFHUNG, kPatience, &result)) return true;
  std::fprintf(stderr, "drive_window: message %u got no answer (a message box open?)\n", message);
  return false;
}

HTREEITEM next(HWND tree, UINT how, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// The first car node below a class node: the first leaf four levels down, depth first,
// each branch opened on the way, as the tree makes a branch's items when it opens.
HTREEITEM firstCar(HWND tree, HTREEITEM item, int depth) {
  if (depth == 0) return item;
  send(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  for (HTREEITEM child = next(tree, TVGN_CHILD, item); child; child = next(tree, TVGN_NEXT, child))
    if (HTREEITEM car = firstCar(tree, child, depth - 1)) return car;
  return nullptr;
}

bool driveSeason(HWND main, const wchar_t* code, const wchar_t* name, const wchar_t* icon) {
  bool ok = send(control(main, ControlId::seasonCodeBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(code)) &&
            send(control(main, ControlId::seasonNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name)) &&
            send(control(main, ControlId::iconPathBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(icon));
  HWND tree = control(main, ControlId::carTree);
  HTREEITEM root = next(tree, TVGN_ROOT, nullptr);
  send(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  int ticked = 0;
  for (HTREEITEM c = next(tree, TVGN_CHILD, root); ok && c; c = next(tree, TVGN_NEXT, c)) {
    HTREEITEM car = firstCar(tree, c, 3);
    if (!car) continue;
    // Select the car and press the space bar, which flips its check box.
    ok = send(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(car)) && send(tree, WM_KEYDOWN, VK_SPACE, 0) &&
         send(tree, WM_KEYUP, VK_SPACE, 0);
    ++ticked;
  }
  if (ticked != 3) std::fprintf(stderr, "drive_window: %d classes with a car, not 3\n", ticked);
  HWND notAdded = control(main, ControlId::notAddedTracksList);
  for (int i = 0; ok && i < 2; ++i)
    ok = send(notAdded, LB_SETCURSEL, 0, 0) && send(control(main, ControlId::addTrackButton), BM_CLICK, 0, 0);
  return ok && ticked == 3 && send(control(main, ControlId::generateButton), BM_CLICK, 0, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4 || (std::wstring(argv[3]) == L"season" && argc != 7)) {
    std::fprintf(stderr, "usage: drive_window QUORVANE_EXE TRACE_FILE startup|season CODE NAME ICON\n");
    return 2;
  }
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE trace =
      CreateFileW(argv[2], GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (trace == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "drive_window: cannot create the trace file\n");
    return 1;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = trace;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "drive_window: cannot start the program (%lu)\n", GetLastError());
    return 1;
  }
  CloseHandle(trace);

  // The window exists once the program waits for input: start-up has run by then.
  WaitForInputIdle(process.hProcess, kPatience);
  Found found{process.dwProcessId};
  for (DWORD waited = 0; !found.window && waited < kPatience; waited += 50) {
    EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&found));
    if (!found.window) Sleep(50);
  }
  for (DWORD waited = 0; found.window && !startedUp(found.window) && waited < kPatience; waited += 50) Sleep(50);
  bool ok = found.window != nullptr;
  if (!ok) std::fprintf(stderr, "drive_window: the window did not appear\n");
  if (ok && std::wstring(argv[3]) == L"season") ok = driveSeason(found.window, argv[4], argv[5], argv[6]);

  if (found.window) PostMessageW(found.window, WM_CLOSE, 0, 0);
  DWORD status = 1;
  if (WaitForSingleObject(process.hProcess, kPatience) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "drive_window: the program did not end after its window was closed\n");
    TerminateProcess(process.hProcess, 1);
    ok = false;
  }
  GetExitCodeProcess(process.hProcess, &status);
  if (status != 0) std::fprintf(stderr, "drive_window: the program ended with %lu\n", status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ok && status == 0 ? 0 : 1;
}
