// Start-up without an installation, and what happens when the window cannot be built.
#include <QTimer>
#include <QTreeWidgetItem>
#include <stdexcept>

#include "app/run_window.h"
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
