/*
 * Converts design coordinates to pixels by multiplying them with two factors measured from a font,
 * then rounding to the nearest integer.
 */
#include "app/layout_scale.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace quorvane {

namespace {
constexpr double kDesignCellWidth = 6.0;
constexpr double kDesignCellHeight = 13.0;

int scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }
}  // namespace

LayoutScale LayoutScale::forFont(const QFont& font) {
  static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const QFontMetricsF metrics(font);
  const double cellWidth = metrics.horizontalAdvance(letters) / letters.size();
  const double cellHeight = std::ceil(metrics.height());
  // Unusable metrics fall back to 1:1 rather than a layout of zero size.
  if (cellWidth <= 0 || cellHeight <= 0) return {};
  return {cellWidth / kDesignCellWidth, cellHeight / kDesignCellHeight};
}

QRect LayoutScale::rect(int left, int top, int width, int height) const {
  const int l = scaled(left, x);
  const int t = scaled(top, y);
  // At x = 1.25, left 10 and width 10 give edges 13 and 25, so width 12. Scaling the width alone
  // gives 13, overlapping a neighbour that starts at 20.
  return {l, t, scaled(left + width, x) - l, scaled(top + height, y) - t};
}

QPoint LayoutScale::point(int left, int top) const { return {scaled(left, x), scaled(top, y)}; }

QSize LayoutScale::size(int width, int height) const { return {scaled(width, x), scaled(height, y)}; }

}  // namespace quorvane
