#pragma once
// The layout scale of the Qt window: the default font's average character cell against
// the 6 x 13 cell the form was drawn for; and the layer's plain rectangles as Qt's.
#include <QFont>
#include <QRect>
#include <QSize>

#include "form/layout.h"

namespace quorvane::qt {

// The factors for `font`: its average character width (over the 52 letters) against 6
// and its line height against 13.
form::Scale scaleForFont(const QFont& font);

inline QRect toQRect(form::Rect r) { return {r.x, r.y, r.width, r.height}; }
inline QSize toQSize(form::Size s) { return {s.width, s.height}; }

}  // namespace quorvane::qt
