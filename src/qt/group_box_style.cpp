/*
 * Places and draws group boxes without a check box, and hands other controls to the base style.
 * Both overrides ask plainGroupBox first, then share titleRect and frameRect, so the gap cut in
 * the frame and the title drawn in it agree. The contents lie inside the frame's line, not below
 * the title.
 */
#include "qt/group_box_style.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGroupBox>

namespace quorvane::qt {

namespace {
constexpr int kFrameWidth = 2;  // an etched line: a dark one and a light one inside it
constexpr int kTitleGap = 2;    // cleared of the line on either side of the title

// Null means that the base style does the work. The cast also gives null for an option of another
// type.
const QStyleOptionGroupBox* plainGroupBox(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
  if (control != QStyle::CC_GroupBox) return nullptr;
  const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  return group && !(group->subControls & QStyle::SC_GroupBoxCheckBox) ? group : nullptr;
}

// With an average character 6 wide and a text 40 wide, the title is 44 wide. In a box 200 wide
// from 0 it starts at 6, centred at 78, right-aligned at 150.
QRect titleRect(const QStyleOptionGroupBox& group) {
  if (group.text.isEmpty()) return {};
  const QRect& r = group.rect;
  const int indent = group.fontMetrics.averageCharWidth();
  const int width = group.fontMetrics.horizontalAdvance(group.text) + 2 * kTitleGap;
  int left = r.left() + indent;
  if (group.textAlignment & Qt::AlignHCenter) left = r.left() + (r.width() - width) / 2;
  // QRect's right() is the last pixel inside, hence the 1 added.
  if (group.textAlignment & Qt::AlignRight) left = r.right() + 1 - indent - width;
  return {left, r.top(), width, group.fontMetrics.height()};
}

// A title 16 high lowers the frame's top by 8, to the title's middle; without a title the frame
// fills the box.
QRect frameRect(const QStyleOptionGroupBox& group) {
  return group.rect.adjusted(0, group.text.isEmpty() ? 0 : group.fontMetrics.height() / 2, 0, 0);
}
}  // namespace

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                    const QWidget* widget) const {
  const QStyleOptionGroupBox* group = plainGroupBox(control, option);
  if (!group) return QProxyStyle::subControlRect(control, option, part, widget);
  switch (part) {
    case SC_GroupBoxFrame:
      return frameRect(*group);
    case SC_GroupBoxContents:
      return frameRect(*group).adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    case SC_GroupBoxLabel:
      return titleRect(*group);
    default:
      return {};
  }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
  const QStyleOptionGroupBox* group = plainGroupBox(control, option);
  if (!group) return QProxyStyle::drawComplexControl(control, option, painter, widget);
  const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
  if (group->subControls & SC_GroupBoxFrame) {
    painter->save();
    // The clip must be undone before the title is drawn, because it shuts out just that area.
    painter->setClipRegion(QRegion(group->rect).subtracted(title));  // the line stops either side of the title
    // Line width 1 and no middle line give the two pixels that kFrameWidth counts.
    qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), group->palette, true, 1, 0);
    painter->restore();
  }
  if ((group->subControls & SC_GroupBoxLabel) && !title.isEmpty()) {
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
    painter->save();
    if (group->textColor.isValid()) painter->setPen(group->textColor);
    // NoRole keeps the pen set above; with WindowText the palette's colour would replace it.
    proxy()->drawItemText(painter, title, flags, group->palette, group->state & State_Enabled, group->text,
                          group->textColor.isValid() ? QPalette::NoRole : QPalette::WindowText);
    painter->restore();
  }
}

// The application owns the style and deletes it. The QPointer then turns null, so a later call
// makes a new one instead of returning a dead pointer.
QStyle* groupBoxStyle() {
  static QPointer<GroupBoxStyle> style;
  if (!style) {
    style = new GroupBoxStyle;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace quorvane::qt
