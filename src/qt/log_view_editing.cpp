// The debug log pane's cursor and the user's edits of its text: moves, typing, deleting,
// undo and redo, and the clipboard.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

#include "qt/log_view.h"

namespace quorvane::qt {

// --- The cursor ---

std::size_t LogView::moved(std::size_t from, Move move) {
  // Layouts count UTF-16 units within one line, the view counts bytes over the whole text. `at` is
  // the start in the layout's units and inLine() converts back: in a line "éa" starting at byte
  // 10, byte 12 is unit 1 and unit 2 is byte 13.
  const std::size_t line = text_.lineOf(from), start = text_.lineStart(line);
  const std::string_view bytes = text_.line(line);
  const auto inLine = [&](int utf16) { return start + byteOffset(bytes, static_cast<std::size_t>(utf16)); };
  const int at = static_cast<int>(utf16Position(bytes, from - start));
  const auto vertical = [&](bool down, int times) {
    Row r = rowOf(from);
    // Measured on the first vertical move only and kept for the following ones, so passing through
    // a short row does not lose the column. A negative value means not yet measured.
    if (wantedX_ < 0) wantedX_ = layoutOf(r.line).lineAt(r.row).cursorToX(at);
    for (int i = 0; i < times; ++i) r = down ? next(r) : previous(r);
    const QTextLine row = layoutOf(r.line).lineAt(r.row);
    return text_.lineStart(r.line) + byteOffset(text_.line(r.line), static_cast<std::size_t>(row.xToCursor(wantedX_)));
  };
  // One row fewer than fit, so a row stays in view as context, but at least one. A height of 200
  // with rows of 18 fits 11 and moves 10.
  const int page = std::max(1, static_cast<int>(viewport()->height() / rowHeight()) - 1);
  switch (move) {
    case Move::left:
    case Move::wordLeft:
      // A layout knows only its own line, so crossing to another is done here, for word moves too.
      // One byte is enough, as the line break is a single "\n".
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
      // The last row is not wrapped, so its end is the line's own end.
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
  // Clamped before the anchor copies it, so both stay within the text.
  cursor_ = std::min(offset, text_.size());
  if (!select) anchor_ = cursor_;
  ensureCursorVisible();
  restartBlinking();
  notifyCursor();
  // A plain move selects nothing and leaves the primary selection alone.
  if (select) selectionToPrimary();
}

void LogView::moveCursor(Move move, bool select) {
  const bool vertical = move == Move::up || move == Move::down || move == Move::pageUp || move == Move::pageDown;
  // A sideways move gives up the kept column; the next vertical one measures it afresh.
  if (!vertical) wantedX_ = -1;
  // Without shift, a selection collapses to its own end in the direction of the move.
  if (!select && cursor_ != anchor_ && (move == Move::left || move == Move::right)) {
    wantedX_ = -1;
    return putCursor(move == Move::left ? std::min(cursor_, anchor_) : std::max(cursor_, anchor_), false);
  }
  putCursor(moved(cursor_, move), select);
}

void LogView::setSelection(std::size_t anchor, std::size_t cursor) {
  // The anchor goes first, as putCursor() leaves it alone when selecting. Equal offsets give a
  // bare cursor.
  anchor_ = std::min(anchor, text_.size());
  wantedX_ = -1;
  putCursor(cursor, true);
}

void LogView::restartBlinking() {
  if (!hasFocus()) return;
  cursorShown_ = true;
  // The flash time covers a whole cycle, on and off, so the timer runs at half: 1000 ms toggles
  // every 500. With zero or less the cursor stays lit.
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
  // Leaves early because utf16Of() needs positions over the whole text, a cost worth paying only
  // when someone listens.
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent event(this, static_cast<int>(utf16Of(cursor_)));
  QAccessible::updateAccessibility(&event);
}

// --- The user's edits ---

// What the user types or pastes, as the log's bytes: its lines break at "\n" only.
std::string LogView::typed(const QString& text) {
  QString lines = text;
  // Pairs go first; otherwise "\r\n" would become two line breaks when the lone "\r" is replaced
  // below.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QChar breaking : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
    lines.replace(breaking, QChar(u'\n'));
  return lines.toStdString();
}

void LogView::edit(std::size_t from, std::size_t to, std::string_view utf8) { change(from, to, utf8, false); }

void LogView::change(std::size_t from, std::size_t to, std::string_view utf8, bool byTyping) {
  // `from` is settled first because it is the lower bound for `to`; a reversed range becomes an
  // empty one at `from`.
  from = std::min(from, text_.size());
  to = std::clamp(to, from, text_.size());
  if (from == to && utf8.empty()) return;
  // Undone edits hold offsets into the text as it was, which this change makes stale. A change
  // that does nothing has returned above and keeps them.
  redo_.clear();
  // Characters typed one after another are undone together.
  if (byTyping && typing_ && !undo_.empty() && from == to && undo_.back().removed.empty() &&
      undo_.back().at + undo_.back().inserted.size() == from) {
    // With "ab" typed at 5, the record ends at 7; a "c" typed at 7 joins it, and one undo removes
    // "abc". The record keeps the cursor from before its first character.
    undo_.back().inserted.append(utf8);
    apply({from, {}, std::string(utf8), cursor_, anchor_}, true);
  } else {
    // The removed bytes and the cursor are copied now, since apply() overwrites both.
    Edit e{from, std::string(text_.all().substr(from, to - from)), std::string(utf8), cursor_, anchor_};
    apply(e, true);
    undo_.push_back(std::move(e));
  }
  typing_ = byTyping;
}

// Shared by new edits, undo and redo: forward puts `inserted` in place of `removed`, backward the
// reverse, at the same offset.
void LogView::apply(const Edit& e, bool forward) {
  const std::string& out = forward ? e.removed : e.inserted;
  const std::string& in = forward ? e.inserted : e.removed;
  const bool told = QAccessible::isActive();
  const std::size_t position = told ? utf16Of(e.at) : 0;
  text_.replace(e.at, e.at + out.size(), in);
  // Layouts are kept by line number, which an added or removed line shifts. The top row may also
  // be gone, so it is corrected before the cursor is brought into view.
  forgetLayouts();
  top_ = valid(top_);
  if (forward) {
    cursor_ = anchor_ = e.at + in.size();
  } else {
    // Undo brings back the selection the edit replaced as well as the cursor.
    cursor_ = e.cursorBefore;
    anchor_ = e.anchorBefore;
  }
  wantedX_ = -1;
  ensureCursorVisible();
  updateScrollBar();
  restartBlinking();
  if (told) {
    // Sent after the text has changed, so a listener that asks back reads the new text. A
    // replacement is told as a removal followed by an insertion.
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
  // The next typed character starts a record of its own instead of growing one that was just
  // replayed.
  typing_ = false;
}

void LogView::removeBefore(bool word) {
  if (cursor_ != anchor_) return edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), {});
  if (cursor_ == 0) return;
  // At a line's start the byte before the cursor is the line break, and removing it joins the two
  // lines.
  const std::size_t line = text_.lineOf(cursor_), start = text_.lineStart(line);
  // One character back, not a whole cluster, so an accent typed last goes on its own.
  const std::size_t from = word               ? moved(cursor_, Move::wordLeft)
                           : cursor_ == start ? cursor_ - 1
                                              : start + previousCharStart(text_.line(line), cursor_ - start);
  edit(from, cursor_, {});
}

void LogView::removeAfter(bool word) {
  if (cursor_ != anchor_) return edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), {});
  // Unlike Backspace this takes a whole cluster. At the end of the text the range is empty and
  // change() drops it.
  edit(cursor_, moved(cursor_, word ? Move::wordRight : Move::right), {});
}

