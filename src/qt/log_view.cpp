/*
 * Shows a LogText as wrapped rows, laying out lines when they are asked for. A Row is a line and a
 * wrapped row within it; top_ is the first one shown, and painting, scrolling and hit testing
 * start from it. Program writes change text_ and end in pushed, which resets the editing state and
 * goes to the end. While followEnd_ is set, resizes and font changes stay there. Places in the
 * text are byte offsets, turned into UTF-16 for Qt's layouts and accessibility. A change of text_
 * must drop the layouts it touches and raise revision_.
 */
#include "qt/log_view.h"

#include <QAccessible>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <tuple>

#include "qt/log_view_accessible.h"

namespace quorvane::qt {

namespace {

// Round the text, as Qt's own text boxes keep it.
constexpr int kMargin = 4;
// Lines laid out at once before the oldest are let go: a few screens' worth.
constexpr std::size_t kLaidOutLines = 512;

}  // namespace

// Gives as many UTF-16 units per character as utf16Length counts, so positions from utf16Position
// fit this string. A malformed byte becomes one U+FFFD. Reserving one unit per byte is enough,
// since no character takes more units than bytes.
QString LogView::shown(std::string_view line) {
  QString s;
  s.reserve(static_cast<qsizetype>(line.size()));
  for (std::size_t at = 0; at < line.size();) {
    const Utf8Char c = utf8CharAt(line, at);
    at += c.length;
    if (c.code > 0xFFFF) {
      s.append(QChar(QChar::highSurrogate(c.code)));
      s.append(QChar(QChar::lowSurrogate(c.code)));
    } else {
      s.append(QChar(static_cast<char16_t>(c.code)));
    }
  }
  return s;
}

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
  installLogViewAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // lines wrap at the pane's width
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // paintEvent draws no background, so the viewport has to fill itself.
  viewport()->setAutoFillBackground(true);
}

LogView::~LogView() = default;

// --- The program's writes ---

void LogView::replace(std::string_view utf8) { take(std::string(utf8), true); }

void LogView::take(std::string utf8, bool replacing) {
  // An append to an empty text goes on as a replacement, so the bytes are moved in rather than
  // copied.
  if (!replacing && !text_.all().empty()) return append(utf8);
  text_.assign(std::move(utf8));
  forgetLayouts();
  pushed();
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent event(this, 0, QString(), toPlainText());
    QAccessible::updateAccessibility(&event);
  }
}

void LogView::append(std::string_view utf8) {
  const std::size_t lastLine = text_.lineCount() - 1, end = text_.size();
  // Counted before the bytes go in, as the event must name the place of insertion. It is skipped
  // when no accessibility client listens, because it may index the whole text.
  const std::size_t position = QAccessible::isActive() ? utf16Of(end) : 0;
  text_.append(utf8);
  layouts_.erase(lastLine);  // the lines before it are as they were
  ++revision_;
  pushed();
  if (QAccessible::isActive()) {
    QAccessibleTextInsertEvent event(this, static_cast<int>(position), shown(utf8));
    QAccessible::updateAccessibility(&event);
  }
}

void LogView::pushed() {
  // The program's writes are not the user's edits: nothing before them can be undone.
  undo_.clear();
  redo_.clear();
  typing_ = false;
  preedit_.clear();
  // With both at the end nothing is selected, and neither can point past a text that became
  // shorter.
  cursor_ = anchor_ = text_.size();
  wantedX_ = -1;
  ++revision_;
  followEnd_ = true;
  top_ = bottom();
  updateScrollBar();
  viewport()->update();
  emit textPushed();
}

// --- Layout ---

int LogView::textWidth() const { return std::max(1, viewport()->width() - 2 * kMargin); }

qreal LogView::rowHeight() const { return QFontMetricsF(font()).height(); }

// Raising revision_ also makes indexUtf16 count anew at its next use.
void LogView::forgetLayouts() {
  layouts_.clear();
  ++revision_;
}

