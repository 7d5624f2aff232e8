#pragma once
// The order Tab walks the form in, derived from the control table's places, so it follows
// what the user sees rather than the order the controls happen to be created in.
#include <vector>

#include "form/controls.h"

namespace quorvane::form {

// Every control that takes focus, in reading order: each container's controls in rows top
// to bottom, split where no control spans the gap between two rows; a row with no such gap
// in columns left to right; controls overlapping both ways by top, then left. A panel or
// group box is walked through at its own place.
std::vector<ControlId> tabOrder();

}  // namespace quorvane::form
