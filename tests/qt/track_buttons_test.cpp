// The four track buttons of the window: what each does with each selection.
#include <QPushButton>

#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

using Names = std::vector<std::string>;

class TrackButtons : public WindowTest {
 protected:
  void SetUp() override {
    window->form().fillTracks({"A", "B", "C", "D"});
    for (int i = 0; i < 3; ++i) {
      window->notAddedTracksList->setCurrentRow(0);
      window->addTrackButton->click();
    }
    logBefore = window->form().debugLog().text();
  }
  Names added() const { return shownEntries(*window->addedTracksList); }
  Names nonadded() const { return shownEntries(*window->notAddedTracksList); }
  std::string logSinceSetUp() { return window->form().debugLog().text().substr(logBefore.size()); }
  void select(int row) { window->addedTracksList->setCurrentRow(row); }

  std::string logBefore;
};

TEST_F(TrackButtons, AddMovesTheSelectedTrackAndNothingWithoutASelection) {
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(nonadded(), Names{"D"});
  window->notAddedTracksList->clearSelection();
  window->addTrackButton->click();
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(logSinceSetUp(), "");
}

TEST_F(TrackButtons, UpAndDownActOnlyWithANeighbourAndOnlyOncePerSelection) {
  select(0);
  window->moveTrackUpButton->click();  // Up on the first
  select(2);
  window->moveTrackDownButton->click();  // Down on the last
  window->addedTracksList->clearSelection();
  window->moveTrackUpButton->click();
  window->moveTrackDownButton->click();
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(logSinceSetUp(), "");

  select(1);
  window->moveTrackDownButton->click();
  EXPECT_EQ(added(), (Names{"A", "C", "B"}));
  const std::string once = logSinceSetUp();
  window->moveTrackDownButton->click();  // the reorder cleared the selection
  window->moveTrackUpButton->click();
  EXPECT_EQ(added(), (Names{"A", "C", "B"}));
  EXPECT_EQ(logSinceSetUp(), once);
}

TEST_F(TrackButtons, BackTakesAnySelectedAddedTrackOutOfTheSeason) {
  select(1);  // a middle one
  window->removeTrackButton->click();
  EXPECT_EQ(added(), (Names{"A", "C"}));
  EXPECT_EQ(nonadded(), (Names{"D", "B"}));
  EXPECT_EQ(window->addedTracksList->selectedItems().size(), 0);
  window->removeTrackButton->click();  // nothing selected now
  EXPECT_EQ(added(), (Names{"A", "C"}));
  select(1);  // the last
  window->removeTrackButton->click();
  select(0);  // the first
  window->removeTrackButton->click();
  EXPECT_EQ(added(), Names{});
  EXPECT_EQ(nonadded(), (Names{"D", "B", "C", "A"}));
  EXPECT_EQ(logSinceSetUp(), "");
}

TEST_F(TrackButtons, BackStandsLeftOfAddBetweenTheLists) {
  EXPECT_LT(window->removeTrackButton->x(), window->addTrackButton->x());
  EXPECT_GT(window->removeTrackButton->x(), window->widget(form::ControlId::notAddedTracksGroup)->geometry().right());
  EXPECT_LT(window->addTrackButton->geometry().right(), window->widget(form::ControlId::addedTracksGroup)->x());
}

}  // namespace
}  // namespace quorvane::testing
