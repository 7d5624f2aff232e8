// What a screen reader reads of the Qt window, through Qt's accessibility interface: each
// input by its own label, not by its group's title or its value.
#include <QAccessible>
#include <QAccessibleInterface>

#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

using form::ControlId;

QString spoken(QWidget* w, QAccessible::Text what) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(what) : QString("(none)");
}

TEST_F(WindowTest, AScreenReaderTellsTheInputsApart) {
  const std::pair<ControlId, QString> names[] = {
      {ControlId::seasonNameBox, "Season name"},
      {ControlId::seasonCodeBox, "Season code"},
      {ControlId::iconPathBox, "Image file"},
      {ControlId::practice1DayBox, "Practice 1 day"},
      {ControlId::practice1HourBox, "Practice 1 start time, hour"},
      {ControlId::practice1MinuteBox, "Practice 1 start time, minute"},
      {ControlId::firstPlacePointsBox, "First place"},
      {ControlId::eighthPlacePointsBox, "Eighth place"},
      {ControlId::notAddedTracksList, "Tracks not added"},
      {ControlId::addedTracksList, "Added tracks"},
      {ControlId::removeTrackButton, "Remove track"},
  };
  for (const auto& [id, name] : names)
    EXPECT_EQ(spoken(window->widget(id), QAccessible::Name), name) << form::control(id).name;
  EXPECT_EQ(spoken(window->widget(ControlId::addTrackButton), QAccessible::Description), "Add track to the season");
}

}  // namespace
}  // namespace quorvane::testing
