// Start-up without an installation, and what happens when the window cannot be built.
#include <QTimer>
#include <QTreeWidgetItem>
#include <stdexcept>

#include "qt/run_window.h"
#include "support/wine_prefix.h"
#include "ui/window_fixture.h"

namespace quorvane::testing {
namespace {

using StartUp = WindowTest;

// Builds the main window over different installations and reads what start-up leaves in the debug
// log, the car tree, the track lists and the notice. The first test has no installation recorded.
// StartUpInstalled writes a small one to disk before its tests build their own window, since
// start-up does the scanning. The last two tests leave the main window out and give runMainWindow
// a function that makes a plain widget or throws, to check the exit status and the error report.
TEST_F(StartUp, WithoutAnInstallationTheLogNamesNoDirectoryAndTheTreeKeepsItsFourNodes) {
  EXPECT_EQ(window->form().debugLog().text(), "installed in \n");
  EXPECT_EQ(window->debugLogPane->toPlainText(), "installed in \n");
  EXPECT_EQ(console.str(), "");
  // Told inside the window, where the cars would be, with the places looked at.
  EXPECT_TRUE(window->installationNotice->isVisibleTo(window.get()));
  const QString notice = window->installationNotice->toPlainText();
  EXPECT_TRUE(notice.startsWith("No GTR installation was found")) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromStdString(prefix.str() + "/system.reg"))) << notice.toStdString();
  EXPECT_EQ(window->installationNotice->parentWidget(), window->widget(form::ControlId::carListGroup));
  EXPECT_TRUE(window->installationNotice->isReadOnly());

  // The counts are asserted first, because an item that is not there comes back as a null pointer.
  ASSERT_EQ(window->carTree->topLevelItemCount(), 1);
  const QTreeWidgetItem* root = window->carTree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "All cars");
  ASSERT_EQ(root->childCount(), 3);
  const char* classes[] = {"GT", "NGT", "24H"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(root->child(i)->text(0), classes[i]);
    EXPECT_EQ(root->child(i)->childCount(), 0);
    EXPECT_FALSE(root->child(i)->isExpanded());
  }
  EXPECT_FALSE(root->isExpanded());
  EXPECT_EQ(window->notAddedTracksList->count(), 0);
  EXPECT_EQ(window->addedTracksList->count(), 0);
  EXPECT_EQ(window->form().checkedCarFiles(), std::vector<std::string>{});
  // The log is read a second time to show that asking for the checked cars adds nothing to it.
  EXPECT_EQ(window->form().debugLog().text(), "installed in \n");
  for (QLineEdit* box : {window->seasonNameBox, window->seasonCodeBox, window->iconPathBox}) EXPECT_EQ(box->text(), "");
}

// Start-up on a small installation made by hand in a Wine prefix.
class StartUpInstalled : public ::testing::Test {
 protected:
  // The members are made before this body runs, so the prefix is there to write into. The folders
  // must match the recorded directory, C:\Games\GTR, below the prefix's drive C.
  StartUpInstalled() {
    const auto gameData = prefix.driveC() / "Games/GTR/GameData";
    writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
    // This file lies beside a.car but has no class line, so it must be missing from the tree.
    writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Name=B, no class line\r\n");
    writeBytes(gameData / "Teams/NGT/N1/T9/n.car", "CLASSES=\"NGT\"\r\n");
    std::filesystem::create_directories(gameData / "Teams/24H");
    // Spa has subfolders, so GP is listed in its place and Comments is left out. Monza has none
    // and is listed under its own name.
    std::filesystem::create_directories(gameData / "Locations/Spa/GP");
    std::filesystem::create_directories(gameData / "Locations/Spa/Comments");
    std::filesystem::create_directories(gameData / "Locations/Monza");
  }
  WinePrefix prefix{"C:\\Games\\GTR"};
  std::ostringstream console;
};

TEST_F(StartUpInstalled, LoadsCarsAndTracksAndLogsTheGtListing) {
  MainWindow window(console, form::Scale{});
  // Only a.car appears in the log; n.car is loaded into the tree as well, but its class is not GT.
  EXPECT_EQ(window.form().debugLog().text(),
            "installed in C:\\Games\\GTR\n"
            "key = a.car\n"
            "value = C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car\n"
            "\nrefreshed"
            "\nshow");
  EXPECT_TRUE(window.installationNotice->isHidden());
  const QTreeWidgetItem* root = window.carTree->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 3);
  ASSERT_EQ(root->child(0)->childCount(), 1);
  // The path goes from the GT node through M1 to T1, the same levels as the folders on disk.
  const QTreeWidgetItem* t1 = root->child(0)->child(0)->child(0);
  EXPECT_EQ(t1->text(0), "T1");
  ASSERT_EQ(t1->childCount(), 1);
  EXPECT_EQ(t1->child(0)->text(0), "a.car");
  EXPECT_EQ(root->child(1)->child(0)->child(0)->child(0)->text(0), "n.car");
  EXPECT_EQ(root->child(2)->childCount(), 0);
  // Every node has its own check box, no label can be edited and nothing is opened.
  for (QTreeWidgetItemIterator it(window.carTree); *it; ++it) {
    SCOPED_TRACE((*it)->text(0).toStdString());
    EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE((*it)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE((*it)->flags() & Qt::ItemIsEditable);
    // With this flag Qt would pass a parent's check on to its children and derive the parent's
    // from theirs.
    EXPECT_FALSE((*it)->flags() & Qt::ItemIsAutoTristate);
    EXPECT_FALSE((*it)->isExpanded());
  }
  EXPECT_EQ(shownEntries(*window.notAddedTracksList), (std::vector<std::string>{"Monza", "GP"}));
  // The trace is only searched for one line, so its other lines are free to change.
  EXPECT_NE(console.str().find("streng = M1\n"), std::string::npos);  // flushed at the end of start-up

  // Checking the node must give the car's full Windows path, the same one the log shows as its
  // value.
  t1->child(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(window.form().checkedCarFiles(),
            std::vector<std::string>{"C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car"});
}

TEST_F(StartUpInstalled, AnEmptyRegistryTextStillRunsTheScans) {
  // The recorded directory has to change before the window is built, because start-up reads it.
  // The files on the drive stay as they are.
  prefix.setInstallDir("");
  MainWindow window(console, form::Scale{});
  // Nothing lies at \GameData\..., so the tree stays bare, but the track refill reports.
  EXPECT_EQ(window.form().debugLog().text(), "installed in \n\nrefreshed\nshow");
  // Taken as the directory all the same, but it names no folder: the window says so.
  EXPECT_TRUE(window.installationNotice->isVisibleTo(&window));
  EXPECT_TRUE(window.installationNotice->toPlainText().contains("is \"\", which is no folder"))
      << window.installationNotice->toPlainText().toStdString();
  EXPECT_EQ(window.carTree->topLevelItem(0)->child(0)->childCount(), 0);
}

// The alert is passed in as a function, so the test collects the reason without a box that waits
// for the user. The box gets the bare reason, while the error stream gets it inside a full
// sentence.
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
        // A timer of 0 fires only once the event loop runs, so the window closes after
        // runMainWindow has taken it over. Closing the last window then ends the loop, as Qt does
        // by default.
        QTimer::singleShot(0, window.get(), &QWidget::close);
        return window;
      },
      [](const QString&) { ADD_FAILURE() << "no alert expected"; }, err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace quorvane::testing
