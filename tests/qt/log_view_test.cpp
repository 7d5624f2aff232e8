// The debug log pane's own text box: the log's bytes and their lines, and what a user
// does there with keys, the mouse's selection, the clipboard and a screen reader.
#include "qt/log_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "form/main_form.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the pane under test
namespace {

// Checks the log pane from the inside out. Plain strings first exercise LogText's line bookkeeping
// and the functions that translate between byte offsets, which the text is stored by, and the
// UTF-16 positions Qt counts in. LogView is then driven as a user drives it, by keys, clipboard,
// resizing and the accessibility interface, and its text is read back as bytes. The program writes
// through replace and append and the user through the keys, and undo tells the two apart. The
// helper here collects the lines, so that a whole text is compared at once.
std::vector<std::string> linesOf(const LogText& t) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < t.lineCount(); ++i) lines.emplace_back(t.line(i));
  return lines;
}

// Each case replaces the bytes from "from" up to but not including "to". In "ab\ncd\nef" the
// breaks are at 2 and 5 and the size is 8, so replacing 1 to 7 keeps only "a" and "f" around the
// new text, giving "a1", "2" and "3f".
TEST(LogText, EditsKeepEveryLineWhereItIs) {
  struct Case {
    const char* name;
    std::size_t from, to;
    const char* inserted;
    std::vector<std::string> lines;
  };
  // On "ab\ncd\nef".
  const Case cases[] = {
      {"typed inside a line", 1, 1, "X", {"aXb", "cd", "ef"}},
      {"a line break typed", 4, 4, "\n", {"ab", "c", "d", "ef"}},
      {"a line break deleted", 2, 3, "", {"abcd", "ef"}},
      {"lines replaced by lines", 1, 7, "1\n2\n3", {"a1", "2", "3f"}},
      {"everything deleted", 0, 8, "", {""}},
      {"added at the end", 8, 8, "\n", {"ab", "cd", "ef", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new text for each case, since the offsets hold only for the unedited string.
    LogText t;
    t.assign("ab\ncd\nef");
    t.replace(c.from, c.to, c.inserted);
    EXPECT_EQ(linesOf(t), c.lines);
    for (std::size_t i = 0; i < t.lineCount(); ++i) {
      // The line index must agree in both directions after an edit. An end placed past the break
      // would already fall in the next line and fail the second check.
      EXPECT_EQ(t.lineOf(t.lineStart(i)), i);
      EXPECT_EQ(t.lineOf(t.lineEnd(i)), i) << "a line break belongs to the line it ends";
    }
  }
  LogText t;
  // The text after the final break is an empty last line, and the next append continues that line,
  // so "y" does not open a fourth one.
  t.append("x\n");
  t.append("y\nz");
  EXPECT_EQ(linesOf(t), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(LogText, PositionsCountCharactersAsQtDoesAndKeepIllFormedBytes) {
  // "é", U+1F600 (two UTF-16 units), a stray continuation byte, a lead byte cut short, "x".
  const std::string text = "\xC3\xA9\xF0\x9F\x98\x80\x80\xE2\x82x";
  struct Case {
    std::size_t offset, utf16;
  };
  // The emoji takes bytes 2 to 5 and two UTF-16 units, so offset 6 is position 3. From there each
  // of the three ill-formed bytes counts as one character of its own, taking offsets 7, 8 and 9 to
  // positions 4, 5 and 6.
  const Case boundaries[] = {{0, 0}, {2, 1}, {6, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}};
  for (const Case& c : boundaries) {
    EXPECT_EQ(utf16Position(text, c.offset), c.utf16) << c.offset;
    EXPECT_EQ(byteOffset(text, c.utf16), c.offset) << c.utf16;
  }
  EXPECT_EQ(byteOffset(text, 2), 2u) << "inside the surrogate pair: its character's start";
  // Going back from 6 crosses all four bytes of the emoji, while going back from 9 crosses only
  // one byte, because the cut-short sequence is not treated as a unit.
  EXPECT_EQ(previousCharStart(text, 6), 2u);
  EXPECT_EQ(previousCharStart(text, 7), 6u);
  EXPECT_EQ(previousCharStart(text, 9), 8u);
  // One replacement character per ill-formed byte keeps the shown text at 7 units, the same length
  // the table above counts.
  EXPECT_EQ(LogView::shown(text),
            QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80") + QChar(0xFFFD) + QChar(0xFFFD) + QChar(0xFFFD) + "x");
}

// A pane that is already shown and holds two lines. Loading the text with replace leaves the
// cursor at its end, on the second line.
class Typing : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.resize(300, 100);
    pane.show();
    pane.replace("first\nsecond");
  }
  // Sends the key presses in the order given. Printable text goes through QTest::keyClicks
  // instead.
  void keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
    for (const auto& [key, modifiers] : presses) QTest::keyClick(&pane, key, modifiers);
  }
  LogView pane;
};

TEST_F(Typing, KeysEditWhereTheCursorIsAndTheProgramsWritesCannotBeUndone) {
  keys({{Qt::Key_Up, {}}, {Qt::Key_End, {}}});
  QTest::keyClicks(&pane, " line");
  EXPECT_EQ(pane.text(), "first line\nsecond");
  keys({{Qt::Key_Right, {}}, {Qt::Key_Backspace, {}}});  // onto the next line, then the break goes
  EXPECT_EQ(pane.text(), "first linesecond");
  // After Return the cursor is at the start of the new line, so Shift+Home selects nothing and
  // must leave the text alone.
  keys({{Qt::Key_Return, {}}, {Qt::Key_Home, Qt::ShiftModifier}});
  EXPECT_EQ(pane.text(), "first line\nsecond");
  keys({{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Delete, {}}});
  EXPECT_EQ(pane.text(), "first line\n");
  pane.undo();  // the deletion
  EXPECT_EQ(pane.text(), "first line\nsecond");
  pane.undo();  // the line break
  pane.undo();  // the backspace
  pane.undo();  // " line", typed at once
  EXPECT_EQ(pane.text(), "first\nsecond");
  // A single redo restores all five characters of " line", since they were undone as one step.
  pane.redo();
  EXPECT_EQ(pane.text(), "first line\nsecond");

  // The undo after this append changes nothing: it removes neither the appended line nor the "
  // line" typed before it.
  pane.append("\nrefreshed");
  pane.undo();
  EXPECT_EQ(pane.text(), "first line\nsecond\nrefreshed");
  EXPECT_EQ(pane.cursorOffset(), pane.text().size()) << "an append puts the cursor at the end";
}

TEST_F(Typing, SelectedTextGoesToTheClipboardAndPastedLinesBreakAtLineFeeds) {
  keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}});
  EXPECT_EQ(QApplication::clipboard()->text(), "first\nsecond");
  QApplication::clipboard()->setText("one\r\ntwo\rthree");
  // Ctrl+End drops the selection made by Ctrl+A. Without it the paste would replace the whole
  // text.
  keys({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}});
  // CR LF and a lone CR each arrive as one line feed.
  EXPECT_EQ(pane.text(), "first\nsecondone\ntwo\nthree");
  // Home goes to the start of the last line only, so the cut takes "three" and leaves the break
  // before it.
  keys({{Qt::Key_Home, {}}, {Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_X, Qt::ControlModifier}});
  EXPECT_EQ(pane.text(), "first\nsecondone\ntwo\n");
  EXPECT_EQ(QApplication::clipboard()->text(), "three");
}