// Returns the line's layout, made on first use for the current width. The reference holds until
// the cache is next emptied, which a call for another line can do, so don't keep it across calls.
QTextLayout& LogView::layoutOf(std::size_t line) {
  if (laidWidth_ != textWidth()) {
    layouts_.clear();
    laidWidth_ = textWidth();
  }
  if (auto found = layouts_.find(line); found != layouts_.end()) return *found->second;
  // The whole cache goes at once; lines still in view are laid out again when next asked for.
  if (layouts_.size() >= kLaidOutLines) layouts_.clear();
  auto layout = std::make_unique<QTextLayout>(shown(text_.line(line)), font(), viewport());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  // Text being composed is in the layout but not in text_, so it is put in at the cursor's UTF-16
  // position.
  if (!preedit_.isEmpty() && line == text_.lineOf(cursor_))
    layout->setPreeditArea(static_cast<int>(utf16Position(text_.line(line), cursor_ - text_.lineStart(line))),
                           preedit_);
  layout->beginLayout();
  // Rows are stacked from y 0 downwards. Even an empty line gets one row, which lets callers take
  // its last row.
  for (qreal y = 0;;) {
    QTextLine row = layout->createLine();
    if (!row.isValid()) break;
    row.setLineWidth(laidWidth_);
    row.setPosition(QPointF(0, y));
    y += row.height();
  }
  layout->endLayout();
  return *layouts_.emplace(line, std::move(layout)).first->second;
}

namespace {
bool before(std::size_t lineA, int rowA, std::size_t lineB, int rowB) {
  return std::tie(lineA, rowA) < std::tie(lineB, rowB);
}
}  // namespace

// Needed after the text, width or font changed: row 4 of a line that now wraps into two rows
// becomes row 1. The line is clamped first, since layoutOf needs one that exists.
LogView::Row LogView::valid(Row r) {
  r.line = std::min(r.line, text_.lineCount() - 1);
  r.row = std::clamp(r.row, 0, std::max(0, layoutOf(r.line).lineCount() - 1));
  return r;
}

// At the last row it returns r itself; callers compare the two to notice the end.
LogView::Row LogView::next(Row r) {
  if (r.row + 1 < layoutOf(r.line).lineCount()) return {r.line, r.row + 1};
  if (r.line + 1 < text_.lineCount()) return {r.line + 1, 0};
  return r;
}

// Going back a line lands on its last wrapped row; at the very first row it returns r itself.
LogView::Row LogView::previous(Row r) {
  if (r.row > 0) return {r.line, r.row - 1};
  if (r.line > 0) return {r.line - 1, std::max(0, layoutOf(r.line - 1).lineCount() - 1)};
  return r;
}

// Adds row heights upwards from `last` while they fit. With room for 100 and rows of 30 the sums
// are 30, 60, 90, 120, so the third row from the bottom is the top. A `last` taller than the room
// is still returned.
LogView::Row LogView::topShowing(Row last) {
  const qreal room = viewport()->height() - 2 * kMargin;
  Row top = last;
  qreal used = layoutOf(last.line).lineAt(last.row).height();
  for (Row r = previous(top); !(r == top); top = r, r = previous(r)) {
    used += layoutOf(r.line).lineAt(r.row).height();
    if (used > room) break;
  }
  return top;
}

// The furthest the view may scroll; for a text that fits whole it is the first row.
LogView::Row LogView::bottom() {
  const std::size_t last = text_.lineCount() - 1;
  return topShowing({last, std::max(0, layoutOf(last).lineCount() - 1)});
}

LogView::Row LogView::rowOf(std::size_t offset) {
  const std::size_t line = text_.lineOf(offset);
  const QTextLayout& layout = layoutOf(line);
  const int at = static_cast<int>(utf16Position(text_.line(line), offset - text_.lineStart(line)));
  const QTextLine row = layout.lineForTextPosition(at);
  return {line, row.isValid() ? row.lineNumber() : std::max(0, layout.lineCount() - 1)};
}

