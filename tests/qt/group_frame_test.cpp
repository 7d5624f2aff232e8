// Every group box drawn around what it holds: the frame's top line runs through the title,
// and each control at its table place lies inside the frame, below that line and clear of
// the title, at any font and scale.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

#include "form/controls.h"
#include "qt/layout_scale.h"
#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

// The option a group box paints itself with.
QStyleOptionGroupBox optionOf(const QGroupBox& group) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.midLineWidth = 0;
  option.textAlignment = group.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame;
  if (!group.title().isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
  return option;
}

QRect partOf(const QGroupBox& group, QStyle::SubControl part) {
  const QStyleOptionGroupBox option = optionOf(group);
  return group.style()->subControlRect(QStyle::CC_GroupBox, &option, part, &group);
}

// The first row, from the top, that the group's own paint (without its controls) marks
// in column x.
int firstPaintedRow(QGroupBox& group, int x) {
  QImage image(group.size(), QImage::Format_ARGB32);
  const QColor background = group.palette().color(QPalette::Window);
  image.fill(background);
  group.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  for (int y = 0; y < image.height(); ++y)
    if (image.pixelColor(x, y) != background) return y;
  return -1;
}

std::string shown(const QRect& r) {
  std::ostringstream out;
  PrintTo(r, &out);
  return out.str();
}

struct Case {
  const char* what;
  int fontPixels;  // 0: the default font
  bool oneToOne;   // the 1:1 layout, else the font's own scale
};

const Case kCases[] = {
    {"the 1:1 layout", 0, true},
    {"the default font's scale", 0, false},
    {"a 24 pixel font's scale", 24, false},
};

TEST(GroupFrames, EveryControlLiesInsideItsFrameBelowTheLineAndTheTitle) {
  TempDir prefix;
  ScopedEnv wine("WINEPREFIX", prefix.str());
  const QFont saved = QApplication::font();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    QFont font = saved;
    if (c.fontPixels) font.setPixelSize(c.fontPixels);
    QApplication::setFont(font);
    std::ostringstream console;
    MainWindow window(console, c.oneToOne ? form::Scale{} : scaleForFont(font));
    window.show();
    int groups = 0;
    for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
      SCOPED_TRACE(group->objectName().toStdString());
      ++groups;
      const QRect frame = partOf(*group, QStyle::SC_GroupBoxFrame);
      const QRect inside = partOf(*group, QStyle::SC_GroupBoxContents);
      const QRect title = partOf(*group, QStyle::SC_GroupBoxLabel);
      // The title sits on the top line, as the group's paint draws it.
      EXPECT_GE(frame.top(), title.top());
      EXPECT_LE(frame.top(), title.bottom());
      EXPECT_EQ(firstPaintedRow(*group, frame.right() - 8), frame.top());
      EXPECT_TRUE(frame.contains(inside));
      EXPECT_GT(inside.top(), frame.top());
      for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!form::findControl(child->objectName().toStdString())) continue;  // Qt's own parts
        SCOPED_TRACE(child->objectName().toStdString());
        EXPECT_TRUE(inside.contains(child->geometry())) << shown(child->geometry()) << " in " << shown(inside);
        EXPECT_FALSE(child->geometry().intersects(title)) << shown(child->geometry()) << " over " << shown(title);
      }
    }
    EXPECT_EQ(groups, std::ranges::count(form::controls(), form::Kind::groupBox, &form::Control::kind));
  }
  QApplication::setFont(saved);
}

}  // namespace
}  // namespace quorvane::testing
