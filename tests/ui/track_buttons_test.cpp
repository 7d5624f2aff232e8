// The four track buttons of the window: what each does with each selection.
#include <QPushButton>

#include "selection/track_lists.h"
#include "ui/form_fixture.h"

namespace quorvane::testing {
namespace {

using Names = std::vector<std::string>;

// Clicks the four track buttons and compares both lists with the names expected. SetUp offers A to
// D and adds three of them through the button itself, so each test starts with A, B and C added
// and D left over. It then keeps the log's text, so that logSinceSetUp returns only what the
// test's own clicks wrote.
class TrackButtons : public FormTest {
 protected:
  void SetUp() override {
    selection::addTracks2(*form->nonaddedTracks, {"A", "B", "C", "D"}, form->debugLog());
    for (int i = 0; i < 3; ++i) {
      // An added track leaves this list, so row 0 is A, then B, then C.
      form->nonaddedTracks->setCurrentRow(0);
      form->button5->click();
    }
    logBefore = form->debugLog().text();
  }
  Names added() const { return selection::entries(*form->addedTracks); }
  Names nonadded() const { return selection::entries(*form->nonaddedTracks); }
  std::string logSinceSetUp() { return form->debugLog().text().substr(logBefore.size()); }
  void select(int row) { form->addedTracks->setCurrentRow(row); }

  std::string logBefore;
};

TEST_F(TrackButtons, AddMovesTheSelectedTrackAndNothingWithoutASelection) {
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(nonadded(), Names{"D"});
  form->nonaddedTracks->clearSelection();
  form->button5->click();
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(logSinceSetUp(), "");
}

TEST_F(TrackButtons, UpAndDownActOnlyWithANeighbourAndOnlyOncePerSelection) {
  select(0);
  form->button2->click();  // Up on the first
  select(2);
  form->button3->click();  // Down on the last
  form->addedTracks->clearSelection();
  form->button2->click();
  form->button3->click();
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(logSinceSetUp(), "");

  select(1);
  form->button3->click();
  EXPECT_EQ(added(), (Names{"A", "C", "B"}));
  // A real move may write to the log, so its text is kept here; the two clicks without a selection
  // must add nothing to it.
  const std::string once = logSinceSetUp();
  form->button3->click();  // the reorder cleared the selection
  form->button2->click();
  EXPECT_EQ(added(), (Names{"A", "C", "B"}));
  EXPECT_EQ(logSinceSetUp(), once);
}

TEST_F(TrackButtons, BackTakesAnySelectedAddedTrackOutOfTheSeason) {
  select(1);  // a middle one
  form->button4->click();
  EXPECT_EQ(added(), (Names{"A", "C"}));
  EXPECT_EQ(nonadded(), (Names{"D", "B"}));
  EXPECT_EQ(form->addedTracks->selectedItems().size(), 0);
  form->button4->click();  // nothing selected now
  EXPECT_EQ(added(), (Names{"A", "C"}));
  // Only A and C are left, so row 1 is C.
  select(1);  // the last
  form->button4->click();
  select(0);  // the first
  form->button4->click();
  EXPECT_EQ(added(), Names{});
  // Tracks come back at the end of the list in the order they were removed, not at their old
  // places.
  EXPECT_EQ(nonadded(), (Names{"D", "B", "C", "A"}));
  EXPECT_EQ(logSinceSetUp(), "");
}

TEST_F(TrackButtons, BackStandsLeftOfAddBetweenTheLists) {
  EXPECT_LT(form->button4->x(), form->button5->x());
  EXPECT_GT(form->button4->x(), form->groupBox2->geometry().right());
  EXPECT_LT(form->button5->geometry().right(), form->groupBox3->x());
}

}  // namespace
}  // namespace quorvane::testing
