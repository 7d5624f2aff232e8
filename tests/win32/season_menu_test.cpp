// The season menu of the Windows window: its items from the layer's table, its shortcuts,
// and a command reaching the layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/season_menu.h"
#include "support/temp_dir.h"
#include "win32/window_fixture.h"

namespace quorvane::win32::testing {
namespace {

std::wstring menuText(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return text;
}

TEST_F(WindowTest, TheSeasonMenuStandsAboveTheForm) {
  makeWindow(form::Scale{0.9, 0.9});  // a form that fits Wine's 1024 x 768 screen
  HMENU bar = GetMenu(window->handle());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(menuText(bar, 0), L"&Season");
  HMENU season = GetSubMenu(bar, 0);
  std::vector<std::wstring> items;
  for (int i = 0; i < GetMenuItemCount(season); ++i) items.push_back(menuText(season, static_cast<UINT>(i)));
  EXPECT_EQ(items, (std::vector<std::wstring>{L"&Open season...\tCtrl+O", L"&Preview changes...\tCtrl+R",
                                              L"Re&move season...", L"&Undo last change\tCtrl+Z"}));
  // The form keeps its size below the menu bar.
  const SIZE formArea = formAreaSize();
  const form::Size size = window->scale().size(form::kClientSize);
  EXPECT_EQ(formArea.cx, size.width);
  EXPECT_EQ(formArea.cy, size.height);
}

TEST_F(WindowTest, CtrlZUndoesTheLastChangeOutsideTheTextBoxes) {
  quorvane::testing::TempDir state;
  quorvane::testing::ScopedEnv emptyJournal("LOCALAPPDATA", state.str());
  MSG key{window->handle(), WM_KEYDOWN, 'Z', 0, 0, {}};
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  const bool translated = TranslateAcceleratorW(window->handle(), window->accelerators(), &key) != 0;
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  ASSERT_TRUE(translated);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (Message{"No installation of the simulator was found, so there is nothing to undo.",
                                     "Undo Last Change"}));
}

}  // namespace
}  // namespace quorvane::win32::testing