// Returns -1 for a row above the view and the height plus 1 for one below it, values that
// characterRect and scrollTo test for. The walk ends at the view's lower edge, so a distant row
// doesn't cost a layout of the lines between.
qreal LogView::yOf(Row r) {
  top_ = valid(top_);
  if (before(r.line, r.row, top_.line, top_.row)) return -1;
  qreal y = kMargin;
  for (Row at = top_; !(at == r); at = next(at)) {
    y += layoutOf(at.line).lineAt(at.row).height();
    if (y > viewport()->height() || next(at) == at) return viewport()->height() + 1;
  }
  return y;
}

void LogView::showRow(Row top) {
  top = valid(top);
  const Row end = bottom();
  // Never further down than the end, so no blank space opens under the last row.
  top_ = before(end.line, end.row, top.line, top.row) ? end : top;
  followEnd_ = top_ == end;
  updateScrollBar();
  viewport()->update();
}

void LogView::updateScrollBar() {
  const Row end = bottom();
  QScrollBar& bar = *verticalScrollBar();
  settingBar_ = true;
  bar.setRange(0, static_cast<int>(end.line));
  bar.setPageStep(std::max(1, static_cast<int>(viewport()->height() / rowHeight())));
  bar.setSingleStep(1);
  bar.setValue(static_cast<int>(top_.line));
  settingBar_ = false;
}

void LogView::scrollContentsBy(int, int) {
  if (settingBar_) return;
  // The user moved the bar: its steps are lines, and its end is the text's end.
  const QScrollBar& bar = *verticalScrollBar();
  // The maximum is the line of bottom(), whose row may lie deep in a wrapped line; going to row 0
  // there would leave the text's end out of view.
  if (bar.value() >= bar.maximum()) {
    top_ = bottom();
    followEnd_ = true;
  } else {
    top_ = {static_cast<std::size_t>(bar.value()), 0};
    followEnd_ = false;
  }
  viewport()->update();
}

void LogView::resizeEvent(QResizeEvent*) {
  if (followEnd_) {
    top_ = bottom();
  } else {
    top_ = valid(top_);
    // A taller or wider pane can move the end up past the old top, so the top is held back to it.
    const Row end = bottom();
    if (before(end.line, end.row, top_.line, top_.row)) top_ = end;
  }
  updateScrollBar();
}

void LogView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // layoutOf notices a new width but not a new font, so the old layouts must go here.
    forgetLayouts();
    top_ = followEnd_ ? bottom() : valid(top_);
    updateScrollBar();
  }
  QAbstractScrollArea::changeEvent(event);
}

// Scrolls as little as it can: a row above the view becomes the top, one below it becomes the last
// shown, and one in view stays put.
void LogView::scrollTo(std::size_t offset) {
  const Row at = rowOf(std::min(offset, text_.size()));
  if (before(at.line, at.row, top_.line, top_.row)) return showRow(at);
  const qreal y = yOf(at);
  if (y + layoutOf(at.line).lineAt(at.row).height() > viewport()->height() - kMargin) showRow(topShowing(at));
}

void LogView::ensureCursorVisible() {
  scrollTo(cursor_);
  // Repaints even when nothing scrolled, as the cursor may have moved within the view.
  viewport()->update();
}

// --- Painting ---

void LogView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const std::size_t from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
  const std::size_t cursorLine = text_.lineOf(cursor_);
  top_ = valid(top_);
  QTextCharFormat selected;
  selected.setBackground(palette().brush(QPalette::Highlight));
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  // A layout is drawn from its first row, so the origin moves up by what is scrolled off: with row
  // 2 on top and rows 15 high, it is 4 - 30 = -26, and row 2 lands at 4.
  qreal y = kMargin - layoutOf(top_.line).lineAt(top_.row).y();
  for (std::size_t line = top_.line; line < text_.lineCount() && y < viewport()->height(); ++line) {
    QTextLayout& layout = layoutOf(line);
    const std::size_t start = text_.lineStart(line), end = text_.lineEnd(line);
    QList<QTextLayout::FormatRange> selections;
    if (from < to && from <= end && to > start) {
      const std::string_view bytes = text_.line(line);
      const int a = static_cast<int>(utf16Position(bytes, std::max(from, start) - start));
      const int b = static_cast<int>(utf16Position(bytes, std::min(to, end) - start));
      // A selection that covers just this line's "\n" gives a equal to b and paints nothing here.
      if (b > a) selections.append({a, b - a, selected});
    }
    const QPointF origin(kMargin, y);
    layout.draw(&painter, origin, selections, QRectF(event->rect()));
    if (line == cursorLine && cursorShown_ && hasFocus()) {
      const int at = static_cast<int>(utf16Position(text_.line(line), cursor_ - start));
      // While text is composed the cursor stands inside it, preeditCursor_ units on.
      layout.drawCursor(&painter, origin, at + (preedit_.isEmpty() ? 0 : preeditCursor_), 1);
    }
    y += layout.lineAt(layout.lineCount() - 1).y() + layout.lineAt(layout.lineCount() - 1).height();
  }
}

