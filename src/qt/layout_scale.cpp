/*
 * Measures a font's average cell, the letters' mean width unrounded and the height rounded up, and
 * turns it into a scale.
 */
#include "qt/layout_scale.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace quorvane::qt {

form::Scale scaleForFont(const QFont& font) {
  static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const QFontMetricsF metrics(font);
  return form::Scale::forCell(metrics.horizontalAdvance(letters) / letters.size(), std::ceil(metrics.height()));
}

}  // namespace quorvane::qt
