// The Qt window's Installation menu and the notice's button, opened and clicked as a user
// does: the installations found, the one in use marked, switching, and a game folder of
// the user's own through the folder dialog.
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "platform/installation_choice.h"
#include "qt/qt_seams.h"
#include "qt/window_fixture.h"
#include "support/chosen_installation.h"
#include "support/two_installations.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

namespace fs = std::filesystem;

// The Installation menu as a click on its title opens it.
QMenu& openInstallationMenu(MainWindow& window) {
  // The menu is found by its object name, so the name set in the window and the one here must stay
  // the same.
  QMenu& menu = *window.findChild<QMenu*>("installationMenu");
  // The click goes to the centre of the title's rectangle in the menu bar. That rectangle comes
  // from the bar's layout, so the window has to be shown before this helper is called.
  QTest::mouseClick(window.menuBar(), Qt::LeftButton, {}, window.menuBar()->actionGeometry(menu.menuAction()).center());
  EXPECT_TRUE(menu.isVisible());
  return menu;
}

// Finds the item by its exact text, the mnemonic's ampersand included, and clicks the middle of
// its row. The menu must already be open, as openInstallationMenu leaves it. A text that matches
// nothing is a non-fatal failure, so the test runs on and its later expectations fail too.
void clickItem(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() != text) continue;
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    return;
  }
  ADD_FAILURE() << "no item " << text.toStdString();
}

