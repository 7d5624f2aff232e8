#pragma once
// The program's message loop. Each message first meets the keyboard's handling as a user
// expects it: the season menu's shortcuts, then Tab, the arrows and the other dialog keys.
#include <windows.h>

namespace quorvane::win32 {

class MainWindow;

// Handles `message` as a key for the window when it is one (a shortcut, Tab, Escape and
// the other dialog keys); false when it is still to be translated and dispatched.
bool handleWindowKey(MainWindow& window, MSG& message);

// Runs until the quit message; its exit code.
int runMessageLoop(MainWindow& window);

}  // namespace quorvane::win32
