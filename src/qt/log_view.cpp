#include "qt/log_view.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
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

namespace {

// What the user types or pastes, as the log's bytes: its lines break at "\n" only.
std::string typed(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QChar breaking : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
    lines.replace(breaking, QChar(u'\n'));
  return lines.toStdString();
}

bool printable(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
}

}  // namespace

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
  installLogViewAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // lines wrap at the pane's width
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

LogView::~LogView() = default;

// --- The program's writes ---

void LogView::replace(std::string_view utf8) { take(std::string(utf8), true); }

void LogView::take(std::string utf8, bool replacing) {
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

void LogView::forgetLayouts() {
  layouts_.clear();
  ++revision_;
}

QTextLayout& LogView::layoutOf(std::size_t line) {
  if (laidWidth_ != textWidth()) {
    layouts_.clear();
    laidWidth_ = textWidth();
  }
  if (auto found = layouts_.find(line); found != layouts_.end()) return *found->second;
  if (layouts_.size() >= kLaidOutLines) layouts_.clear();
  auto layout = std::make_unique<QTextLayout>(shown(text_.line(line)), font(), viewport());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (!preedit_.isEmpty() && line == text_.lineOf(cursor_))
    layout->setPreeditArea(static_cast<int>(utf16Position(text_.line(line), cursor_ - text_.lineStart(line))),
                           preedit_);
  layout->beginLayout();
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

LogView::Row LogView::valid(Row r) {
  r.line = std::min(r.line, text_.lineCount() - 1);
  r.row = std::clamp(r.row, 0, std::max(0, layoutOf(r.line).lineCount() - 1));
  return r;
}

LogView::Row LogView::next(Row r) {
  if (r.row + 1 < layoutOf(r.line).lineCount()) return {r.line, r.row + 1};
  if (r.line + 1 < text_.lineCount()) return {r.line + 1, 0};
  return r;
}

LogView::Row LogView::previous(Row r) {
  if (r.row > 0) return {r.line, r.row - 1};
  if (r.line > 0) return {r.line - 1, std::max(0, layoutOf(r.line - 1).lineCount() - 1)};
  return r;
}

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
    const Row end = bottom();
    if (before(end.line, end.row, top_.line, top_.row)) top_ = end;
  }
  updateScrollBar();
}

void LogView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    forgetLayouts();
    top_ = followEnd_ ? bottom() : valid(top_);
    updateScrollBar();
  }
  QAbstractScrollArea::changeEvent(event);
}

void LogView::scrollTo(std::size_t offset) {
  const Row at = rowOf(std::min(offset, text_.size()));
  if (before(at.line, at.row, top_.line, top_.row)) return showRow(at);
  const qreal y = yOf(at);
  if (y + layoutOf(at.line).lineAt(at.row).height() > viewport()->height() - kMargin) showRow(topShowing(at));
}

void LogView::ensureCursorVisible() {
  scrollTo(cursor_);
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
  qreal y = kMargin - layoutOf(top_.line).lineAt(top_.row).y();
  for (std::size_t line = top_.line; line < text_.lineCount() && y < viewport()->height(); ++line) {
    QTextLayout& layout = layoutOf(line);
    const std::size_t start = text_.lineStart(line), end = text_.lineEnd(line);
    QList<QTextLayout::FormatRange> selections;
    if (from < to && from <= end && to > start) {
      const std::string_view bytes = text_.line(line);
      const int a = static_cast<int>(utf16Position(bytes, std::max(from, start) - start));
      const int b = static_cast<int>(utf16Position(bytes, std::min(to, end) - start));
      if (b > a) selections.append({a, b - a, selected});
    }
    const QPointF origin(kMargin, y);
    layout.draw(&painter, origin, selections, QRectF(event->rect()));
    if (line == cursorLine && cursorShown_ && hasFocus()) {
      const int at = static_cast<int>(utf16Position(text_.line(line), cursor_ - start));
      layout.drawCursor(&painter, origin, at + (preedit_.isEmpty() ? 0 : preeditCursor_), 1);
    }
    y += layout.lineAt(layout.lineCount() - 1).y() + layout.lineAt(layout.lineCount() - 1).height();
  }
}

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
  const int position = row.xToCursor(point.x() - kMargin);
  return text_.lineStart(at.line) + byteOffset(text_.line(at.line), static_cast<std::size_t>(position));
}

