// The four track buttons of the window: what each does with each selection.
#include <QPushButton>

#include "form/start_up_steps.h"
#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

using Names = std::vector<std::string>;

// Each test starts with A, B and C added, in that order, and D left over. The log text at that
// point is kept, so a test can ask what its own clicks wrote.
class TrackButtons : public WindowTest {
 protected:
  // Row 0 is added three times. Each click takes the top entry away, so A, B and C go over in turn
  // and D remains.
  void SetUp() override {
    form::StartUpSteps(window->form()).fillTracks({"A", "B", "C", "D"});
    for (int i = 0; i < 3; ++i) {
      window->findChild<QListWidget*>("notAddedTracksList")->setCurrentRow(0);
      window->findChild<QPushButton*>("addTrackButton")->click();
    }
    // Read last, so that lines logged by the filling and the three adds are not counted against a
    // test.
    logBefore = window->form().debugLog().text();
  }
  Names added() const { return shownEntries(*window->findChild<QListWidget*>("addedTracksList")); }
  Names nonadded() const { return shownEntries(*window->findChild<QListWidget*>("notAddedTracksList")); }
  // Cuts off the first logBefore.size() characters, which relies on the log only growing: substr
  // throws if the text has become shorter than that.
  std::string logSinceSetUp() { return window->form().debugLog().text().substr(logBefore.size()); }
  void select(int row) { window->findChild<QListWidget*>("addedTracksList")->setCurrentRow(row); }

  std::string logBefore;
};

TEST_F(TrackButtons, AddMovesTheSelectedTrackAndNothingWithoutASelection) {
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(nonadded(), Names{"D"});
  // clearSelection leaves the list's current row as it was, so this shows that the button goes by
  // the selection and not by the current row.
  window->findChild<QListWidget*>("notAddedTracksList")->clearSelection();
  window->findChild<QPushButton*>("addTrackButton")->click();
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(logSinceSetUp(), "");
}

TEST_F(TrackButtons, UpAndDownActOnlyWithANeighbourAndOnlyOncePerSelection) {
  select(0);
  window->findChild<QPushButton*>("moveTrackUpButton")->click();  // Up on the first
  select(2);
  window->findChild<QPushButton*>("moveTrackDownButton")->click();  // Down on the last
  window->findChild<QListWidget*>("addedTracksList")->clearSelection();
  window->findChild<QPushButton*>("moveTrackUpButton")->click();
  window->findChild<QPushButton*>("moveTrackDownButton")->click();
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(logSinceSetUp(), "");

  select(1);
  window->findChild<QPushButton*>("moveTrackDownButton")->click();
  EXPECT_EQ(added(), (Names{"A", "C", "B"}));
  // Whatever the one real move logged is the baseline here; the two presses below must add nothing
  // to it.
  const std::string once = logSinceSetUp();
  window->findChild<QPushButton*>("moveTrackDownButton")->click();  // the reorder cleared the selection
  window->findChild<QPushButton*>("moveTrackUpButton")->click();
  EXPECT_EQ(added(), (Names{"A", "C", "B"}));
  EXPECT_EQ(logSinceSetUp(), once);
}

// A track taken out goes to the end of the other list, not back to its old place: D, then B, C and
// A in the order of removal.
TEST_F(TrackButtons, BackTakesAnySelectedAddedTrackOutOfTheSeason) {
  select(1);  // a middle one
  window->findChild<QPushButton*>("removeTrackButton")->click();
  EXPECT_EQ(added(), (Names{"A", "C"}));
  EXPECT_EQ(nonadded(), (Names{"D", "B"}));
  EXPECT_EQ(window->findChild<QListWidget*>("addedTracksList")->selectedItems().size(), 0);
  window->findChild<QPushButton*>("removeTrackButton")->click();  // nothing selected now
  EXPECT_EQ(added(), (Names{"A", "C"}));
  select(1);  // the last
  window->findChild<QPushButton*>("removeTrackButton")->click();
  select(0);  // the first
  window->findChild<QPushButton*>("removeTrackButton")->click();
  EXPECT_EQ(added(), Names{});
  EXPECT_EQ(nonadded(), (Names{"D", "B", "C", "A"}));
  EXPECT_EQ(logSinceSetUp(), "");
}

// The buttons and both group boxes share the parent trackListGroup, so their x values can be
// compared directly. At 1:1 the row runs: left group to 152, "<-" from 159, "->" from 215 to 249,
// right group from 256.
TEST_F(TrackButtons, BackStandsLeftOfAddBetweenTheLists) {
  EXPECT_LT(window->findChild<QPushButton*>("removeTrackButton")->x(),
            window->findChild<QPushButton*>("addTrackButton")->x());
  EXPECT_GT(window->findChild<QPushButton*>("removeTrackButton")->x(),
            window->widget(form::ControlId::notAddedTracksGroup)->geometry().right());
  EXPECT_LT(window->findChild<QPushButton*>("addTrackButton")->geometry().right(),
            window->widget(form::ControlId::addedTracksGroup)->x());
}

}  // namespace
}  // namespace quorvane::testing
