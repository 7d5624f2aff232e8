#pragma once
// Group boxes drawn the way the form was laid out for: the frame's top line runs through
// the middle of the title, which is drawn on the line, so the controls placed just below
// the title (at their table places, in the group's own coordinates) lie inside the frame.
// Everything else, and a checkable group box, is drawn by the base style.
#include <QProxyStyle>

namespace quorvane::qt {

class GroupBoxStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

// The one GroupBoxStyle of the program, for QWidget::setStyle on each group box; it lives
// as long as the application, so it outlives every window.
QStyle* groupBoxStyle();

}  // namespace quorvane::qt