// --- The cursor ---

std::size_t LogView::moved(std::size_t from, Move move) {
  const std::size_t line = text_.lineOf(from), start = text_.lineStart(line);
  const std::string_view bytes = text_.line(line);
  const auto inLine = [&](int utf16) { return start + byteOffset(bytes, static_cast<std::size_t>(utf16)); };
  const int at = static_cast<int>(utf16Position(bytes, from - start));
  const auto vertical = [&](bool down, int times) {
    Row r = rowOf(from);
    if (wantedX_ < 0) wantedX_ = layoutOf(r.line).lineAt(r.row).cursorToX(at);
    for (int i = 0; i < times; ++i) r = down ? next(r) : previous(r);
    const QTextLine row = layoutOf(r.line).lineAt(r.row);
    return text_.lineStart(r.line) + byteOffset(text_.line(r.line), static_cast<std::size_t>(row.xToCursor(wantedX_)));
  };
  const int page = std::max(1, static_cast<int>(viewport()->height() / rowHeight()) - 1);
  switch (move) {
    case Move::left:
    case Move::wordLeft:
      if (from == start) return from == 0 ? 0 : from - 1;  // onto the end of the line before
      return inLine(layoutOf(line).previousCursorPosition(
          at, move == Move::left ? QTextLayout::SkipCharacters : QTextLayout::SkipWords));
    case Move::right:
    case Move::wordRight:
      if (from == text_.lineEnd(line)) return std::min(from + 1, text_.size());
      return inLine(layoutOf(line).nextCursorPosition(
          at, move == Move::right ? QTextLayout::SkipCharacters : QTextLayout::SkipWords));
    case Move::up:
      return vertical(false, 1);
    case Move::down:
      return vertical(true, 1);
    case Move::pageUp:
      return vertical(false, page);
    case Move::pageDown:
      return vertical(true, page);
    case Move::rowStart:
    case Move::rowEnd: {
      const Row r = rowOf(from);
      const QTextLayout& layout = layoutOf(line);
      const QTextLine row = layout.lineAt(r.row);
      if (move == Move::rowStart) return inLine(row.textStart());
      if (r.row + 1 >= layout.lineCount()) return text_.lineEnd(line);
      // Before the character the row wraps after, which is where the next row begins.
      return inLine(layout.previousCursorPosition(row.textStart() + row.textLength()));
    }
    case Move::start:
      return 0;
    case Move::end:
      return text_.size();
  }
  return from;
}

void LogView::putCursor(std::size_t offset, bool select) {
  cursor_ = std::min(offset, text_.size());
  if (!select) anchor_ = cursor_;
  ensureCursorVisible();
  restartBlinking();
  notifyCursor();
  if (select) selectionToPrimary();
}

void LogView::moveCursor(Move move, bool select) {
  const bool vertical = move == Move::up || move == Move::down || move == Move::pageUp || move == Move::pageDown;
  if (!vertical) wantedX_ = -1;
  // Without shift, a selection collapses to its own end in the direction of the move.
  if (!select && cursor_ != anchor_ && (move == Move::left || move == Move::right)) {
    wantedX_ = -1;
    return putCursor(move == Move::left ? std::min(cursor_, anchor_) : std::max(cursor_, anchor_), false);
  }
  putCursor(moved(cursor_, move), select);
}

void LogView::setSelection(std::size_t anchor, std::size_t cursor) {
  anchor_ = std::min(anchor, text_.size());
  wantedX_ = -1;
  putCursor(cursor, true);
}

void LogView::restartBlinking() {
  if (!hasFocus()) return;
  cursorShown_ = true;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (flash > 0)
    blink_.start(flash / 2, this);
  else
    blink_.stop();
  viewport()->update();
}

void LogView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
  cursorShown_ = !cursorShown_;
  viewport()->update();
}

void LogView::focusInEvent(QFocusEvent* event) {
  restartBlinking();
  QAbstractScrollArea::focusInEvent(event);
}