std::string LogView::selectedText() const {
  const std::size_t from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
  return std::string(text_.all().substr(from, to - from));
}

void LogView::copy() const {
  // Bytes that are not valid UTF-8 are copied as U+FFFD, so the clipboard need not match the log
  // byte for byte.
  if (cursor_ != anchor_) QGuiApplication::clipboard()->setText(shown(selectedText()));
}

void LogView::cut() {
  if (cursor_ == anchor_) return;
  // Copies first, because the edit collapses the selection.
  copy();
  edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), {});
}

void LogView::paste() {
  const QString pasted = QGuiApplication::clipboard()->text();
  // A clipboard without text leaves the selection in place instead of deleting it.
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
  // Stays on a boundary that starts a word, else goes back to one. In "foo bar", offset 5 gives
  // "bar", while offset 3, just after "foo", gives "foo".
  if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
    words.toPreviousBoundary();
  // In an empty line the finder reports -1, and both ends fall on the line's start.
  const qsizetype from = std::max<qsizetype>(0, words.position());
  const qsizetype to = words.toNextBoundary();
  return {start + byteOffset(bytes, static_cast<std::size_t>(from)),
          start + byteOffset(bytes, static_cast<std::size_t>(to < 0 ? text.size() : to))};
}

}  // namespace quorvane::qt
