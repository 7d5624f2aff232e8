// The Windows window's Installation menu, opened as a user opens it (the messages a click
// on its title sends), with both views of the registry; and the way in on a Steam Deck:
// the program in a prefix of its own where the registry knows no game, the game's folder
// on the Unix side reached through Z:, chosen from the notice, and a season generated.
#include "form/installation_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/installation_choice.h"
#include "platform/utf16_win32.h"
#include "support/chosen_installation.h"
#include "support/temp_dir.h"
#include "win32/controls/status_bar.h"
#include "win32/window_fixture.h"

namespace quorvane::win32::testing {
namespace {

namespace fs = std::filesystem;
using form::ControlId;
using quorvane::testing::readBytes;
using quorvane::testing::writeBytes;

struct Item {
  std::wstring text;
  bool checked = false;
  bool grayed = false;
  bool operator==(const Item&) const = default;
};
void PrintTo(const Item& i, std::ostream* os) {
  *os << platform::win32::narrow(i.text) << (i.checked ? " (checked)" : "") << (i.grayed ? " (grayed)" : "");
}

// The Installation menu as the system fills it when a click opens it.
HMENU openInstallationMenu(const MainWindow& window) {
  HMENU menu = GetSubMenu(GetMenu(window.handle()), 1);
  SendMessageW(window.handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(1, FALSE));
  return menu;
}

std::vector<Item> itemsOf(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[512] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 512, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR)
      items.push_back({L"-"});
    else
      items.push_back({text, (state & MF_CHECKED) != 0, (state & MF_GRAYED) != 0});
  }
  return items;
}

// The item at `position` chosen, as the menu reports the choice to the window.
void choose(const MainWindow& window, HMENU menu, int position) {
  SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(menu, position), 0), 0);
}

// The car items below a class item: its models' teams' cars.
std::vector<HTREEITEM> carsBelow(HWND tree, HTREEITEM classItem) {
  std::vector<HTREEITEM> cars;
  for (HTREEITEM model : childItems(tree, classItem))
    for (HTREEITEM team : childItems(tree, model))
      for (HTREEITEM car : childItems(tree, team)) cars.push_back(car);
  return cars;
}

std::wstring statusLine(const MainWindow& window) { return controls::StatusBar(window.statusBar()).text(); }

