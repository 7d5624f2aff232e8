#pragma once
// A Win32 window made in the test's own process, as the program makes it, driven by the
// messages a user's clicks and keys send. Message boxes and the file dialog go to
// recorders; no installation is recorded unless a test puts one in the registry.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "form/controls.h"
#include "form/seams.h"
#include "win32/main_window.h"

namespace quorvane::win32::testing {

class RecordedBoxes final : public form::MessageBoxes {
 public:
  void warning(const Message& message) override { shown.push_back(message); }
  std::vector<Message> shown;
};

class PresetFileDialog final : public form::FileDialog {
 public:
  std::string chooseFile(const form::FileDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  std::string chooseFolder(const form::FolderDialogRequest& request) override {
    folderRequests.push_back(request);
    return folderAnswer;
  }
  std::string answer, folderAnswer;
  std::vector<form::FileDialogRequest> requests;
  std::vector<form::FolderDialogRequest> folderRequests;
};

// HKEY_LOCAL_MACHINE\SOFTWARE\SBDT AB\GTR: in the 32-bit view, removed from both views
// and then set to `installDir` (or left removed); in the 64-bit view, set beside what the
// 32-bit view holds. Removed from both views again when the object goes.
class RecordedInstallation {
 public:
  explicit RecordedInstallation(const std::wstring* installDir, REGSAM view = KEY_WOW64_32KEY);
  ~RecordedInstallation();
  RecordedInstallation(const RecordedInstallation&) = delete;
  RecordedInstallation& operator=(const RecordedInstallation&) = delete;
};

// The modifier keys held down during a key press.
enum Modifier : unsigned { withShift = 1, withControl = 2 };

// Every message waiting for this thread, through the program's own loop.
void pumpMessages(MainWindow& window);
// A key pressed and released on the control that has the focus, as the keyboard sends it:
// posted, then through the program's loop (its shortcuts and dialog keys, else translated
// into characters and dispatched).
void pressKey(MainWindow& window, UINT key, unsigned modifiers = 0);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { makeWindow(); }
  void makeWindow(std::optional<form::Scale> scale = std::nullopt);
  form::MainForm& form() { return window->form(); }
  HWND control(form::ControlId id) const { return window->control(id); }
  // A button pressed the way a mouse click presses it.
  void click(form::ControlId button) const;
  // A key pressed on the control that has the focus (see pressKey).
  void press(UINT key, unsigned modifiers = 0) { pressKey(*window, key, modifiers); }
  // The client area between the tool bar, which spans its top, and the status line,
  // which spans its foot.
  SIZE formAreaSize() const;
  // A control's place in its container: the form area, below the tool bar, or its panel
  // or group box.
  RECT placeInContainer(HWND control) const;

  RecordedInstallation noInstallation{nullptr};
  std::ostringstream console;
  RecordedBoxes boxes;
  PresetFileDialog dialog;
  std::unique_ptr<MainWindow> window;
};

// A control's place in its parent's client area.
RECT placeInParent(HWND control);
std::wstring textOf(HWND control);
std::vector<std::wstring> listEntries(HWND listBox);
std::wstring itemLabel(HWND tree, HTREEITEM item);
std::vector<HTREEITEM> childItems(HWND tree, HTREEITEM parent);
bool ticked(HWND tree, HTREEITEM item);
// A left click on the list box's entry at `index`.
void clickEntry(HWND listBox, int index);
// The space bar on the tree's item, which flips its check box.
void pressSpaceOn(HWND tree, HTREEITEM item);
// The "*" key on the tree's item, which opens every branch below it.
void openAllBelow(HWND tree, HTREEITEM item);
// A left click (`clicks` 2: a double click) on the check box of the tree's item, the
// pointer there, each click through the program's loop.
void clickCheckBox(MainWindow& window, HWND tree, HTREEITEM item, int clicks = 1);

}  // namespace quorvane::win32::testing
