// Start-up without an installation, and what happens when the window cannot be built.
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "qt/run_window.h"
#include "qt/window_fixture.h"
#include "support/wine_prefix.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

using StartUp = WindowTest;

// The log stops after its first line here, because there is no directory to scan. The tree still
// gets its root and three class nodes, and the lists stay empty.
TEST_F(StartUp, WithoutAnInstallationTheLogNamesNoDirectoryAndTheTreeKeepsItsFourNodes) {
  // The form's log and the pane that draws it are checked separately, so a text that did not reach
  // the pane would show.
  EXPECT_EQ(window->form().debugLog().text(), "installed in \n");
  EXPECT_EQ(window->findChild<LogView*>("debugLogPane")->toPlainText(), "installed in \n");
  EXPECT_EQ(console.str(), "");
  // Told inside the window, where the cars would be, with the places looked at.
  EXPECT_TRUE(window->findChild<QPlainTextEdit*>("installationNotice")->isVisibleTo(window.get()));
  const QString notice = window->findChild<QPlainTextEdit*>("installationNotice")->toPlainText();
  EXPECT_TRUE(notice.startsWith("No GTR installation was found")) << notice.toStdString();
  // The notice has to name the registry file that was looked at, inside the fixture's own prefix.
  EXPECT_TRUE(notice.contains(QString::fromStdString(prefix.str() + "/system.reg"))) << notice.toStdString();
  EXPECT_EQ(window->findChild<QPlainTextEdit*>("installationNotice")->parentWidget(),
            window->widget(form::ControlId::carListGroup));
  EXPECT_TRUE(window->findChild<QPlainTextEdit*>("installationNotice")->isReadOnly());

  const QAbstractItemModel& tree = *window->findChild<QTreeView*>("carTree")->model();
  // Fatal on a wrong count, since the lines below take indexes from these rows.
  ASSERT_EQ(tree.rowCount(), 1);
  const QModelIndex root = tree.index(0, 0);
  EXPECT_EQ(root.data().toString(), "All cars");
  ASSERT_EQ(tree.rowCount(root), 3);
  const char* classes[] = {"GT", "NGT", "24H"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tree.index(i, 0, root).data().toString(), classes[i]);
    EXPECT_EQ(tree.rowCount(tree.index(i, 0, root)), 0);
    EXPECT_FALSE(window->findChild<QTreeView*>("carTree")->isExpanded(tree.index(i, 0, root)));
  }
  EXPECT_FALSE(window->findChild<QTreeView*>("carTree")->isExpanded(root));
  EXPECT_EQ(window->findChild<QListWidget*>("notAddedTracksList")->count(), 0);
  EXPECT_EQ(window->findChild<QListWidget*>("addedTracksList")->count(), 0);
  EXPECT_EQ(window->form().checkedCarFiles(), std::vector<std::string>{});
  EXPECT_EQ(window->form().debugLog().text(), "installed in \n");
  for (QLineEdit* box : {window->findChild<QLineEdit*>("seasonNameBox"), window->findChild<QLineEdit*>("seasonCodeBox"),
                         window->findChild<QLineEdit*>("iconPathBox")})
    EXPECT_EQ(box->text(), "");
}

// Start-up on a small installation made by hand in a Wine prefix.
class StartUpInstalled : public ::testing::Test {
 protected:
  // Lays out one case for each rule the scans follow: a car with a class line, one without, one
  // with its key in capitals, a class folder without cars, and locations with and without
  // subfolders. The prefix is a member and is built before this body, so its drive already exists.
  StartUpInstalled() {
    const auto gameData = prefix.driveC() / "Games/GTR/GameData";
    writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
    // Without a class line this car is left out, and T1 ends up with one child instead of two.
    writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Name=B, no class line\r\n");
    writeBytes(gameData / "Teams/NGT/N1/T9/n.car", "CLASSES=\"NGT\"\r\n");
    std::filesystem::create_directories(gameData / "Teams/24H");
    std::filesystem::create_directories(gameData / "Locations/Spa/GP");
    // This folder must not be listed as a track. Spa appears through its GP folder, while Monza,
    // which has no subfolder, appears under its own name.
    std::filesystem::create_directories(gameData / "Locations/Spa/Comments");
    std::filesystem::create_directories(gameData / "Locations/Monza");
  }
  // The registry records the Windows path. The constructor creates the same folder below the
  // prefix's C drive.
  WinePrefix prefix{"C:\\Games\\GTR"};
  std::ostringstream console;
};

