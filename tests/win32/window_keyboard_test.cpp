// The Win32 window as the keyboard drives it: keys go through the program's message loop
// the way a real key press goes, dialog keys included.
#include <gtest/gtest.h>

#include <string>

#include "window_fixture.h"

namespace quorvane::win32::testing {
namespace {

using form::ControlId;

TEST_F(WindowTest, EveryKeyInTheDebugLogPaneLeavesThePaneInItsGroup) {
  // A multi-line edit in a dialog closes its parent on Escape; its parent here is the group.
  window->show(SW_SHOW);
  HWND group = control(ControlId::debugInfoGroup);
  HWND pane = control(ControlId::debugLogPane);
  struct Key {
    UINT key;
    unsigned modifiers;
    const char* name;
  };
  const Key keys[] = {{VK_ESCAPE, 0, "Escape"},
                      {VK_TAB, 0, "Tab"},
                      {VK_TAB, withShift, "Shift+Tab"},
                      {VK_TAB, withControl, "Ctrl+Tab"},
                      {VK_RETURN, 0, "Enter"},
                      {'A', 0, "A"},
                      {VK_ESCAPE, withShift, "Shift+Escape"}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.name);
    SetFocus(pane);
    press(k.key, k.modifiers);
    ASSERT_TRUE(IsWindow(group));
    ASSERT_TRUE(IsWindow(pane));
    EXPECT_EQ(GetParent(pane), group);
    EXPECT_TRUE(IsWindowVisible(pane));
  }
}

}  // namespace
}  // namespace quorvane::win32::testing
