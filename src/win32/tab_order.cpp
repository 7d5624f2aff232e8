/*
 * Orders the focusable controls by cutting the layout apart. tabOrder collects the form area's
 * children with stopsIn, and order splits them with cut, first into rows and, failing that, into
 * columns, recursing into each part. Containers that come up on the way are opened in turn, so one
 * output vector fills in visiting order.
 */
#include "win32/tab_order.h"

#include <algorithm>

namespace quorvane::win32 {

namespace {
using form::ControlId;
using form::Kind;

bool isContainer(Kind kind) { return kind == Kind::panel || kind == Kind::groupBox; }
bool takesFocus(Kind kind) { return !isContainer(kind) && kind != Kind::label && kind != Kind::notice; }

// A container's children that take the focus or hold one that does.
std::vector<const form::Control*> stopsIn(ControlId container);

bool holdsStop(const form::Control& row) {
  return takesFocus(row.kind) || (isContainer(row.kind) && !stopsIn(row.id).empty());
}

// Recurses with holdsStop, so a panel that holds nothing but labels is left out, and the parent
// links must form no cycle.
std::vector<const form::Control*> stopsIn(ControlId container) {
  std::vector<const form::Control*> found;
  for (const form::Control& row : form::controls())
    if (row.parent == container && holdsStop(row)) found.push_back(&row);
  return found;
}

int start(const form::Rect& r, bool across) { return across ? r.y : r.x; }
int end(const form::Rect& r, bool across) { return across ? r.y + r.height : r.x + r.width; }

// The rows (`across`) or columns the controls fall into, in order; one part when no gap
// runs through them.
std::vector<std::vector<const form::Control*>> cut(std::vector<const form::Control*> rows, bool across) {
  std::stable_sort(rows.begin(), rows.end(), [&](const form::Control* a, const form::Control* b) {
    return start(a->place, across) < start(b->place, across);
  });
  std::vector<std::vector<const form::Control*>> parts;
  int reach = 0;
  for (const form::Control* row : rows) {
    // Touching edges count as a gap: spans 0-20, 10-30 and 30-40 give two parts, as 10 is below
    // the reach of 20 but 30 equals the reach of 30.
    if (parts.empty() || start(row->place, across) >= reach) parts.emplace_back();
    parts.back().push_back(row);
    reach = std::max(reach, end(row->place, across));
  }
  return parts;
}

void order(std::vector<const form::Control*> rows, std::vector<ControlId>& out) {
  if (rows.size() > 1) {
    for (bool across : {true, false}) {
      // cut takes a copy, so a failed cut into rows leaves `rows` whole for the columns.
      auto parts = cut(rows, across);
      if (parts.size() < 2) continue;
      for (auto& part : parts) order(std::move(part), out);
      return;
    }
    // Overlapping: table order, which cut's stable sort has disturbed.
    std::sort(rows.begin(), rows.end(), [](const form::Control* a, const form::Control* b) { return a->id < b->id; });
  }
  for (const form::Control* row : rows) {
    if (isContainer(row->kind))
      order(stopsIn(row->id), out);
    else
      out.push_back(row->id);
  }
}
}  // namespace

std::vector<ControlId> tabOrder() {
  std::vector<ControlId> out;
  order(stopsIn(ControlId::formArea), out);
  return out;
}

}  // namespace quorvane::win32
