// The Qt window's season menu: built from the layer's table, with its shortcuts, and each
// item reaching the layer.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "form/season_menu.h"
#include "quorvane_version.h"
#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

// Checks the menu bar's titles and the season menu's items, then triggers Undo and About and
// compares the messages they produce. Answers takes the place of the window's message boxes and
// adds each warning to a vector that belongs to the test, so no box waits for a click. It has to
// be installed before an item is triggered, and the vector has to outlive its use.
class Answers final : public form::MessageBoxes {
 public:
  explicit Answers(std::vector<Message>& shown) : shown_(shown) {}
  void warning(const Message& m) override { shown_.push_back(m); }

 private:
  std::vector<Message>& shown_;
};

TEST_F(WindowTest, TheSeasonMenuStandsAboveTheFormWithItsShortcuts) {
  const QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), "&Season");
  EXPECT_EQ(menus[1]->text(), "&Installation");
  EXPECT_EQ(menus[2]->text(), "&Help");
  std::vector<std::pair<QString, QString>> items;
  for (QAction* item : menus[0]->menu()->actions())
    items.emplace_back(item->text(), item->shortcut().toString());
  EXPECT_EQ(items, (std::vector<std::pair<QString, QString>>{{"&Open season...", "Ctrl+O"},
                                                             {"&Preview changes...", "Ctrl+R"},
                                                             {"Re&move season...", ""},
                                                             {"&Undo last change", "Ctrl+Z"}}));

  std::vector<Message> shown;
  window->setMessageBoxes(std::make_unique<Answers>(shown));
  TempDir state;
  // Points the state directory at an empty folder, so the undo does not depend on what the user
  // running the tests has stored.
  ScopedEnv emptyJournal("XDG_STATE_HOME", state.str());
  // Index 3 is the undo item in the list checked above. Triggering it runs its action without
  // opening the menu.
  menus[0]->menu()->actions()[3]->trigger();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (Message{"No installation of the simulator was found, so there is nothing to undo.",
                               "Undo Last Change"}));

  // Help > About: the version, the licence, and which installation is in use (none here).
  ASSERT_EQ(menus[2]->menu()->actions().size(), 1);
  EXPECT_EQ(menus[2]->menu()->actions()[0]->text(), "&About Quorvane");
  menus[2]->menu()->actions()[0]->trigger();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].caption, "About Quorvane");
  // The version macro is joined to the literals at compile time, so a new version number needs no
  // change here.
  EXPECT_TRUE(shown[1].text.starts_with("Quorvane " QUORVANE_VERSION "\n\n")) << shown[1].text;
  EXPECT_NE(shown[1].text.find("GNU General Public License, version 3 or later"), std::string::npos);
  EXPECT_TRUE(shown[1].text.ends_with("No installation of the simulator was found.")) << shown[1].text;
}

}  // namespace
}  // namespace quorvane::testing