void LogView::focusOutEvent(QFocusEvent* event) {
  blink_.stop();
  cursorShown_ = false;
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(event);
}

void LogView::notifyCursor() {
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent event(this, static_cast<int>(utf16Of(cursor_)));
  QAccessible::updateAccessibility(&event);
}

// --- The user's edits ---

void LogView::edit(std::size_t from, std::size_t to, std::string_view utf8) { change(from, to, utf8, false); }

void LogView::change(std::size_t from, std::size_t to, std::string_view utf8, bool byTyping) {
  from = std::min(from, text_.size());
  to = std::clamp(to, from, text_.size());
  if (from == to && utf8.empty()) return;
  redo_.clear();
  // Characters typed one after another are undone together.
  if (byTyping && typing_ && !undo_.empty() && from == to && undo_.back().removed.empty() &&
      undo_.back().at + undo_.back().inserted.size() == from) {
    undo_.back().inserted.append(utf8);
    apply({from, {}, std::string(utf8), cursor_, anchor_}, true);
  } else {
    Edit e{from, std::string(text_.all().substr(from, to - from)), std::string(utf8), cursor_, anchor_};
    apply(e, true);
    undo_.push_back(std::move(e));
  }
  typing_ = byTyping;
}

void LogView::apply(const Edit& e, bool forward) {
  const std::string& out = forward ? e.removed : e.inserted;
  const std::string& in = forward ? e.inserted : e.removed;
  const bool told = QAccessible::isActive();
  const std::size_t position = told ? utf16Of(e.at) : 0;
  text_.replace(e.at, e.at + out.size(), in);
  forgetLayouts();
  top_ = valid(top_);
  if (forward) {
    cursor_ = anchor_ = e.at + in.size();
  } else {
    cursor_ = e.cursorBefore;
    anchor_ = e.anchorBefore;
  }
  wantedX_ = -1;
  ensureCursorVisible();
  updateScrollBar();
  restartBlinking();
  if (told) {
    if (!out.empty()) {
      QAccessibleTextRemoveEvent removed(this, static_cast<int>(position), shown(out));
      QAccessible::updateAccessibility(&removed);
    }
    if (!in.empty()) {
      QAccessibleTextInsertEvent inserted(this, static_cast<int>(position), shown(in));
      QAccessible::updateAccessibility(&inserted);
    }
    notifyCursor();
  }
}

void LogView::undo() { replay(undo_, redo_, false); }

void LogView::redo() { replay(redo_, undo_, true); }

void LogView::replay(std::vector<Edit>& from, std::vector<Edit>& to, bool forward) {
  if (from.empty()) return;
  Edit e = std::move(from.back());
  from.pop_back();
  apply(e, forward);
  to.push_back(std::move(e));
  typing_ = false;
}

void LogView::removeBefore(bool word) {
  if (cursor_ != anchor_) return edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), {});
  if (cursor_ == 0) return;
  const std::size_t line = text_.lineOf(cursor_), start = text_.lineStart(line);
  // One character back, not a whole cluster, so an accent typed last goes on its own.
  const std::size_t from = word               ? moved(cursor_, Move::wordLeft)
                           : cursor_ == start ? cursor_ - 1
                                              : start + previousCharStart(text_.line(line), cursor_ - start);
  edit(from, cursor_, {});
}

void LogView::removeAfter(bool word) {
  if (cursor_ != anchor_) return edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), {});
  edit(cursor_, moved(cursor_, word ? Move::wordRight : Move::right), {});
}

std::string LogView::selectedText() const {
  const std::size_t from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
  return std::string(text_.all().substr(from, to - from));
}

void LogView::copy() const {
  if (cursor_ != anchor_) QGuiApplication::clipboard()->setText(shown(selectedText()));
}

void LogView::cut() {
  if (cursor_ == anchor_) return;
  copy();
  edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), {});
}

void LogView::paste() {
  const QString pasted = QGuiApplication::clipboard()->text();
  if (!pasted.isEmpty()) edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), typed(pasted));
}

void LogView::selectAll() { setSelection(0, text_.size()); }

