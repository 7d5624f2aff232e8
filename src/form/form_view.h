#pragma once
// What the layer asks of a window's controls. A window implements this over its widgets,
// found by ControlId from the control table; the layer never sees a widget.
#include <span>
#include <string>
#include <string_view>

#include "form/car_tree.h"
#include "form/controls.h"
#include "form/shown_tree.h"
#include "form/track_lists.h"

namespace quorvane::form {

class FormView : public TrackListsView {
 public:
  // The text of a text box, or the current text of a day box (typed or chosen), UTF-8.
  virtual std::string text(ControlId box) = 0;
  // Text box: replaces its text. Day box: shows `utf8` as its text, with the item
  // dayIndex(utf8) selected where there is one (controls.h). Notice:
  // shows `utf8`, or hides the notice when it is empty.
  virtual void setText(ControlId box, std::string_view utf8) = 0;
  // A number box's value, a pending typed entry taken first (through numberEntry), so a
  // value read never ignores what the box shows.
  virtual int number(ControlId box) = 0;
  virtual void setNumber(ControlId box, int value) = 0;
  // The tree has been filled, or emptied when the window starts up again: show its nodes
  // below the class nodes in place of those shown (the four initial nodes are the
  // window's from the start).
  virtual void showCarTree(const CarTree& tree) = 0;
  // The tree's ticks were set by the layer (an opened season): show them all.
  virtual void showCarTicks(const CarTree& tree) = 0;
  // Shows or hides a control that is not always there (the notice's button).
  virtual void setShown(ControlId control, bool shown) = 0;
  // The status line at the bottom of the window: the outcome of the last action.
  virtual void setStatus(std::string_view utf8) { (void)utf8; }
  // Beside it, how many car files are ticked (tickedCountStatus).
  virtual void setTickedCount(std::string_view utf8) = 0;
  // What is shown of the tree changed (finding, "Show only ticked"): show `shown`'s nodes
  // in place of the tree's, with the branches of `open` open (parents first) and every
  // other branch closed.
  virtual void showFound(const ShownTree& shown, std::span<const NodeId> open) = 0;
  // The layer ticked or unticked these car nodes (a whole branch): show their ticks.
  virtual void showTicks(std::span<const NodeId> cars) = 0;
};

}  // namespace quorvane::form
