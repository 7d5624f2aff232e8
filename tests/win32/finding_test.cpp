// The find box, whole branches ticked from the keyboard and the tree's menu, the live
// count, "Show only ticked" and a car's seasons, driven by the messages a user's keys and
// clicks send.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/utf16_win32.h"
#include "support/temp_dir.h"
#include "win32/controls/status_bar.h"
#include "win32/controls/tree_view.h"
#include "window_fixture.h"

namespace quorvane::win32::testing {
namespace {

using form::ControlId;
using Labels = std::vector<std::wstring>;

// The entry of the next menu the window opens that the keyboard reaches with `downs`
// presses of the down arrow, chosen with Enter, as a user picks it.
void chooseFromNextMenu(int downs) {
  // Static because the timer's callback is a plain function pointer, so its lambda can capture
  // nothing. There is one such count, so a second call before the first menu opens would overwrite
  // it.
  static int pending = 0;
  pending = downs;
  // Call this before the menu opens: an open menu runs its own message loop and holds up the code
  // that opened it. The timer belongs to the thread and not to a window, so that loop delivers it
  // too.
  SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR timer, DWORD) {
    // This is the system's window class for popup menus. Until one exists the timer stays set and
    // looks again 20 ms later.
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu) return;
    // Stopped before the keys are posted, so that they go to the menu once. The first down arrow
    // selects the first entry, so downs = 2 followed by Enter chooses the second.
    KillTimer(nullptr, timer);
    for (int i = 0; i < pending; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  });
}

// A game folder with four cars in four models' teams' folders at most three deep, three tracks and
// one season. The constructor writes it because googletest runs that before SetUp. The expected
// rows and counts in the tests come from this layout, so a car or track added here changes them.
class FindingInWindow : public WindowTest {
 protected:
  FindingInWindow() {
    const std::filesystem::path gameData = dir.path() / "GameData";
    // In two classes: GT, shared with b.car, and OLD, the code of the season below. This is the
    // car that the last test finds in a season.
    quorvane::testing::writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Classes=\"GT, OLD\"\r\n");
    quorvane::testing::writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Classes=\"GT\"\r\n");
    quorvane::testing::writeBytes(gameData / "Teams/GT/M2/Red/r.car", "Classes=\"GT\"\r\n");
    quorvane::testing::writeBytes(gameData / "Teams/NGT/N1/Red/n.car", "Classes=\"NGT\"\r\n");
    quorvane::testing::writeBytes(gameData / "OLD.GDB", "");  // a season of its own: its name gives the code
    // A class folder without cars, which the tree still lists as a branch of its own.
    std::filesystem::create_directories(gameData / "Teams/24H");
    for (const char* location : {"Locations/Spa", "Locations/Monza", "Locations/Monaco"})
      std::filesystem::create_directories(gameData / location);
  }
  void SetUp() override {
    WindowTest::SetUp();
    window->show(SW_SHOW);
  }
  HWND tree() const { return control(ControlId::carTree); }
  // The items the tree shows, depth first, each indented by its depth.
  Labels rows(HTREEITEM parent = nullptr, const std::wstring& indent = L"") const {
    // Lists the items the control holds, whether their branch is open or closed. A branch whose
    // items are not made yet adds just its own row, so tests that care about open branches ask
    // expanded() as well.
    Labels out;
    for (HTREEITEM item : childItems(tree(), parent)) {
      out.push_back(indent + itemLabel(tree(), item));
      for (const std::wstring& below : rows(item, indent + L" ")) out.push_back(below);
    }
    return out;
  }
  HTREEITEM item(std::initializer_list<const wchar_t*> labels) const {
    // Labels are followed from the root, so item({}) is "All cars" itself and item({L"GT", L"M1"})
    // is two levels below it.
    HTREEITEM at = childItems(tree(), nullptr).at(0);
    for (const wchar_t* label : labels) {
      HTREEITEM next = nullptr;
      for (HTREEITEM child : childItems(tree(), at))
        if (itemLabel(tree(), child) == label) next = child;
      // An item is found only once its parent's items have been made. On a miss the test is marked
      // failed and the deepest item reached is returned, so the caller goes on with a real handle.
      EXPECT_NE(next, nullptr) << platform::win32::narrow(label);
      if (!next) return at;
      at = next;
    }
    return at;
  }
  std::wstring tickedCount() const { return controls::StatusBar(window->statusBar()).text(1); }
  void type(const char* text) {
    // The virtual key codes of letters are their capitals' character codes, so "red" and "RED"
    // press the same keys. Letters and digits work here; punctuation has other key codes.
    for (const char* c = text; *c; ++c) press(static_cast<UINT>(std::toupper(static_cast<unsigned char>(*c))));
  }
  // A right click on the item: the menu message the system sends for it.
  void rightClick(HTREEITEM at) {
    // The rectangle is in the tree's client coordinates, while WM_CONTEXTMENU carries screen
    // coordinates, hence the conversion of its middle.
    const RECT r = controls::TreeView(tree()).itemRect(at, true);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tree(), &p);
    SendMessageW(tree(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree()), MAKELPARAM(p.x, p.y));
  }

  // These three are in order of need: installDir is made from dir, and installed is given the
  // address of installDir. Members are destroyed in reverse, so the string outlives its user.
  quorvane::testing::TempDir dir;
  const std::wstring installDir = platform::win32::widen(dir.str());
  RecordedInstallation installed{&installDir};
};