void LogView::selectionToPrimary() const {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  if (clipboard.supportsSelection() && cursor_ != anchor_)
    clipboard.setText(shown(selectedText()), QClipboard::Selection);
}

std::pair<std::size_t, std::size_t> LogView::wordAt(std::size_t offset) {
  const std::size_t line = text_.lineOf(offset), start = text_.lineStart(line);
  const std::string_view bytes = text_.line(line);
  const QString text = shown(bytes);
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
  words.setPosition(static_cast<qsizetype>(utf16Position(bytes, offset - start)));
  if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
    words.toPreviousBoundary();
  const qsizetype from = std::max<qsizetype>(0, words.position());
  const qsizetype to = words.toNextBoundary();
  return {start + byteOffset(bytes, static_cast<std::size_t>(from)),
          start + byteOffset(bytes, static_cast<std::size_t>(to < 0 ? text.size() : to))};
}

// --- Keys, input methods, the mouse ---

void LogView::keyPressEvent(QKeyEvent* event) {
  struct Binding {
    QKeySequence::StandardKey key;
    Move move;
    bool select;
  };
  static const Binding kMoves[] = {
      {QKeySequence::MoveToNextChar, Move::right, false},
      {QKeySequence::MoveToPreviousChar, Move::left, false},
      {QKeySequence::MoveToNextWord, Move::wordRight, false},
      {QKeySequence::MoveToPreviousWord, Move::wordLeft, false},
      {QKeySequence::MoveToNextLine, Move::down, false},
      {QKeySequence::MoveToPreviousLine, Move::up, false},
      {QKeySequence::MoveToNextPage, Move::pageDown, false},
      {QKeySequence::MoveToPreviousPage, Move::pageUp, false},
      {QKeySequence::MoveToStartOfLine, Move::rowStart, false},
      {QKeySequence::MoveToEndOfLine, Move::rowEnd, false},
      {QKeySequence::MoveToStartOfBlock, Move::rowStart, false},
      {QKeySequence::MoveToEndOfBlock, Move::rowEnd, false},
      {QKeySequence::MoveToStartOfDocument, Move::start, false},
      {QKeySequence::MoveToEndOfDocument, Move::end, false},
      {QKeySequence::SelectNextChar, Move::right, true},
      {QKeySequence::SelectPreviousChar, Move::left, true},
      {QKeySequence::SelectNextWord, Move::wordRight, true},
      {QKeySequence::SelectPreviousWord, Move::wordLeft, true},
      {QKeySequence::SelectNextLine, Move::down, true},
      {QKeySequence::SelectPreviousLine, Move::up, true},
      {QKeySequence::SelectNextPage, Move::pageDown, true},
      {QKeySequence::SelectPreviousPage, Move::pageUp, true},
      {QKeySequence::SelectStartOfLine, Move::rowStart, true},
      {QKeySequence::SelectEndOfLine, Move::rowEnd, true},
      {QKeySequence::SelectStartOfBlock, Move::rowStart, true},
      {QKeySequence::SelectEndOfBlock, Move::rowEnd, true},
      {QKeySequence::SelectStartOfDocument, Move::start, true},
      {QKeySequence::SelectEndOfDocument, Move::end, true},
  };
  for (const Binding& b : kMoves)
    if (event->matches(b.key)) {
      typing_ = false;
      return moveCursor(b.move, b.select);
    }
  const auto is = [&](QKeySequence::StandardKey key) { return event->matches(key); };
  if (is(QKeySequence::Undo)) return undo();
  if (is(QKeySequence::Redo)) return redo();
  if (is(QKeySequence::Copy)) return copy();
  if (is(QKeySequence::Cut)) return cut();
  if (is(QKeySequence::Paste)) return paste();
  if (is(QKeySequence::SelectAll)) return selectAll();
  if (is(QKeySequence::DeleteStartOfWord)) return removeBefore(true);
  if (is(QKeySequence::DeleteEndOfWord)) return removeAfter(true);
  if (is(QKeySequence::Delete)) return removeAfter(false);
  if (is(QKeySequence::Backspace) || (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)))
    return removeBefore(false);
  if (is(QKeySequence::InsertParagraphSeparator) || is(QKeySequence::InsertLineSeparator))
    return change(std::min(cursor_, anchor_), std::max(cursor_, anchor_), "\n", true);
  if (printable(event->text()) && !(event->modifiers() & Qt::ControlModifier))
    return change(std::min(cursor_, anchor_), std::max(cursor_, anchor_), typed(event->text()), true);
  event->ignore();
}

