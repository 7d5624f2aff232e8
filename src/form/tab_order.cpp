/*
 * Derives the Tab order by cutting the form into bands: walk tries rows, then columns, and calls
 * itself on each band until no gap is left. visit then adds a control to the order or, for a
 * container, walks what is inside it. Only controls with the same parent are ever compared by
 * place. The order vector is passed along by reference and grows in walking order.
 */
#include "form/tab_order.h"

#include <algorithm>
#include <utility>

namespace quorvane::form {

namespace {

bool isContainer(const Control& c) { return c.kind == Kind::panel || c.kind == Kind::groupBox; }

bool takesFocus(const Control& c) { return c.kind != Kind::label && !isContainer(c); }

// A container counts when something at any depth inside it takes focus. Labels and containers
// without such a control are left out before the split, so they cannot bridge a gap between two
// rows.
bool holdsFocus(const Control& c) {
  if (takesFocus(c)) return true;
  if (!isContainer(c)) return false;
  return std::ranges::any_of(controls(),
                             [&](const Control& inner) { return inner.parent == c.id && holdsFocus(inner); });
}

// One side of a place: where it begins and ends across or down.
struct Span {
  int (*begin)(const Control*);
  int (*end)(const Control*);
};
constexpr Span kDown{[](const Control* c) { return c->place.y; },
                     [](const Control* c) { return c->place.y + c->place.height; }};
constexpr Span kAcross{[](const Control* c) { return c->place.x; },
                       [](const Control* c) { return c->place.x + c->place.width; }};

// `items` split into runs along `span` where nothing reaches across the gap between them.
std::vector<std::vector<const Control*>> bands(std::vector<const Control*> items, Span span) {
  std::ranges::stable_sort(items, {}, span.begin);
  std::vector<std::vector<const Control*>> out;
  // The furthest end seen so far, not the last item's end, since a tall early item may outlast
  // later ones. Spans 0-20, 10-30 and 30-50 give two bands: the second begins before 20, the third
  // at 30, and touching edges count as a gap.
  int reach = 0;
  for (const Control* c : items) {
    if (out.empty() || span.begin(c) >= reach) out.emplace_back();
    out.back().push_back(c);
    reach = std::max(reach, span.end(c));
  }
  return out;
}

void walk(std::vector<const Control*> items, std::vector<ControlId>& order);

void visit(const Control& c, std::vector<ControlId>& order) {
  if (!isContainer(c)) {
    order.push_back(c.id);
    return;
  }
  std::vector<const Control*> inside;
  for (const Control& inner : controls())
    if (inner.parent == c.id && holdsFocus(inner)) inside.push_back(&inner);
  walk(std::move(inside), order);
}

void walk(std::vector<const Control*> items, std::vector<ControlId>& order) {
  for (Span span : {kDown, kAcross}) {
    if (items.size() < 2) break;
    auto runs = bands(items, span);
    if (runs.size() < 2) continue;
    // Each run is smaller than items, because there are at least two, so the recursion ends.
    for (auto& run : runs) walk(std::move(run), order);
    return;
  }
  // Reached with a single item or with controls that overlap both ways.
  std::ranges::stable_sort(items, [](const Control* a, const Control* b) {
    return std::pair(a->place.y, a->place.x) < std::pair(b->place.y, b->place.x);
  });
  for (const Control* c : items) visit(*c, order);
}
}  // namespace

std::vector<ControlId> tabOrder() {
  std::vector<const Control*> top;
  for (const Control& c : controls())
    if (c.parent == ControlId::formArea && holdsFocus(c)) top.push_back(&c);
  std::vector<ControlId> order;
  walk(std::move(top), order);
  return order;
}

}  // namespace quorvane::form