TEST_F(FindingInWindow, TypingNarrowsTheTreeAndTheTracksAndEscapeShowsAllAgain) {
  press('F', withControl);
  ASSERT_EQ(GetFocus(), window->toolBar().findBox());
  type("RED");
  EXPECT_EQ(rows(),
            (Labels{L"All cars", L" GT", L"  M2", L"   Red", L"    r.car", L" NGT", L"  N1", L"   Red", L"    n.car"}));
  // rows() would list these items in closed branches too, so being open is checked separately.
  for (HTREEITEM open : {item({}), item({L"GT"}), item({L"GT", L"M2"}), item({L"NGT", L"N1"})})
    EXPECT_TRUE(controls::TreeView(tree()).expanded(open)) << "the way to each match is open";
  // The same text filters the tracks, and no track's name contains "red".
  EXPECT_EQ(listEntries(control(ControlId::notAddedTracksList)), Labels{});

  // Three backspaces take back the three letters of "RED", so the box then holds "mon" alone,
  // which Spa does not match.
  for (int i = 0; i < 3; ++i) press(VK_BACK);
  type("mon");
  EXPECT_EQ(listEntries(control(ControlId::notAddedTracksList)), (Labels{L"Monaco", L"Monza"}));
  clickEntry(control(ControlId::notAddedTracksList), 1);
  click(ControlId::addTrackButton);
  EXPECT_EQ(listEntries(control(ControlId::addedTracksList)), Labels{L"Monza"}) << "the row clicked";

  SetFocus(window->toolBar().findBox());
  press(VK_ESCAPE);
  EXPECT_EQ(textOf(window->toolBar().findBox()), L"");
  EXPECT_FALSE(controls::TreeView(tree()).expanded(item({}))) << "what the find opened is closed again";
  // The 14 rows are the root, 3 classes, 3 models, 3 teams and 4 cars.
  openAllBelow(tree(), item({}));
  EXPECT_EQ(rows().size(), 14u) << "every node again";
  EXPECT_EQ(listEntries(control(ControlId::notAddedTracksList)), (Labels{L"Monaco", L"Spa"}));
}