void LogView::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    std::size_t from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
      // Relative to the cursor, in the cursor's line.
      const std::size_t line = text_.lineOf(cursor_), start = text_.lineStart(line);
      const std::string_view bytes = text_.line(line);
      const qsizetype at = static_cast<qsizetype>(utf16Position(bytes, cursor_ - start)) + event->replacementStart();
      const std::size_t first = static_cast<std::size_t>(std::max<qsizetype>(0, at));
      from = start + byteOffset(bytes, first);
      to = start + byteOffset(bytes, first + static_cast<std::size_t>(event->replacementLength()));
    }
    change(from, to, typed(event->commitString()), true);
  }
  preedit_ = event->preeditString();
  preeditCursor_ = static_cast<int>(preedit_.size());
  for (const QInputMethodEvent::Attribute& a : event->attributes())
    if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = a.start;
  layouts_.erase(text_.lineOf(cursor_));
  viewport()->update();
  event->accept();
}

QVariant LogView::inputMethodQuery(Qt::InputMethodQuery query) const {
  auto& self = const_cast<LogView&>(*this);  // laying a line out to answer changes nothing shown
  const std::size_t line = text_.lineOf(cursor_), start = text_.lineStart(line);
  const std::string_view bytes = text_.line(line);
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: {
      QRect at = self.characterRect(cursor_);
      at.setWidth(1);
      return at.translated(viewport()->pos());
    }
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(utf16Position(bytes, cursor_ - start));
    case Qt::ImAnchorPosition:
      return static_cast<int>(utf16Position(bytes, std::clamp(anchor_, start, text_.lineEnd(line)) - start));
    case Qt::ImSurroundingText:
      return shown(bytes);
    case Qt::ImCurrentSelection:
      return shown(selectedText());
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void LogView::mousePressEvent(QMouseEvent* event) {
  typing_ = false;
  wantedX_ = -1;
  const std::size_t at = offsetAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    putCursor(at, event->modifiers() & Qt::ShiftModifier);
  } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
    putCursor(at, false);
    if (!pasted.isEmpty()) change(at, at, typed(pasted), false);
  }
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) putCursor(offsetAt(event->position().toPoint()), true);
}

void LogView::mouseReleaseEvent(QMouseEvent*) { selectionToPrimary(); }

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto [from, to] = wordAt(offsetAt(event->position().toPoint()));
  anchor_ = from;
  putCursor(to, true);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  // The texts Qt's own text boxes use, in the user's language where Qt is translated.
  const auto tr = [](const char* text) { return QCoreApplication::translate("QWidgetTextControl", text); };
  const bool selection = cursor_ != anchor_;
  QMenu menu(this);
  menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &LogView::undo)->setEnabled(!undo_.empty());
  menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &LogView::redo)->setEnabled(!redo_.empty());
  menu.addSeparator();
  menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &LogView::cut)->setEnabled(selection);
  menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &LogView::copy)->setEnabled(selection);
  menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &LogView::paste)
      ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
  menu.addAction(tr("Delete"), this, [this] { removeAfter(false); })->setEnabled(selection);
  menu.addSeparator();
  menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &LogView::selectAll)
      ->setEnabled(!text_.all().empty());
  menu.exec(event->globalPos());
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
  if (utf16Revision_ == revision_ && utf16Starts_.size() == text_.lineCount()) return;
  utf16Starts_.assign(text_.lineCount(), 0);
  for (std::size_t line = 1; line < text_.lineCount(); ++line)
    utf16Starts_[line] = utf16Starts_[line - 1] + utf16Position(text_.line(line - 1), text_.line(line - 1).size()) + 1;
  utf16Revision_ = revision_;
}

}  // namespace quorvane::qt
