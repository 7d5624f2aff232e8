// The find box, whole branches ticked from the keyboard and the tree's menu, the live
// count, "Show only ticked" and a car's seasons, as the user works them in the window.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "qt/window_fixture.h"
#include "support/wine_prefix.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

using Names = std::vector<std::string>;

// Discards each warning, so a test can go on without a real box waiting for an answer.
class Answered final : public form::MessageBoxes {
 public:
  void warning(const Message&) override {}
};

// Each test gets its own small installation on disk and a window that has read it. The tests send
// keys and clicks to the real widgets, found by object name, and then read back the rows, ticks
// and counts the window shows.
class FindingInWindow : public ::testing::Test {
 protected:
  FindingInWindow() {
    const auto gameData = prefix.driveC() / "Games/GTR/GameData";
    // OLD among the classes ties a.car to the season OLD.GDB, while its neighbour b.car lacks the
    // code and serves as the counterexample.
    writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Classes=\"GT, OLD\"\r\n");
    writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Classes=\"GT\"\r\n");
    // Two folders named Red under different classes let one find text match in two separate
    // branches.
    writeBytes(gameData / "Teams/GT/M2/Red/r.car", "Classes=\"GT\"\r\n");
    writeBytes(gameData / "Teams/NGT/N1/Red/n.car", "Classes=\"NGT\"\r\n");
    writeBytes(gameData / "OLD.GDB", "");  // a season of its own: its name gives the code
    // A folder without cars still gets a row, which the count of 14 rows includes.
    std::filesystem::create_directories(gameData / "Teams/24H");
    for (const char* location : {"Locations/Spa", "Locations/Monza", "Locations/Monaco"})
      std::filesystem::create_directories(gameData / location);
    window = std::make_unique<MainWindow>(console, form::Scale{});
    window->show();
    window->activateWindow();
    // Focus and key shortcuts need an active window. EXPECT is used because ASSERT returns from
    // its function, which a constructor does not allow.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  QTreeView& tree() { return *window->findChild<QTreeView*>("carTree"); }
  QLineEdit& findBox() { return *window->findChild<QLineEdit*>("findBox"); }
  QString tickedCount() { return window->findChild<QLabel*>("tickedCount")->text(); }
  // The rows the tree shows, depth first, each indented by its depth.
  Names rows(const QModelIndex& parent = {}, const std::string& indent = "") {
    // This walks the model and not the view, so rows under a collapsed parent are listed too,
    // while rows the find filters out are missing. The default parent is the invalid index, whose
    // children are the top rows.
    Names out;
    const QAbstractItemModel& model = *tree().model();
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex index = model.index(row, 0, parent);
      out.push_back(indent + index.data().toString().toStdString());
      for (const std::string& below : rows(index, indent + " ")) out.push_back(below);
    }
    return out;
  }
  bool ticked(std::initializer_list<const char*> labels) {
    // A partly checked row counts as not ticked.
    return carNode(*window, labels).data(Qt::CheckStateRole) == Qt::Checked;
  }
  // A right click on the row, then a click on the menu's entry of that text.
  void chooseFromRowMenu(const QModelIndex& row, const QString& entry) {
    // The click needs a position inside the viewport, and visualRect gives a usable one only for a
    // row that is laid out and scrolled into view.
    tree().scrollTo(row);
    // Queued before the right click, because the menu takes over event handling once it opens. The
    // timer then fires while the menu is the active popup.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr) << "no menu opened";
      // The return on a match ends the lambda, so the close and the failure below run only when no
      // entry has this text. Without the close the menu would stay open and hold up the test.
      for (QAction* action : menu->actions())
        if (action->text() == entry)
          return QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      menu->close();
      ADD_FAILURE() << "no entry " << entry.toStdString();
    });
    // A right click: the button, then the menu event the system sends for it.
    const QPoint at = tree().visualRect(row).center();
    QTest::mouseClick(tree().viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree().viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree().viewport(), &menu);
    // The window is active again once the menu is gone, as on a desktop.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Members are destroyed in reverse order, so the window goes before the console stream it was
  // given and before the installation.
  WinePrefix prefix{"C:\\Games\\GTR"};
  std::ostringstream console;
  std::unique_ptr<MainWindow> window;  // made once the installation is in place
};