// The tree holds the items of a branch only once it is opened; a tick given to a closed
// branch shows on its cars when they are made.
TEST_F(FindingInWindow, AClosedBranchHoldsNoItemsUntilOpenedAndItsCarsShowTheTickGivenToIt) {
  const controls::TreeView view(tree());
  EXPECT_EQ(rows(), Labels{L"All cars"});
  SetFocus(tree());
  view.select(item({}));
  press(VK_RIGHT);
  EXPECT_EQ(rows(), (Labels{L"All cars", L" GT", L" NGT", L" 24H"}));
  press(VK_DOWN);
  ASSERT_EQ(view.caret(), item({L"GT"}));
  press('T', withControl);  // on GT, closed
  // a.car and b.car in T1 and r.car in Red: three cars in two teams, counted though none of them
  // has an item yet.
  EXPECT_EQ(tickedCount(), L"3 car files ticked in 2 teams");
  EXPECT_EQ(rows().size(), 4u) << "ticked without being made";

  // The plus key opens GT, the down arrow moves to M1, and the right arrow opens that. T1 gets a
  // row but stays closed, so its cars are still not made.
  press(VK_ADD);
  press(VK_DOWN);
  press(VK_RIGHT);  // M1
  EXPECT_EQ(rows(), (Labels{L"All cars", L" GT", L"  M1", L"   T1", L"  M2", L" NGT", L" 24H"}));
  press(VK_MULTIPLY);  // everything below M1
  for (const wchar_t* car : {L"a.car", L"b.car"}) EXPECT_TRUE(ticked(tree(), item({L"GT", L"M1", L"T1", car})));

  // The button in front of M2 opens it, as a click on it does.
  const RECT row = view.itemRect(item({L"GT", L"M2"}), true);
  // The button's place is searched for at the row's middle height, from the left edge up to the
  // label, by asking the tree what lies at each point. The first hit is the button's left edge,
  // and -1 means there was none.
  const int y = (row.top + row.bottom) / 2;
  int button = -1;
  for (int x = 0; x < row.left && button < 0; ++x) {
    UINT where = 0;
    if (view.itemAt({x, y}, &where) == item({L"GT", L"M2"}) && (where & TVHT_ONITEMBUTTON)) button = x;
  }
  ASSERT_GE(button, 0) << "no expand button in front of a closed model";
  // One pixel further in than the edge that was found.
  SendMessageW(tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button + 1, y));
  SendMessageW(tree(), WM_LBUTTONUP, 0, MAKELPARAM(button + 1, y));
  EXPECT_EQ(childItems(tree(), item({L"GT", L"M2"})).size(), 1u);
  view.expand(item({L"GT", L"M2", L"Red"}));
  EXPECT_TRUE(ticked(tree(), item({L"GT", L"M2", L"Red", L"r.car"})));
  EXPECT_EQ(childItems(tree(), item({L"NGT"})).size(), 0u) << "not opened";
}

TEST_F(FindingInWindow, TicksAreCountedAsTheyAreMadeAndWholeBranchesTickByKeyAndMenu) {
  EXPECT_EQ(tickedCount(), L"0 car files ticked in 0 teams");
  controls::TreeView(tree()).expand(item({}));
  controls::TreeView(tree()).expand(item({L"GT"}));
  controls::TreeView(tree()).expand(item({L"GT", L"M1"}));
  controls::TreeView(tree()).expand(item({L"GT", L"M1", L"T1"}));
  pressSpaceOn(tree(), item({L"GT", L"M1", L"T1", L"a.car"}));
  // Lets messages still waiting in the queue be handled before the count is read.
  pumpMessages(*window);
  EXPECT_EQ(tickedCount(), L"1 car file ticked in 1 team") << "without an action reading the tree";

  SetFocus(window->toolBar().findBox());
  type("red");
  SetFocus(tree());
  controls::TreeView(tree()).select(item({}));
  // With "red" in the find box, a tick on the root reaches the cars shown: r.car and n.car join
  // a.car, which makes 3. The hidden b.car stays unticked, or the count would be 4.
  press('T', withControl);
  EXPECT_TRUE(ticked(tree(), item({L"GT", L"M2", L"Red", L"r.car"})));
  EXPECT_TRUE(ticked(tree(), item({L"NGT", L"N1", L"Red", L"n.car"})));
  EXPECT_EQ(tickedCount(), L"3 car files ticked in 3 teams");

  chooseFromNextMenu(2);  // the second entry: "Untick all cars below"
  rightClick(item({L"GT"}));
  EXPECT_FALSE(ticked(tree(), item({L"GT", L"M2", L"Red", L"r.car"})));
  // a.car is also below GT but hidden by the find, so it keeps its tick. It and n.car are the 2
  // left.
  EXPECT_EQ(tickedCount(), L"2 car files ticked in 2 teams");

  // Takes effect together with the find, so Escape, which empties the box, leaves the rows that
  // lead to the two ticked cars. M2 and 24H have none and are gone.
  SendMessageW(window->toolBar().showOnlyTicked(), BM_CLICK, 0, 0);
  SetFocus(window->toolBar().findBox());
  press(VK_ESCAPE);
  EXPECT_EQ(rows(),
            (Labels{L"All cars", L" GT", L"  M1", L"   T1", L"    a.car", L" NGT", L"  N1", L"   Red", L"    n.car"}));
  EXPECT_TRUE(ticked(tree(), item({L"GT", L"M1", L"T1", L"a.car"})));

  SetFocus(window->toolBar().findBox());
  type("mon");
  SetFocus(control(ControlId::notAddedTracksList));
  // Adds the tracks the find lets through; Spa is not among them.
  press('A', withControl);
  EXPECT_EQ(listEntries(control(ControlId::addedTracksList)), (Labels{L"Monaco", L"Monza"}));
}