// A game folder with three cars and two tracks.
void makeGame(const fs::path& game) {
  writeBytes(game / "GameData/Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
  writeBytes(game / "GameData/Teams/GT/M1/T1/b.car", "Name=B\r\nClasses=\"GT\"\r\n");
  writeBytes(game / "GameData/Teams/NGT/N1/T2/n.car", "CLASSES=\"NGT\"\r\n");
  fs::create_directories(game / "GameData/Teams/24H");
  fs::create_directories(game / "GameData/Locations/Spa");
  fs::create_directories(game / "GameData/Locations/Monza");
}

TEST_F(WindowTest, TheInstallationMenuListsBothRegistryViewsAndSwitchesBetweenThem) {
  quorvane::testing::TempDir tmp;
  makeGame(tmp.path() / "GTR32");
  makeGame(tmp.path() / "GTR64");
  writeBytes(tmp.path() / "GTR64/GameData/Teams/GT/M1/T1/c.car", "Classes=\"GT\"\r\n");
  const std::wstring dir32 = (tmp.path() / "GTR32").wstring(), dir64 = (tmp.path() / "GTR64").wstring();
  RecordedInstallation view32(&dir32), view64(&dir64, KEY_WOW64_64KEY);
  quorvane::testing::ForgetsChoice reset;
  makeWindow(form::Scale{0.9, 0.9});
  wchar_t title[32] = {};
  GetMenuStringW(GetMenu(window->handle()), 1, title, 32, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(title), L"&Installation");

  HMENU menu = openInstallationMenu(*window);
  EXPECT_EQ(itemsOf(menu), (std::vector<Item>{{dir32 + L" (registry, 32-bit view)", true},
                                              {dir64 + L" (registry, 64-bit view)"},
                                              {L"-"},
                                              {L"&Choose game folder\u2026"},
                                              {L"&Forget chosen installation", false, true}}));
  SetWindowTextW(control(ControlId::seasonNameBox), L"Cup");
  choose(*window, menu, 1);
  EXPECT_EQ(statusLine(*window), L"Installation " + dir64 + L": 4 car files, 2 tracks.");
  EXPECT_EQ(textOf(control(ControlId::seasonNameBox)), L"");
  openAllBelow(control(ControlId::carTree), window->carItem(form::CarTree::kRoot));
  const HTREEITEM gt = window->carItem(form::CarTree::classNode(0));
  EXPECT_EQ(childItems(control(ControlId::carTree), gt).size(), 1u) << "the earlier installation's items are gone";
  EXPECT_EQ(carsBelow(control(ControlId::carTree), gt).size(), 3u);

  menu = openInstallationMenu(*window);
  EXPECT_EQ(itemsOf(menu)[1], (Item{dir64 + L" (registry, 64-bit view)", true}));
  EXPECT_FALSE(itemsOf(menu)[4].grayed);
  choose(*window, menu, 4);  // forget
  EXPECT_EQ(statusLine(*window), L"Installation " + dir32 + L": 3 car files, 2 tracks.");
  EXPECT_TRUE(boxes.shown.empty());
}

// The game where a Steam Deck keeps it, on the Unix side and in no prefix: /tmp here, as
// /home/deck there, both reached through drive Z:.
class UnixSideGame {
 public:
  UnixSideGame() : folder_(L"Z:\\tmp\\quorvane-deck-" + std::to_wstring(GetCurrentProcessId())) {
    makeGame(game());
    writeBytes(folder_ / "season.tga", "TGA");
  }
  ~UnixSideGame() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path game() const { return folder_ / "GTR"; }
  fs::path icon() const { return folder_ / "season.tga"; }

 private:
  fs::path folder_;
};

TEST_F(WindowTest, OnASteamDeckTheGameFolderIsChosenThroughDriveZAndASeasonGenerated) {
  const UnixSideGame deck;
  quorvane::testing::ForgetsChoice reset;
  const std::string folder = platform::win32::narrow(deck.game().wstring());
  ASSERT_EQ(folder.substr(0, 3), "Z:\\");
  EXPECT_TRUE(GetWindowLongPtrW(control(ControlId::chooseGameFolderButton), GWL_STYLE) & WS_VISIBLE)
      << "the notice offers the folder dialog";

  dialog.folderAnswer = folder;
  click(ControlId::chooseGameFolderButton);
  ASSERT_EQ(dialog.folderRequests.size(), 1u);
  EXPECT_EQ(dialog.folderRequests[0].title, "Choose game folder");
  EXPECT_EQ(statusLine(*window), L"Installation " + deck.game().wstring() + L": 3 car files, 2 tracks.");
  EXPECT_FALSE(GetWindowLongPtrW(control(ControlId::installationNotice), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongPtrW(control(ControlId::chooseGameFolderButton), GWL_STYLE) & WS_VISIBLE);

  // A season, as the user makes it: three cars ticked, two tracks added, the boxes typed in.
  HWND tree = control(ControlId::carTree);
  openAllBelow(tree, window->carItem(form::CarTree::kRoot));
  for (std::size_t c : {0u, 1u})
    for (HTREEITEM car : carsBelow(tree, window->carItem(form::CarTree::classNode(c)))) pressSpaceOn(tree, car);
  for (int i = 0; i < 2; ++i) {
    clickEntry(control(ControlId::notAddedTracksList), 0);
    click(ControlId::addTrackButton);
  }
  SetWindowTextW(control(ControlId::seasonCodeBox), L"ATR");
  SetWindowTextW(control(ControlId::seasonNameBox), L"Deck Cup");
  SetWindowTextW(control(ControlId::iconPathBox), deck.icon().wstring().c_str());
  click(ControlId::generateButton);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;

  const fs::path gameData = deck.game() / "GameData";
  EXPECT_EQ(readBytes(gameData / "Teams/GT/M1/T1/a.car"), "Name=A\r\nclasses=\"ATR, GT\"\r\n");
  EXPECT_EQ(readBytes(gameData / "Teams/NGT/N1/T2/n.car"), "classes=\"ATR, NGT\"\r\n");
  EXPECT_NE(readBytes(gameData / "ATR.GDB").find("Game Name = Deck Cup\r\n"), std::string::npos);
  EXPECT_EQ(readBytes(gameData / "ATRIcon.tga"), "TGA");

  // Chosen once: remembered in %APPDATA%\Quorvane, and the next start finds it.
  EXPECT_EQ(readBytes(quorvane::testing::utf8Path(platform::choiceFile().value())), "folder\n" + folder + "\n");
  makeWindow();
  EXPECT_EQ(statusLine(*window), L"Installation " + deck.game().wstring() + L": 3 car files, 2 tracks.");
}

}  // namespace
}  // namespace quorvane::win32::testing
