/*
 * Lets assistive tools read and edit a LogView through Qt's text and editable-text interfaces.
 * UTF-16 positions come in as integers, pass through offset(), which clamps them and turns them
 * into byte offsets, and then reach the view; cursor and selection offsets go back out through
 * utf16Of(). Changes go through LogView::edit(), so the user can undo them like a paste. The
 * queries for a piece of text at, before or after a position share around() and differ only in its
 * step. The adapter keeps no copy of the text or cursor.
 */
#include "qt/log_view_accessible.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "qt/log_view.h"

namespace quorvane::qt {

namespace {

// Offsets are UTF-16 positions over the whole text, as Qt counts them; the pane keeps its
// text as UTF-8 and turns only the lines asked about into Qt's text.
class LogViewAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  explicit LogViewAccessible(LogView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

  // The casts matter: each base sits at its own address inside the object, and the void pointer
  // carries no type to correct it later.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return view().toPlainText();
    return QAccessibleWidget::text(t);
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // There is at most one selection, numbered 0. Any other index, or an empty selection, leaves
    // both results at 0.
    if (index != 0 || view().cursorOffset() == view().anchorOffset()) return;
    // The anchor lies after the cursor when the user selected backwards, so the ends are put in
    // order: anchor 9 and cursor 4 are reported as 4 to 9.
    const std::size_t a = view().utf16Of(view().anchorOffset()), c = view().utf16Of(view().cursorOffset());
    *start = static_cast<int>(std::min(a, c));
    *end = static_cast<int>(std::max(a, c));
  }
  int selectionCount() const override { return view().cursorOffset() == view().anchorOffset() ? 0 : 1; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Collapses the selection onto the cursor; the text stays.
  void removeSelection(int) override { view().setSelection(view().cursorOffset(), view().cursorOffset()); }
  void setSelection(int, int start, int end) override { view().setSelection(offset(start), offset(end)); }
  int cursorPosition() const override { return static_cast<int>(view().utf16Of(view().cursorOffset())); }
  void setCursorPosition(int position) override { view().setSelection(offset(position), offset(position)); }
  QString text(int start, int end) const override {
    const std::size_t from = offset(start), to = offset(end);
    // An empty or reversed range ends here, since the unsigned `to - from` below would wrap round.
    if (to <= from) return {};
    return LogView::shown(view().log().all().substr(from, to - from));
  }
  // The boundaries are looked for in the line that holds the offset: a log's lines are its paragraphs.
  QString textAtOffset(int position, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return around(position, boundary, 0, start, end);
  }
  QString textBeforeOffset(int position, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return around(position, boundary, -1, start, end);
  }
  QString textAfterOffset(int position, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return around(position, boundary, 1, start, end);
  }
  int characterCount() const override { return static_cast<int>(view().utf16Size()); }
  QRect characterRect(int position) const override {
    const QRect inView = view().characterRect(offset(position));
    // A character out of view has no rectangle. Mapping the empty one to the screen would give it
    // a position that looks real.
    if (inView.isEmpty()) return {};
    return QRect(view().viewport()->mapToGlobal(inView.topLeft()), inView.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inView = view().viewport()->mapFromGlobal(point);
    if (!view().viewport()->rect().contains(inView)) return -1;
    return static_cast<int>(view().utf16Of(view().offsetAt(inView)));
  }
  void scrollToSubstring(int start, int) override { view().scrollTo(offset(start)); }
  QString attributes(int position, int* start, int* end) const override {
    *start = *end = position;
    return {};
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override { view().edit(offset(start), offset(end), {}); }
  void insertText(int position, const QString& text) override {
    view().edit(offset(position), offset(position), text.toStdString());
  }
  void replaceText(int start, int end, const QString& text) override {
    view().edit(offset(start), offset(end), text.toStdString());
  }

 private:
  // The cast holds because logViewAccessible() makes this object only for a widget whose class
  // name is LogView's.
  LogView& view() const { return *static_cast<LogView*>(widget()); }
  std::size_t offset(int position) const {
    // Clamped while still signed, as -1 would turn into a huge size. In a text of 10 units, -1
    // becomes 0 and 25 becomes 10.
    return view().offsetOfUtf16(static_cast<std::size_t>(std::clamp(position, 0, characterCount())));
  }

  // The piece of `boundary` at the position, or the one before or after it (`step`).
  QString around(int position, QAccessible::TextBoundaryType boundary, int step, int* start, int* end) const {
    *start = *end = -1;
    const int count = characterCount();
    // The position just past the last character is allowed, since the cursor can stand there. On
    // refusal both results stay -1.
    if (position < 0 || position > count) return {};
    if (boundary == QAccessible::NoBoundary) {
      if (step != 0) return {};
      *start = 0;
      *end = count;
      return view().toPlainText();
    }
    const LogText& log = view().log();
    std::size_t line = log.lineOf(offset(position));
    const auto lineStart = [&](std::size_t l) { return static_cast<int>(view().utf16Of(log.lineStart(l))); };
    if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
      if (step < 0 && line == 0) return {};
      if (step > 0 && line + 1 >= log.lineCount()) return {};
      // Added as signed numbers because `step` may be -1; the two checks above keep the result a
      // line that exists.
      line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + step);
      *start = lineStart(line);
      *end = line + 1 < log.lineCount() ? lineStart(line + 1) : count;  // the line break belongs to its line
      return text(*start, *end);
    }
    const QString inLine = LogView::shown(log.line(line));
    const int first = lineStart(line);
    QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
                               : boundary == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                           : QTextBoundaryFinder::Grapheme,
                               inLine);
    // The finder counts from the line's start, so `first` is taken off here and added back to the
    // results.
    finder.setPosition(std::min<qsizetype>(position - first, inLine.size()));
    // First back to the start of the piece holding the position, then one piece on or back. For
    // words in "ab cd", position 4 goes to 3 and gives "cd"; step -1 goes on to 2 and gives the
    // space.
    if (!finder.isAtBoundary()) finder.toPreviousBoundary();
    if (step < 0 && finder.toPreviousBoundary() < 0) return {};
    if (step > 0 && finder.toNextBoundary() < 0) return {};
    const qsizetype from = std::max<qsizetype>(0, finder.position());
    const qsizetype to = finder.toNextBoundary();
    // No piece begins at the end of the line, so a step past the last one finds nothing; the
    // search does not go on into the next line.
    if (to < 0) return {};
    *start = first + static_cast<int>(from);
    *end = first + static_cast<int>(to);
    return inLine.mid(from, to - from);
  }
};

// Returning null for other classes leaves them to Qt's other factories.
QAccessibleInterface* logViewAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(LogView::staticMetaObject.className())) return nullptr;
  return new LogViewAccessible(static_cast<LogView*>(object));
}

}  // namespace

void installLogViewAccessibility() {
  // The comma turns the void call into a value, so that initialising the static, which happens
  // once, does the installing.
  static const bool installed = (QAccessible::installFactory(logViewAccessible), true);
  (void)installed;
}

}  // namespace quorvane::qt
