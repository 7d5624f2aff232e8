// Start-up without an installation, and what happens when the window cannot be built.
#include <QTimer>
#include <QTreeWidgetItem>
#include <stdexcept>

#include "app/run_window.h"
#include "selection/track_lists.h"
#include "support/wine_prefix.h"
#include "ui/form_fixture.h"

namespace quorvane::testing {
namespace {

using StartUp = FormTest;

TEST_F(StartUp, WithoutAnInstallationTheLogNamesNoDirectoryAndTheTreeKeepsItsFourNodes) {
  EXPECT_EQ(form->debugLog().text(), "installed in \n");
  EXPECT_EQ(form->richTextBox1->toPlainText(), "installed in \n");
  EXPECT_EQ(form->installDir, std::nullopt);
  EXPECT_EQ(console.str(), "");

  ASSERT_EQ(form->treeView1->topLevelItemCount(), 1);
  const QTreeWidgetItem* root = form->treeView1->topLevelItem(0);
  EXPECT_EQ(root->text(0), "All cars");
  ASSERT_EQ(root->childCount(), 3);
  const char* classes[] = {"GT", "NGT", "24H"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(root->child(i)->text(0), classes[i]);
    EXPECT_EQ(root->child(i)->childCount(), 0);
    EXPECT_FALSE(root->child(i)->isExpanded());
  }
  EXPECT_FALSE(root->isExpanded());
  EXPECT_EQ(form->nonaddedTracks->count(), 0);
  EXPECT_EQ(form->addedTracks->count(), 0);
  EXPECT_EQ(form->getChecked(), std::vector<std::string>{});
  EXPECT_EQ(form->debugLog().text(), "installed in \n");
  for (QLineEdit* box : {form->textBox1, form->textBox2, form->textBox3}) EXPECT_EQ(box->text(), "");
}

// Start-up on a small installation made by hand in a Wine prefix.
class StartUpInstalled : public ::testing::Test {
 protected:
  StartUpInstalled() {
    const auto gameData = prefix.driveC() / "Games/GTR/GameData";
    writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
    writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Name=B, no class line\r\n");
    writeBytes(gameData / "Teams/NGT/N1/T9/n.car", "CLASSES=\"NGT\"\r\n");
    std::filesystem::create_directories(gameData / "Teams/24H");
    std::filesystem::create_directories(gameData / "Locations/Spa/GP");
    std::filesystem::create_directories(gameData / "Locations/Spa/Comments");
    std::filesystem::create_directories(gameData / "Locations/Monza");
  }
  WinePrefix prefix{"C:\\Games\\GTR"};
  std::ostringstream console;
};

TEST_F(StartUpInstalled, LoadsCarsAndTracksAndLogsTheGtListing) {
  Form1 form(console, LayoutScale{});
  EXPECT_EQ(form.debugLog().text(),
            "installed in C:\\Games\\GTR\n"
            "key = a.car\n"
            "value = C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car\n"
            "\nrefreshed"
            "\nshow");
  EXPECT_EQ(form.installDir, "C:\\Games\\GTR");
  const QTreeWidgetItem* root = form.treeView1->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 3);
  ASSERT_EQ(root->child(0)->childCount(), 1);
  const QTreeWidgetItem* t1 = root->child(0)->child(0)->child(0);
  EXPECT_EQ(t1->text(0), "T1");
  ASSERT_EQ(t1->childCount(), 1);
  EXPECT_EQ(t1->child(0)->text(0), "a.car");
  EXPECT_EQ(root->child(1)->child(0)->child(0)->child(0)->text(0), "n.car");
  EXPECT_EQ(root->child(2)->childCount(), 0);
  EXPECT_EQ(selection::entries(*form.nonaddedTracks), (std::vector<std::string>{"Monza", "GP"}));
  EXPECT_NE(console.str().find("streng = M1\n"), std::string::npos);  // flushed at the end of start-up

  t1->child(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(form.getChecked(),
            std::vector<std::string>{"C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car"});
}

TEST_F(StartUpInstalled, AnEmptyRegistryTextStillRunsTheScans) {
  prefix.setInstallDir("");
  Form1 form(console, LayoutScale{});
  // Nothing lies at \GameData\..., so the tree stays bare, but the track refill reports.
  EXPECT_EQ(form.debugLog().text(), "installed in \n\nrefreshed\nshow");
  EXPECT_EQ(form.installDir, "");
  EXPECT_EQ(form.treeView1->topLevelItem(0)->child(0)->childCount(), 0);
}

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
        QTimer::singleShot(0, window.get(), &QWidget::close);
        return window;
      },
      [](const QString&) { ADD_FAILURE() << "no alert expected"; }, err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace quorvane::testing