// A copy of what one menu row shows, so a whole menu can be compared in one expectation and the
// copy does not depend on the actions living on.
struct Item {
  QString text;
  bool checked;
  bool enabled;
  bool operator==(const Item&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print an Item when a
// comparison fails, so it has to stay in the namespace of Item.
void PrintTo(const Item& i, std::ostream* os) { *os << i.text.toStdString() << (i.checked ? " (in use)" : ""); }

// Reads the rows in menu order. A separator is given the text "-", so that it keeps its place in
// the list and the indexes used by the tests count it.
std::vector<Item> itemsOf(const QMenu& menu) {
  std::vector<Item> items;
  for (const QAction* a : menu.actions())
    items.push_back({a->isSeparator() ? "-" : a->text(), a->isChecked(), a->isEnabled()});
  return items;
}

// Two installations, the window started on the first.
class InstallationMenu : public ::testing::Test, protected TwoInstallations {
 protected:
  // The base class and the members are built before this body runs, so both installations are on
  // disk by the time the window starts and is shown.
  InstallationMenu() { window->show(); }
  // Declared before the window, which is handed this stream when it is built, so the stream is
  // constructed first and destroyed last.
  std::ostringstream console;
  std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(console, form::Scale{});
};

TEST_F(InstallationMenu, ListsEveryInstallationAndSwitchingStartsTheWindowUpOnIt) {
  const QList<QAction*> menus = window->menuBar()->actions();
  // Fatal on a wrong count, because the next line indexes into the list.
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[1]->text(), "&Installation");

  QMenu& menu = openInstallationMenu(*window);
  // The entry ends with the prefix's directory, which is known only at run time, so the expected
  // text is put together here.
  const QString wineEntry = QString::fromStdString("C:\\Games\\GTR (Wine prefix " + wine.string() + ")");
  const QString protonEntry = QString::fromStdString("C:\\GTR2 (Wine prefix " + proton.string() + ")");
  // With nothing chosen yet, the first installation is the one in use and the item for forgetting
  // a choice is greyed out.
  EXPECT_EQ(itemsOf(menu), (std::vector<Item>{{wineEntry, true, true},
                                              {protonEntry, false, true},
                                              {"-", false, true},
                                              {"&Choose game folder…", false, true},
                                              {"&Forget chosen installation", false, false}}));

  // A season name and a ticked car are entered first, so that the switch has something to clear: a
  // window started afresh shows neither.
  window->findChild<QLineEdit*>("seasonNameBox")->setText("Cup");
  setTick(*window, carNode(*window, {"GT", "M1", "T1", "a.car"}), true);
  clickItem(menu, protonEntry);

  EXPECT_EQ(window->statusBar()->currentMessage(), "Installation C:\\GTR2: 1 car file, 1 track.");
  EXPECT_TRUE(window->findChild<LogView*>("debugLogPane")->toPlainText().startsWith("installed in C:\\GTR2\n"));
  EXPECT_EQ(carNode(*window, {"GT", "M2", "T2", "p.car"}).data(Qt::CheckStateRole), Qt::Unchecked);
  // One model under GT means that the first installation's M1 was replaced by M2 and not kept
  // beside it, which would give 2.
  EXPECT_EQ(window->findChild<QTreeView*>("carTree")->model()->rowCount(carNode(*window, {"GT"})), 1);
  EXPECT_EQ(window->findChild<QLineEdit*>("seasonNameBox")->text(), "");
  EXPECT_EQ(shownEntries(*window->findChild<QListWidget*>("notAddedTracksList")), std::vector<std::string>{"Spa"});

  // Remembered: marked in the menu, and a window made now starts on it.
  QMenu& again = openInstallationMenu(*window);
  EXPECT_EQ(itemsOf(again)[1], (Item{protonEntry, true, true}));
  EXPECT_TRUE(itemsOf(again)[4].enabled) << "the choice can be forgotten";
  // Closed again, because the helper used further down clicks the title and expects that click to
  // open the menu.
  again.close();
  // The new window is given no installation, so it can know of the second one only from the stored
  // choice.
  MainWindow next(console, form::Scale{});
  EXPECT_EQ(next.statusBar()->currentMessage(), "Installation C:\\GTR2: 1 car file, 1 track.");

  // Without the choice, the window goes back to the installation it first started on.
  clickItem(openInstallationMenu(*window), "&Forget chosen installation");
  EXPECT_EQ(window->statusBar()->currentMessage(), "Installation C:\\Games\\GTR: 1 car file, 1 track.");
}

// The fixture's prefix records nothing: the notice and its button show.
using NoticeButton = WindowTest;

// Goes through the dialog twice: first with a folder that holds no game, which is refused with a
// warning, then with a real game folder, which is loaded and written to the choice file.
TEST_F(NoticeButton, OpensTheFolderDialogAndAGameFolderIsTakenAndRemembered) {
  ForgetsChoice reset;
  TempDir games;
  // One car file and no Locations folder, which is where the status line's "1 car file, 0 tracks"
  // comes from.
  writeBytes(games.path() / "GTR/GameData/Teams/GT/M1/T1/a.car", "Classes=\"GT\"\r\n");
  fs::create_directories(games.path() / "Elsewhere");
  QString answer = QString::fromStdString((games.path() / "Elsewhere").string());
  std::vector<std::pair<QFileDialog::FileMode, QString>> shown;
  // The callback receives the prepared dialog, notes how it was set up and returns the path a user
  // would pick. It captures answer by reference, so assigning answer later changes what the next
  // click yields.
  window->setFileDialog(std::make_unique<QtFileDialog>(*window, [&](QFileDialog& dialog) {
    shown.emplace_back(dialog.fileMode(), dialog.windowTitle());
    EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
    return answer;
  }));
  window->show();
  QPushButton& button = *window->findChild<QPushButton*>("chooseGameFolderButton");
  ASSERT_TRUE(button.isVisible());
  EXPECT_EQ(button.text(), "Choose game folder…");

  std::vector<Message> boxes;
  // The window owns the recorder, while the messages go to the test's own vector and can be read
  // after each click.
  struct Recorder final : form::MessageBoxes {
    explicit Recorder(std::vector<Message>& to) : to(to) {}
    void warning(const Message& m) override { to.push_back(m); }
    std::vector<Message>& to;
  };
  window->setMessageBoxes(std::make_unique<Recorder>(boxes));
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Choose Game Folder");
  // A refused folder leaves the notice's button in place, so the user can try again.
  EXPECT_TRUE(button.isVisible());

  answer = QString::fromStdString((games.path() / "GTR").string());
  QTest::mouseClick(&button, Qt::LeftButton);
  // Two equal entries: each click opened the dialog once, and the refusal did not change its mode
  // or title.
  EXPECT_EQ(shown,
            (std::vector<std::pair<QFileDialog::FileMode, QString>>{{QFileDialog::Directory, "Choose game folder"},
                                                                    {QFileDialog::Directory, "Choose game folder"}}));
  EXPECT_FALSE(button.isVisible());
  EXPECT_FALSE(window->findChild<QPlainTextEdit*>("installationNotice")->isVisible());
  EXPECT_EQ(window->statusBar()->currentMessage(), "Installation " + answer + ": 1 car file, 0 tracks.");
  // The choice is stored as two lines, the kind and then the path, each ended by a line feed.
  EXPECT_EQ(readBytes(utf8Path(platform::choiceFile().value())), "folder\n" + answer.toStdString() + "\n");
}

}  // namespace
}  // namespace quorvane::testing