// An empty rectangle means that the row is out of view. At a line's end, where no character
// follows, the result is one pixel wide.
QRect LogView::characterRect(std::size_t offset) {
  const Row at = rowOf(offset);
  const qreal y = yOf(at);
  if (y < 0 || y > viewport()->height()) return {};
  const std::size_t line = text_.lineOf(offset);
  const std::string_view bytes = text_.line(line);
  const std::size_t inLine = offset - text_.lineStart(line);
  const QTextLine row = layoutOf(line).lineAt(at.row);
  const int here = static_cast<int>(utf16Position(bytes, inLine));
  const int after = inLine < bytes.size()
                        ? static_cast<int>(utf16Position(bytes, inLine + utf8CharAt(bytes, inLine).length))
                        : here + 1;
  const qreal x = row.cursorToX(here), right = inLine < bytes.size() ? row.cursorToX(after) : x + 1;
  return QRectF(kMargin + x, y, std::max<qreal>(1, right - x), row.height()).toAlignedRect();
}

std::size_t LogView::offsetAt(QPoint point) {
  // The row under the point; above the view, the one before it, below, the one after the last shown.
  top_ = valid(top_);
  Row at = top_;
  qreal y = kMargin;
  if (point.y() < 0) {
    at = previous(top_);
  } else {
    for (;;) {
      const qreal height = layoutOf(at.line).lineAt(at.row).height();
      if (point.y() < y + height || next(at) == at) break;
      y += height;
      at = next(at);
      if (y > viewport()->height()) break;
    }
  }
  const QTextLine row = layoutOf(at.line).lineAt(at.row);
  // Counted from the start of the line, not of the row, so it is converted over the whole line's
  // bytes.
  const int position = row.xToCursor(point.x() - kMargin);
  return text_.lineStart(at.line) + byteOffset(text_.line(at.line), static_cast<std::size_t>(position));
}

// --- What accessibility needs: positions counted in UTF-16 over the whole text ---

std::size_t LogView::utf16Of(std::size_t offset) const {
  indexUtf16();
  const std::size_t line = text_.lineOf(offset);
  return utf16Starts_[line] + utf16Position(text_.line(line), offset - text_.lineStart(line));
}

std::size_t LogView::offsetOfUtf16(std::size_t utf16) const {
  indexUtf16();
  const auto after = std::upper_bound(utf16Starts_.begin(), utf16Starts_.end(), utf16);
  const std::size_t line = static_cast<std::size_t>(after - utf16Starts_.begin()) - 1;
  return text_.lineStart(line) + byteOffset(text_.line(line), utf16 - utf16Starts_[line]);
}

std::size_t LogView::utf16Size() const { return utf16Of(text_.size()); }

void LogView::indexUtf16() const {
  // Any edit must raise revision_: the line count alone would miss a change inside a line.
  if (utf16Revision_ == revision_ && utf16Starts_.size() == text_.lineCount()) return;
  utf16Starts_.assign(text_.lineCount(), 0);
  // The 1 added is the "\n" between two lines, which line() leaves out.
  for (std::size_t line = 1; line < text_.lineCount(); ++line)
    utf16Starts_[line] = utf16Starts_[line - 1] + utf16Position(text_.line(line - 1), text_.line(line - 1).size()) + 1;
  utf16Revision_ = revision_;
}

}  // namespace quorvane::qt
