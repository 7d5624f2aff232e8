/*
 * Does the arithmetic for scaling the drawn form to a font and for moving or stretching controls
 * as their container is resized.
 */
#include "form/layout.h"

#include <algorithm>
#include <cmath>

namespace quorvane::form {

namespace {
constexpr double kDesignCellWidth = 6.0;
constexpr double kDesignCellHeight = 13.0;

int scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

// One axis: anchored at both ends it stretches, at the far end only it moves.
void fit(bool nearEdge, bool farEdge, int startExtent, int extentNow, int& pos, int& size) {
  // In a container grown from 1000 to 1200, a control at 900 of size 80 keeps its gap of 20: it
  // moves to 1100, or stretches to 280.
  const int farGap = startExtent - (pos + size);
  if (nearEdge && farEdge)
    size = std::max(0, extentNow - farGap - pos);
  else if (farEdge)
    pos = extentNow - farGap - size;
}
}  // namespace

Scale Scale::forCell(double cellWidth, double cellHeight) {
  // Written as negated comparisons so that a NaN measurement gives 1:1 as well.
  if (!(cellWidth > 0) || !(cellHeight > 0)) return {};
  return {cellWidth / kDesignCellWidth, cellHeight / kDesignCellHeight};
}

Rect Scale::rect(Rect r) const {
  const int left = scaled(r.x, x);
  const int top = scaled(r.y, y);
  // At factor 1.5, x 1 and width 1 give edges 2 and 3.
  return {left, top, scaled(r.x + r.width, x) - left, scaled(r.y + r.height, y) - top};
}

Size Scale::size(Size s) const { return {scaled(s.width, x), scaled(s.height, y)}; }

Rect anchoredPlace(Rect start, unsigned anchors, Size startContainer, Size container) {
  Rect r = start;
  fit(anchors & anchorLeft, anchors & anchorRight, startContainer.width, container.width, r.x, r.width);
  fit(anchors & anchorTop, anchors & anchorBottom, startContainer.height, container.height, r.y, r.height);
  return r;
}

}  // namespace quorvane::form
