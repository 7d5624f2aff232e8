// What a screen reader hears for the controls: each input by its label, never by its
// group's title or its value, and the sign buttons by what they do.
#include "form/accessibility.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvane::form {
namespace {

using enum ControlId;

// The table holds a name and a description for each control. Only the two track buttons expect a
// description; for the others it must be empty, so stray text there fails as well as a wrong name.
TEST(AccessibleText, NamesEachInputByItsOwnLabel) {
  const std::pair<ControlId, AccessibleText> expected[] = {
      {seasonNameBox, {"Season name", ""}},
      {seasonCodeBox, {"Season code", ""}},
      {iconPathBox, {"Image file", ""}},
      {generateButton, {"Generate GDB", ""}},
      {carTree, {"Car list", ""}},
      {notAddedTracksList, {"Tracks not added", ""}},
      {addedTracksList, {"Added tracks", ""}},
      {removeTrackButton, {"Remove track", "Remove track from the season"}},
      {addTrackButton, {"Add track", "Add track to the season"}},
      {practice1DayBox, {"Practice 1 day", ""}},
      {practice1HourBox, {"Practice 1 start time, hour", ""}},
      {practice1MinuteBox, {"Practice 1 start time, minute", ""}},
      {practice1DurationBox, {"Practice 1 duration", ""}},
      {qualify2LapsBox, {"Qualify 2 laps", ""}},
      {raceTimescaledBox, {"Race timescaled", ""}},
      {firstPlacePointsBox, {"First place", ""}},
      {eighthPlacePointsBox, {"Eighth place", ""}},
      {racePitSpeedBox, {"Maximum pit speed race", ""}},
      {practicePitSpeedBox, {"Maximum pit speed practice", ""}},
      {debugLogPane, {"Debug info", ""}},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(accessibleText(control(id)), text) << control(id).name;
}

TEST(AccessibleText, EveryInputHasANameOfItsOwn) {
  // Gathers the names met so far, across the whole loop, so that a repeat shows up whichever
  // groups the two controls are in.
  std::set<std::string> names;
  for (const Control& c : controls()) {
    // These kinds take no input, so they may lack a name or share one.
    if (c.kind == Kind::label || c.kind == Kind::groupBox || c.kind == Kind::panel) continue;
    const std::string name = accessibleText(c).name;
    EXPECT_FALSE(name.empty()) << c.name;
    // insert gives false in second when the name is already there, so the later of two controls is
    // reported. "Practice 1 start time, hour" and "Practice 1 start time, minute" pass only
    // through their endings.
    EXPECT_TRUE(names.insert(name).second) << c.name << " is named like another control: " << name;
  }
}

}  // namespace
}  // namespace quorvane::form