TEST_F(FindingInWindow, TypingNarrowsTheTreeAndTheTracksAndEscapeShowsAllAgain) {
  // The find below hides this row, and the end of the test checks that its tick and the count
  // survived.
  setTick(*window, carNode(*window, {"GT", "M1", "T1", "a.car"}), true);
  window->findChild<QLineEdit*>("seasonNameBox")->setFocus();
  // Pressed in another text box, to show that the shortcut works from where the user happens to be
  // typing.
  QTest::keyClick(window->findChild<QLineEdit*>("seasonNameBox"), Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), &findBox());

  // Capitals find "Red", so case does not matter. A matching folder keeps its parents and the car
  // below it, and the other branches drop out.
  QTest::keyClicks(&findBox(), "RED");
  EXPECT_EQ(rows(), (Names{"All cars", " GT", "  M2", "   Red", "    r.car", " NGT", "  N1", "   Red", "    n.car"}));
  // The empty label list stands for the "All cars" row.
  for (auto labels : {std::initializer_list<const char*>{}, {"GT"}, {"GT", "M2"}, {"NGT", "N1"}})
    EXPECT_TRUE(tree().isExpanded(carNode(*window, labels))) << "the way to each match is open";
  // The same text filters the tracks, and none of the three names contains "red".
  EXPECT_EQ(shownEntries(*window->findChild<QListWidget*>("notAddedTracksList")), Names{});

  // Three backspaces remove the three letters of "RED" before the next text is typed.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&findBox(), Qt::Key_Backspace);
  QTest::keyClicks(&findBox(), "mon");
  auto& notAdded = *window->findChild<QListWidget*>("notAddedTracksList");
  EXPECT_EQ(shownEntries(notAdded), (Names{"Monaco", "Monza"}));
  EXPECT_EQ(rows(), Names{}) << "no car holds \"mon\"";
  // Row 1 of the filtered list is Monza, as rows count from 0.
  QTest::mouseClick(notAdded.viewport(), Qt::LeftButton, {}, notAdded.visualItemRect(notAdded.item(1)).center());
  QTest::mouseClick(window->findChild<QPushButton*>("addTrackButton"), Qt::LeftButton);
  EXPECT_EQ(shownEntries(*window->findChild<QListWidget*>("addedTracksList")), Names{"Monza"}) << "the row clicked";
  EXPECT_EQ(shownEntries(notAdded), Names{"Monaco"});

  QTest::mouseClick(&findBox(), Qt::LeftButton);  // back into the box
  QTest::keyClick(&findBox(), Qt::Key_Escape);
  EXPECT_EQ(findBox().text(), "");
  // The 14 rows are "All cars", three classes, three models, three teams and four cars.
  EXPECT_EQ(rows().size(), 14u) << "every node again";
  EXPECT_FALSE(tree().isExpanded(carNode(*window, {"GT"}))) << "what the find opened is closed again";
  // Monza is absent because it was added above, not because of the find.
  EXPECT_EQ(shownEntries(notAdded), (Names{"Monaco", "Spa"}));
  EXPECT_TRUE(ticked({"GT", "M1", "T1", "a.car"})) << "finding never ticks";
  EXPECT_EQ(tickedCount(), "1 car file ticked in 1 team");
}

TEST_F(FindingInWindow, WholeBranchesAreTickedByKeyAndFromTheMenu) {
  findBox().setFocus();
  QTest::keyClicks(&findBox(), "red");
  tree().setFocus();
  // The keys act on the current row, here "All cars", which has the whole tree below it.
  tree().setCurrentIndex(tree().model()->index(0, 0));
  QTest::keyClick(&tree(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(ticked({"GT", "M2", "Red", "r.car"}));
  EXPECT_TRUE(ticked({"NGT", "N1", "Red", "n.car"}));
  // Only the cars the find shows are ticked, so a.car and b.car stay out of the count. The two Red
  // folders count as two teams despite the shared name.
  EXPECT_EQ(tickedCount(), "2 car files ticked in 2 teams");

  // The entry reaches only below the clicked row, so n.car under NGT keeps its tick.
  chooseFromRowMenu(carNode(*window, {"GT"}), "Untick all cars below");
  EXPECT_FALSE(ticked({"GT", "M2", "Red", "r.car"}));
  EXPECT_TRUE(ticked({"NGT", "N1", "Red", "n.car"}));
  EXPECT_EQ(tickedCount(), "1 car file ticked in 1 team");
  tree().setCurrentIndex(tree().model()->index(0, 0));
  QTest::keyClick(&tree(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(tickedCount(), "0 car files ticked in 0 teams");

  // Selecting the old text makes the typing replace "red" instead of extending it.
  findBox().selectAll();
  QTest::keyClicks(&findBox(), "mon");
  auto& notAdded = *window->findChild<QListWidget*>("notAddedTracksList");
  notAdded.setFocus();
  // Ctrl+A adds the tracks shown. Spa is hidden by the find, so it is neither added nor listed
  // afterwards.
  QTest::keyClick(&notAdded, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(shownEntries(*window->findChild<QListWidget*>("addedTracksList")), (Names{"Monaco", "Monza"}));
  EXPECT_EQ(shownEntries(notAdded), Names{});
}

TEST_F(FindingInWindow, ACarTellsItsSeasonsAndOpensOne) {
  const QModelIndex a = carNode(*window, {"GT", "M1", "T1", "a.car"});
  EXPECT_EQ(a.data(Qt::ToolTipRole).toString(), "In season OLD");
  // An invalid value means there is no tooltip at all, as opposed to an empty one.
  EXPECT_FALSE(carNode(*window, {"GT", "M1", "T1", "b.car"}).data(Qt::ToolTipRole).isValid());

  window->setMessageBoxes(std::make_unique<Answered>());  // the empty file's problems
  chooseFromRowMenu(a, "Open season OLD");
  // Opening the season ticks the car that carries its code, so no tick is set by hand here.
  EXPECT_TRUE(ticked({"GT", "M1", "T1", "a.car"}));
  EXPECT_EQ(window->findChild<QLineEdit*>("seasonCodeBox")->text(), "OLD");
  EXPECT_EQ(tickedCount(), "1 car file ticked in 1 team");

  QTest::mouseClick(window->findChild<QCheckBox*>("showOnlyTickedButton"), Qt::LeftButton);
  // b.car is gone although it shares the team folder with a.car, so the filter works on cars and
  // not on whole teams.
  EXPECT_EQ(rows(), (Names{"All cars", " GT", "  M1", "   T1", "    a.car"}));
  QTest::mouseClick(window->findChild<QCheckBox*>("showOnlyTickedButton"), Qt::LeftButton);
  EXPECT_EQ(rows().size(), 14u);
}

}  // namespace
}  // namespace quorvane::testing
