// The debug log in its pane: exact text, batched pushes, the user's own typing kept.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "form/main_form.h"
#include "qt/log_view.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

TEST(DebugLogPane, AppendsAddNothingBetweenAndSetReplacesAll) {
  LogView pane;
  form::PaneLog log(pane);
  log.append("stale");
  log.set("installed in C:\\GTR\n");
  log.append("key = a.car\n");
  log.append("\nrefreshed");
  log.append("C:\\GTR\\x.car\n");
  EXPECT_EQ(log.text(), "installed in C:\\GTR\nkey = a.car\n\nrefreshedC:\\GTR\\x.car\n");
  log.set("installed in \n");
  EXPECT_EQ(log.text(), "installed in \n");
  log.append("\nTeam\xC2\xA0No-break\n\xE2\x80\xA8Soft\n");  // U+00A0 and U+2028 kept as they are
  EXPECT_EQ(log.text(), "installed in \n\nTeam\xC2\xA0No-break\n\xE2\x80\xA8Soft\n");
}

TEST(DebugLogPane, ManyAppendsReachThePaneInOnePush) {
  LogView pane;
  form::PaneLog log(pane);
  int pushes = 0;
  QObject::connect(&pane, &LogView::textPushed, [&] { ++pushes; });
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    const std::string text = "\nal[" + std::to_string(i) + "] = Track";
    log.append(text);
    expected += text;
  }
  EXPECT_EQ(pushes, 0);
  EXPECT_EQ(pane.toPlainText(), "");
  log.flush();
  EXPECT_EQ(pushes, 1);
  EXPECT_EQ(log.text(), expected);
  EXPECT_EQ(pushes, 1);  // nothing buffered, nothing pushed
}

TEST(DebugLogPane, TypedTextStaysInFrontOfLaterAppendsAndThePaneScrollsToTheEnd) {
  LogView pane;
  pane.resize(300, 100);
  pane.show();
  form::PaneLog log(pane);
  log.set("installed in \n");
  log.flush();
  QTest::keyClicks(&pane, "my notes");
  for (int i = 0; i < 200; ++i) log.append("\nshow");
  log.flush();
  std::string expected = "installed in \nmy notes";
  for (int i = 0; i < 200; ++i) expected += "\nshow";
  EXPECT_EQ(log.text(), expected);
  QScrollBar* bar = pane.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

// Start-up fills the pane before its window is first shown: the long log is whole and in
// view at its end once shown, a short one shows no scroll bar, and the pane keeps its place.
TEST(DebugLogPane, ALogGivenBeforeTheWindowIsShownIsWholeOnceShown) {
  for (const int lines : {1, 5000}) {
    SCOPED_TRACE(lines);
    QWidget window;
    window.resize(500, 200);
    auto* pane = new LogView(&window);
    pane->setGeometry(6, 16, 471, 98);
    form::PaneLog log(*pane);
    std::string expected = "installed in C:\\GTR\n";
    log.set(expected);
    for (int i = 1; i < lines; ++i) {
      const std::string line = "value = C:\\GTR\\GameData\\Teams\\GT\\M\\T\\car_" + std::to_string(i) + ".car\n";
      log.append(line);
      expected += line;
    }
    log.flush();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.text(), expected);
    EXPECT_EQ(pane->geometry(), QRect(6, 16, 471, 98));
    const QScrollBar& bar = *pane->verticalScrollBar();
    EXPECT_EQ(bar.isVisible(), lines > 1);
    EXPECT_EQ(bar.value(), bar.maximum());
  }
}

TEST(DebugLogPane, ProgramAppendsCannotBeUndone) {
  LogView pane;
  form::PaneLog log(pane);
  QTest::keyClicks(&pane, "typed");
  log.append("\nrefreshed");
  log.flush();
  pane.undo();
  EXPECT_EQ(log.text(), "typed\nrefreshed");
}

}  // namespace
}  // namespace quorvane::testing