TEST_F(FindingInWindow, TicksByMouseKeysAndAScreenReaderAreTakenAsMadeThroughAFindAndGenerate) {
  const controls::TreeView view(tree());
  // One after the other: a branch's items are made as it opens.
  view.expand(item({}));
  view.expand(item({L"GT"}));
  view.expand(item({L"GT", L"M1"}));
  view.expand(item({L"GT", L"M1", L"T1"}));
  view.expand(item({L"GT", L"M2"}));
  view.expand(item({L"GT", L"M2", L"Red"}));
  clickCheckBox(*window, tree(), item({L"GT", L"M1", L"T1", L"a.car"}));
  EXPECT_TRUE(ticked(tree(), item({L"GT", L"M1", L"T1", L"a.car"})));
  EXPECT_EQ(tickedCount(), L"1 car file ticked in 1 team");
  clickCheckBox(*window, tree(), item({L"GT", L"M1", L"T1", L"b.car"}), 2);
  EXPECT_FALSE(ticked(tree(), item({L"GT", L"M1", L"T1", L"b.car"}))) << "a double click ticks and unticks";
  EXPECT_EQ(tickedCount(), L"1 car file ticked in 1 team");
  SetFocus(tree());
  view.select(item({L"GT", L"M2", L"Red", L"r.car"}));
  press(VK_SPACE);
  EXPECT_EQ(tickedCount(), L"2 car files ticked in 2 teams");
  view.select(item({L"NGT"}));
  // NGT has not been opened, so n.car is counted here without having an item.
  press('T', withControl);
  EXPECT_EQ(tickedCount(), L"3 car files ticked in 3 teams");
  view.select(item({L"GT", L"M2"}));
  press('U', withControl);
  EXPECT_FALSE(ticked(tree(), item({L"GT", L"M2", L"Red", L"r.car"})));
  EXPECT_EQ(tickedCount(), L"2 car files ticked in 2 teams");
  clickCheckBox(*window, tree(), item({L"GT", L"M1", L"T1", L"b.car"}));
  // b.car shares T1 with a.car, so the cars go from 2 to 3 while the teams stay at 2.
  EXPECT_EQ(tickedCount(), L"3 car files ticked in 2 teams");

  // A screen reader's toggle, which Windows tells of as it makes it (Wine has none), on a
  // car ticked with its class while closed.
  view.expand(item({L"NGT"}));
  view.expand(item({L"NGT", L"N1"}));
  view.expand(item({L"NGT", L"N1", L"Red"}));
  const HTREEITEM n = item({L"NGT", L"N1", L"Red", L"n.car"});
  // State image 1 is the empty box and 2 the ticked one. The item is changed first and the
  // notification sent after it, so the window finds the tree already in its new state. Where the
  // system sends its own notification too, the window hears of the change twice, and the count
  // must still fall by just one, from 3 to 2.
  view.setItemState(n, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
  NMTVITEMCHANGE change{};
  change.hdr = {tree(), static_cast<UINT_PTR>(GetDlgCtrlID(tree())), TVN_ITEMCHANGEDW};
  change.uChanged = TVIF_STATE;
  change.hItem = n;
  change.uStateOld = INDEXTOSTATEIMAGEMASK(2);
  change.uStateNew = INDEXTOSTATEIMAGEMASK(1);
  change.lParam = view.itemValue(n);
  SendMessageW(GetParent(tree()), WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(tickedCount(), L"2 car files ticked in 1 team");

  SetFocus(window->toolBar().findBox());
  type("b");
  // The find makes the rows anew, and the tick on b.car has to come back with its new item.
  EXPECT_EQ(rows(), (Labels{L"All cars", L" GT", L"  M1", L"   T1", L"    b.car"}));
  EXPECT_TRUE(ticked(tree(), item({L"GT", L"M1", L"T1", L"b.car"})));
  press(VK_ESCAPE);
  EXPECT_TRUE(ticked(tree(), item({L"GT", L"M1", L"T1", L"a.car"})));
  EXPECT_FALSE(ticked(tree(), item({L"NGT", L"N1", L"Red", L"n.car"})));
  EXPECT_EQ(tickedCount(), L"2 car files ticked in 1 team");

  // These boxes are filled in so that Generate gets as far as the check on the tracks, of which
  // none has been added.
  SetWindowTextW(control(ControlId::seasonCodeBox), L"ATR");
  SetWindowTextW(control(ControlId::seasonNameBox), L"Season");
  SetWindowTextW(control(ControlId::iconPathBox), L"C:\\icon.tga");
  const std::size_t logged = window->debugLogPane().text().size();  // the start-up's log
  click(ControlId::generateButton);
  const std::string teams = dir.str() + "\\GameData\\Teams\\GT\\M1\\T1\\";
  // The log grows by the two cars still ticked. n.car, unticked by the notification alone, must
  // not be among them.
  EXPECT_EQ(window->debugLogPane().text().substr(logged), teams + "a.car\n" + teams + "b.car\n") << "the cars collected";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (Message{"You must add at least two tracks.", "Track Selection Error"}));
}

TEST_F(FindingInWindow, ACarTellsItsSeasonsAndOpensOne) {
  controls::TreeView(tree()).expand(item({}));
  controls::TreeView(tree()).expand(item({L"GT"}));
  controls::TreeView(tree()).expand(item({L"GT", L"M1"}));
  controls::TreeView(tree()).expand(item({L"GT", L"M1", L"T1"}));
  // What the tree asks its parent when the pointer rests on a row.
  const auto tip = [&](HTREEITEM at) {
    // Filled beforehand, so that an empty answer, as for b.car, shows that the window wrote to the
    // buffer and did not just leave it alone.
    wchar_t text[80] = L"unchanged";
    NMTVGETINFOTIPW ask{};
    ask.hdr = {tree(), static_cast<UINT_PTR>(GetDlgCtrlID(tree())), TVN_GETINFOTIPW};
    ask.pszText = text;
    ask.cchTextMax = 80;
    ask.hItem = at;
    ask.lParam = controls::TreeView(tree()).itemValue(at);
    SendMessageW(GetParent(tree()), WM_NOTIFY, ask.hdr.idFrom, reinterpret_cast<LPARAM>(&ask));
    return std::wstring(text);
  };
  EXPECT_EQ(tip(item({L"GT", L"M1", L"T1", L"a.car"})), L"In season OLD");
  EXPECT_EQ(tip(item({L"GT", L"M1", L"T1", L"b.car"})), L"");

  chooseFromNextMenu(3);  // past the two branch entries
  rightClick(item({L"GT", L"M1", L"T1", L"a.car"}));
  EXPECT_TRUE(ticked(tree(), item({L"GT", L"M1", L"T1", L"a.car"})));
  // Opening the season fills in its code and ticks the car whose classes name OLD. b.car, which
  // has GT alone, stays unticked, so the count is 1.
  EXPECT_EQ(textOf(control(ControlId::seasonCodeBox)), L"OLD");
  EXPECT_EQ(tickedCount(), L"1 car file ticked in 1 team");
}

}  // namespace
}  // namespace quorvane::win32::testing