TEST(LogViewScrolling, LongLinesWrapAndTheEndStaysInViewWhateverTheWidth) {
  QWidget window;
  auto* pane = new LogView(&window);
  pane->setGeometry(6, 16, 471, 98);
  std::string log;
  for (int i = 0; i < 300; ++i)
    log +=
        "value = C:\\GTR\\GameData\\Teams\\GT\\A rather long model name\\A team\\car_" + std::to_string(i) + ".car\n";
  // The last line has no break after it, so the text's last character is a visible one.
  pane->replace(log + "show");
  window.show();
  // Lets the pending show and resize events run, so the scroll bar is read after the layout is
  // done.
  QCoreApplication::processEvents();
  const QScrollBar& bar = *pane->verticalScrollBar();
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_FALSE(pane->characterRect(pane->text().size() - 1).isEmpty()) << "the last character is in view";

  pane->resize(150, 98);  // every line wraps now
  QCoreApplication::processEvents();
  // Wrapping adds rows above the end, so the scroll value has to grow with them for the last
  // character to stay inside the pane.
  EXPECT_GT(pane->characterRect(pane->text().size() - 1).top(), 0);
  EXPECT_FALSE(pane->characterRect(pane->text().size() - 1).isEmpty());
  EXPECT_EQ(bar.value(), bar.maximum());

  QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);  // the user goes to the start
  EXPECT_EQ(bar.value(), 0);
  // An empty rectangle is how the pane reports a character that is out of view.
  EXPECT_TRUE(pane->characterRect(pane->text().size() - 1).isEmpty());
  pane->append("\nrefreshed");
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_FALSE(pane->characterRect(pane->text().size() - 1).isEmpty());
  pane->resize(100, 98);  // the append brought the end back: it stays in view as lines wrap more
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_FALSE(pane->characterRect(pane->text().size() - 1).isEmpty());
}

// The interface speaks in characters and the pane stores bytes, so the text has two-byte letters
// in its second line to tell the two apart.
TEST(LogViewAccessibility, AScreenReaderReadsTheTextTheCursorAndTheLines) {
  LogView pane;
  pane.setAccessibleName("Debug info");
  pane.replace("installed in \n\xC3\xA9t\xC3\xA9\nshow");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&pane);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_EQ(a->text(QAccessible::Name), "Debug info");
  QAccessibleTextInterface* text = a->textInterface();
  ASSERT_NE(text, nullptr);
  // The first line is 14 characters with its break, the second 4 and "show" 4, which makes 22. In
  // bytes it would be 24.
  EXPECT_EQ(text->characterCount(), 22);
  EXPECT_EQ(text->text(14, 17), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(text->cursorPosition(), 22);
  int start = 0, end = 0;
  // Offset 15 lies in the second line. The line returned includes its break, hence 14 to 18 and
  // not 17.
  EXPECT_EQ(text->textAtOffset(15, QAccessible::LineBoundary, &start, &end), QString::fromUtf8("\xC3\xA9t\xC3\xA9\n"));
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(14, 18));
  a->editableTextInterface()->insertText(14, "x");
  EXPECT_EQ(pane.text(), "installed in \nx\xC3\xA9t\xC3\xA9\nshow");
}

}  // namespace
}  // namespace quorvane::testing
