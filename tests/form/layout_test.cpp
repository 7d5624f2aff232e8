// Scaling the form for another font, and anchoring when the window is resized.
#include "form/layout.h"

#include <gtest/gtest.h>

#include "form/controls.h"

namespace quorvane::form {
namespace {

TEST(Scale, ScalesEdgesSoThatTouchingControlsStillTouch) {
  const Scale s = Scale::forCell(7.0, 16.0);
  EXPECT_DOUBLE_EQ(s.x, 7.0 / 6.0);
  EXPECT_DOUBLE_EQ(s.y, 16.0 / 13.0);
  // The hour box and the minute box one pixel to its right, 46 wide from 128 and 175.
  const Rect hour = s.rect({128, 34, 46, 20});
  const Rect minute = s.rect({175, 34, 46, 20});
  EXPECT_EQ(minute.x - (hour.x + hour.width), s.rect({174, 0, 1, 1}).width);
  EXPECT_EQ(s.rect({0, 0, 6, 13}), (Rect{0, 0, 7, 16}));
  EXPECT_EQ(s.size({1000, 497}), (Size{1167, 612}));
  for (auto [w, h] : {std::pair{0.0, 13.0}, {6.0, -1.0}}) {
    const Scale flat = Scale::forCell(w, h);
    EXPECT_EQ(flat.x, 1.0);
    EXPECT_EQ(flat.y, 1.0);
  }
}

TEST(Anchoring, AWiderAndTallerWindowMovesAndStretchesWhatIsAnchored) {
  const Size start = kClientSize;
  const Size now{1200, 700};
  struct Case {
    const char* name;
    Rect placed;
  };
  // The panels sit in the form area, so they follow it directly.
  const Case cases[] = {
      {"selectionPanel", {12, 92, 474, 606}},    // taller with the bottom edge
      {"settingsPanel", {492, 14, 696, 629}},    // wider with the right edge
      {"debugInfoGroup", {492, 502, 683, 133}},  // wider, stays where it is
      {"generateButton", {378, 17, 87, 46}},     // top left: unchanged
  };
  for (const Case& c : cases) {
    const Control& ctl = *findControl(c.name);
    EXPECT_EQ(anchoredPlace(ctl.place, ctl.anchors, start, now), c.placed) << c.name;
  }
  // Anchored to the bottom only, the track list group moves down with it.
  const Control& tracks = *findControl("trackListGroup");
  EXPECT_EQ(anchoredPlace(tracks.place, tracks.anchors, {474, 403}, {474, 606}), (Rect{3, 414, 463, 184}));
}

}  // namespace
}  // namespace quorvane::form
