#pragma once
// What a screen reader says for each control: the name of what it holds or does, and for
// the buttons whose caption is a sign ("<-"), what they do. Both windows give their
// controls these, so a user who cannot see the form hears the same in both.
#include <string>

#include "form/controls.h"

namespace quorvane::form {

struct AccessibleText {
  std::string name;         // empty: the control is only a container
  std::string description;  // empty: the name says it all
  bool operator==(const AccessibleText&) const = default;
};

// A box is named by the label on its row to its left (a start time's two boxes by the one
// label, as hour and minute), a list, the tree and the log pane by their group's title,
// labels, groups and buttons by their text.
AccessibleText accessibleText(const Control& control);

}  // namespace quorvane::form
