#pragma once
// The order Tab visits the controls in, as the user sees them. It cannot be the order the
// controls stack in: the "Debug info" group lies in front of the settings panel, which it
// overlaps, yet it stands below the settings.
#include <vector>

#include "form/controls.h"

namespace quorvane::win32 {

// Every control that takes the focus from Tab, from the table's places: container by
// container, the rows top to bottom where a gap runs right across the container, else the
// columns left to right where a gap runs down it; within a container that cannot be cut,
// table order.
std::vector<form::ControlId> tabOrder();

}  // namespace quorvane::win32
