#pragma once
// The window is laid out in pixels for a font whose average character cell is 6 x 13;
// with another default font every position and size grows or shrinks in proportion.
#include <QFont>
#include <QRect>
#include <QSize>

namespace quorvane {

struct LayoutScale {
  double x = 1.0;
  double y = 1.0;

  // The factors for `font`: its average character width (over the 52 letters) against 6
  // and its line height against 13.
  static LayoutScale forFont(const QFont& font);

  // Edges are scaled, not sizes, so controls that touch at 1:1 still touch when scaled.
  QRect rect(int left, int top, int width, int height) const;
  QPoint point(int left, int top) const;
  QSize size(int width, int height) const;
};

}  // namespace quorvane