TEST_F(StartUpInstalled, LoadsCarsAndTracksAndLogsTheGtListing) {
  MainWindow window(console, form::Scale{});
  // Only GT's car is listed in the log. The NGT car is loaded into the tree but has no lines here.
  EXPECT_EQ(window.form().debugLog().text(),
            "installed in C:\\Games\\GTR\n"
            "key = a.car\n"
            "value = C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car\n"
            "\nrefreshed"
            "\nshow");
  EXPECT_TRUE(window.findChild<QPlainTextEdit*>("installationNotice")->isHidden());
  const QAbstractItemModel& tree = *window.findChild<QTreeView*>("carTree")->model();
  const QModelIndex root = tree.index(0, 0);
  ASSERT_EQ(tree.rowCount(root), 3);
  ASSERT_EQ(tree.rowCount(tree.index(0, 0, root)), 1);
  const QModelIndex t1 = carNode(window, {"GT", "M1", "T1"});
  EXPECT_EQ(t1.data().toString(), "T1");
  ASSERT_EQ(tree.rowCount(t1), 1);
  EXPECT_EQ(tree.index(0, 0, t1).data().toString(), "a.car");
  EXPECT_EQ(carNode(window, {"NGT", "N1", "T9", "n.car"}).data().toString(), "n.car");
  EXPECT_EQ(tree.rowCount(tree.index(2, 0, root)), 0);
  // Every node has its own check box, no label can be edited and nothing is opened.
  const std::vector<QModelIndex> nodes = allIndexes(tree);
  // The root and three classes make 4. M1, T1 and a.car bring it to 7, and N1, T9 and n.car to 10.
  EXPECT_EQ(nodes.size(), 10u);
  for (const QModelIndex& node : nodes) {
    SCOPED_TRACE(node.data().toString().toStdString());
    EXPECT_EQ(node.data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(tree.flags(node) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(tree.flags(node) & Qt::ItemIsEditable);
    EXPECT_FALSE(tree.flags(node) & Qt::ItemIsAutoTristate);
    EXPECT_FALSE(window.findChild<QTreeView*>("carTree")->isExpanded(node));
    // Only the root has no parent, so every other node must report a valid one.
    EXPECT_EQ(tree.parent(node).isValid(), node != root);
  }
  EXPECT_EQ(shownEntries(*window.findChild<QListWidget*>("notAddedTracksList")),
            (std::vector<std::string>{"Monza", "GP"}));
  EXPECT_NE(console.str().find("streng = M1\n"), std::string::npos);  // flushed at the end of start-up

  // The tick has to arrive in the form, which returns the car by its Windows path and not by its
  // place on the host's disk.
  setTick(window, tree.index(0, 0, t1), true);
  EXPECT_EQ(tree.index(0, 0, t1).data(Qt::CheckStateRole), Qt::Checked);
  EXPECT_EQ(window.form().checkedCarFiles(),
            std::vector<std::string>{"C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car"});
}

// The tree view draws the layer's tree: a tick made in the view, as the space bar makes
// it, reaches the layer, and one the layer makes shows in the view.
TEST_F(StartUpInstalled, TicksPassBetweenTheViewAndTheLayer) {
  MainWindow window(console, form::Scale{});
  window.show();
  const QModelIndex car = carNode(window, {"GT", "M1", "T1", "a.car"});
  // The space bar acts on the view's current item, so the branches are opened, the view is given
  // the focus and the car is made current before the key is sent.
  window.findChild<QTreeView*>("carTree")->expandAll();
  window.findChild<QTreeView*>("carTree")->setFocus();
  window.findChild<QTreeView*>("carTree")->setCurrentIndex(car);
  QTest::keyClick(window.findChild<QTreeView*>("carTree"), Qt::Key_Space);
  EXPECT_EQ(car.data(Qt::CheckStateRole), Qt::Checked);
  EXPECT_EQ(window.form().checkedCarFiles(),
            std::vector<std::string>{"C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car"});
  // A second press takes the tick away again, and the form must drop the file as well.
  QTest::keyClick(window.findChild<QTreeView*>("carTree"), Qt::Key_Space);
  EXPECT_EQ(window.form().checkedCarFiles(), std::vector<std::string>{});

  const QModelIndex ngtCar = carNode(window, {"NGT", "N1", "T9", "n.car"});
  // The other direction: the form is told of the tick directly, and showTicks then brings the view
  // in line with it.
  window.form().onCarTicked(*window.carTreeModel().nodeOf(ngtCar), true);
  window.carTreeModel().showTicks();
  EXPECT_EQ(ngtCar.data(Qt::CheckStateRole), Qt::Checked);
  EXPECT_EQ(car.data(Qt::CheckStateRole), Qt::Unchecked);
}

TEST_F(StartUpInstalled, AnEmptyRegistryTextStillRunsTheScans) {
  // Has to come before the window is built, because start-up is when the recorded directory is
  // read.
  prefix.setInstallDir("");
  MainWindow window(console, form::Scale{});
  // Nothing lies at \GameData\..., so the tree stays bare, but the track refill reports.
  EXPECT_EQ(window.form().debugLog().text(), "installed in \n\nrefreshed\nshow");
  // Taken as the directory all the same, but it names no folder: the window says so.
  EXPECT_TRUE(window.findChild<QPlainTextEdit*>("installationNotice")->isVisibleTo(&window));
  EXPECT_TRUE(
      window.findChild<QPlainTextEdit*>("installationNotice")->toPlainText().contains("is \"\", which is no folder"))
      << window.findChild<QPlainTextEdit*>("installationNotice")->toPlainText().toStdString();
  EXPECT_EQ(window.findChild<QTreeView*>("carTree")->model()->rowCount(carNode(window, {"GT"})), 0);
}

// The window is made by a callback, so an exception thrown while building it is caught inside
// runMainWindow. The stream gets the whole sentence, while the alert gets only the exception's
// text.
TEST(StartUpError, IsReportedOnStandardErrorAndInABoxWithStatusOne) {
  std::ostringstream err;
  QStringList alerts;
  const int status = runMainWindow(
      *qApp, []() -> std::unique_ptr<QWidget> { throw std::runtime_error("GameData is a file"); },
      [&](const QString& reason) { alerts << reason; }, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "Quorvane could not start: GameData is a file\n");
  EXPECT_EQ(alerts, QStringList{"GameData is a file"});
}

TEST(StartUpError, ClosingTheWindowEndsWithStatusZero) {
  std::ostringstream err;
  const int status = runMainWindow(
      *qApp,
      [] {
        auto window = std::make_unique<QWidget>();
        // A zero timer fires once the event loop is running, so the window closes after start-up
        // and not during it. With the window as its context, the timer is dropped if the window
        // goes first.
        QTimer::singleShot(0, window.get(), &QWidget::close);
        return window;
      },
      [](const QString&) { ADD_FAILURE() << "no alert expected"; }, err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace quorvane::testing
