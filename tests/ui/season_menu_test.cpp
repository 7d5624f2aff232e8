// The Qt window's season menu: built from the layer's table, with its shortcuts, and each
// item reaching the layer.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "form/season_menu.h"
#include "ui/window_fixture.h"

namespace quorvane::testing {
namespace {

// Stands in for the window's message boxes: a warning is recorded instead of shown, so no dialog
// waits for a click. The list belongs to the test, since the window takes ownership of this
// object.
class Answers final : public form::MessageBoxes {
 public:
  explicit Answers(std::vector<Message>& shown) : shown_(shown) {}
  void warning(const Message& m) override { shown_.push_back(m); }

 private:
  std::vector<Message>& shown_;
};

TEST_F(WindowTest, TheSeasonMenuStandsAboveTheFormWithItsShortcuts) {
  const QList<QAction*> menus = window->menuBar()->actions();
  // Asserted because the next lines read menus[0].
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text(), "&Season");
  std::vector<std::pair<QString, QString>> items;
  for (QAction* item : menus[0]->menu()->actions())
    items.emplace_back(item->text(), item->shortcut().toString());
  // An item without a shortcut gives an empty text, as "Re&move season..." does.
  EXPECT_EQ(items, (std::vector<std::pair<QString, QString>>{{"&Open season...", "Ctrl+O"},
                                                             {"&Preview changes...", "Ctrl+R"},
                                                             {"Re&move season...", ""},
                                                             {"&Undo last change", "Ctrl+Z"}}));

  std::vector<Message> shown;
  window->setMessageBoxes(std::make_unique<Answers>(shown));
  TempDir state;
  // An empty state folder keeps earlier undo records out of the answer.
  ScopedEnv emptyJournal("XDG_STATE_HOME", state.str());
  // Index 3 is the undo item, by the order checked above.
  menus[0]->menu()->actions()[3]->trigger();
  // Stops the test here if nothing was shown, as shown[0] would then not exist.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (Message{"No installation of the simulator was found, so there is nothing to undo.",
                               "Undo Last Change"}));
}

}  // namespace
}  // namespace quorvane::testing
