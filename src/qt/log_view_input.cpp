// The debug log pane's keys, input methods, mouse and context menu, each turned into a
// move of the cursor or an edit.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextLayout>
#include <algorithm>

#include "qt/log_view.h"

namespace quorvane::qt {

namespace {

// Keys such as Shift alone carry no text, and Escape carries a control character; both fail here.
// Tab is let in by name because isPrint() refuses it.
bool printable(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
}

}  // namespace

// --- Keys, input methods, the mouse ---

void LogView::keyPressEvent(QKeyEvent* event) {
  struct Binding {
    QKeySequence::StandardKey key;
    Move move;
    bool select;
  };
  // Line and block keys share the same moves, so in a wrapped line both go to the edges of the
  // row, not of the whole line. The first binding that matches wins.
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
      // Ends the run of typing, so what is typed after a move is undone separately even if the
      // cursor came back to the same place.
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
  // The second test also takes Backspace with Shift held, so a user typing capitals can still
  // delete; with Control or Alt it is left to the bindings.
  if (is(QKeySequence::Backspace) || (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)))
    return removeBefore(false);
  // Enter counts as typing: it replaces the selection, and otherwise joins the characters typed
  // before it into one undo step.
  if (is(QKeySequence::InsertParagraphSeparator) || is(QKeySequence::InsertLineSeparator))
    return change(std::min(cursor_, anchor_), std::max(cursor_, anchor_), "\n", true);
  // The Control test keeps a shortcut that carries printable text from being typed into the log.
  if (printable(event->text()) && !(event->modifiers() & Qt::ControlModifier))
    return change(std::min(cursor_, anchor_), std::max(cursor_, anchor_), typed(event->text()), true);
  // Left unaccepted, so that a parent widget can still act on the key.
  event->ignore();
}

void LogView::inputMethodEvent(QInputMethodEvent* event) {
  // An event that only updates the composition skips this, so unfinished text enters neither the
  // log nor the undo records.
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    // Unless the input method names a range, the committed text replaces the selection, as a typed
    // character does.
    std::size_t from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
      // Relative to the cursor, in the cursor's line.
      const std::size_t line = text_.lineOf(cursor_), start = text_.lineStart(line);
      const std::string_view bytes = text_.line(line);
      // Signed, because the start is usually before the cursor: with the cursor at unit 5, a start
      // of -2 and a length of 2 replace units 3 to 5. The next line stops it at the line's start.
      const qsizetype at = static_cast<qsizetype>(utf16Position(bytes, cursor_ - start)) + event->replacementStart();
      const std::size_t first = static_cast<std::size_t>(std::max<qsizetype>(0, at));
      from = start + byteOffset(bytes, first);
      to = start + byteOffset(bytes, first + static_cast<std::size_t>(event->replacementLength()));
    }
    change(from, to, typed(event->commitString()), true);
  }
  preedit_ = event->preeditString();
  // The cursor stands after the composed text unless an attribute below places it within.
  preeditCursor_ = static_cast<int>(preedit_.size());
  for (const QInputMethodEvent::Attribute& a : event->attributes())
    if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = a.start;
  // The kept layout still shows the previous composition. The line is looked up only now because
  // the commit above may have moved the cursor to another one.
  layouts_.erase(text_.lineOf(cursor_));
  viewport()->update();
  event->accept();
}

QVariant LogView::inputMethodQuery(Qt::InputMethodQuery query) const {
  auto& self = const_cast<LogView&>(*this);  // laying a line out to answer changes nothing shown
  // Input methods are told of the cursor's line alone. Positions count from its start, which
  // matches how inputMethodEvent() reads the replacement range.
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
      // The rectangle is in the viewport's coordinates, while Qt expects the widget's, so the
      // viewport's own position is added.
      return at.translated(viewport()->pos());
    }
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(utf16Position(bytes, cursor_ - start));
    case Qt::ImAnchorPosition:
      // The anchor may be in another line and is then moved to the nearer end of this one: for a
      // line from 20 to 30, an anchor at 5 is reported as 0.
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
  // Worked out before the cursor moves, since putCursor() may scroll and put other text under the
  // same point.
  const std::size_t at = offsetAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    // Shift keeps the anchor, so the click extends the selection to the point.
    putCursor(at, event->modifiers() & Qt::ShiftModifier);
  } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
    // Collapses the selection first: a middle click inserts at the point and replaces nothing.
    // With `byTyping` false, the paste is an undo step of its own.
    putCursor(at, false);
    if (!pasted.isEmpty()) change(at, at, typed(pasted), false);
  }
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  // The anchor stays where the button went down, so dragging selects from there to the pointer.
  if (event->buttons() & Qt::LeftButton) putCursor(offsetAt(event->position().toPoint()), true);
}

void LogView::mouseReleaseEvent(QMouseEvent*) { selectionToPrimary(); }

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto [from, to] = wordAt(offsetAt(event->position().toPoint()));
  // Set directly, because putCursor() keeps the anchor when selecting. The cursor ends up after
  // the word, and a later Shift move extends from there.
  anchor_ = from;
  putCursor(to, true);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  // The texts Qt's own text boxes use, in the user's language where Qt is translated.
  const auto tr = [](const char* text) { return QCoreApplication::translate("QWidgetTextControl", text); };
  const bool selection = cursor_ != anchor_;
  QMenu menu(this);
  // What is enabled is decided once, as the menu opens, from the records, the selection and the
  // clipboard at that moment.
  menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &LogView::undo)->setEnabled(!undo_.empty());
  menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &LogView::redo)->setEnabled(!redo_.empty());
  menu.addSeparator();
  menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &LogView::cut)->setEnabled(selection);
  menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &LogView::copy)->setEnabled(selection);
  menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &LogView::paste)
      ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
  // With a selection removeAfter() deletes just that, and without one the entry is disabled, so it
  // never takes the character after the cursor.
  menu.addAction(tr("Delete"), this, [this] { removeAfter(false); })->setEnabled(selection);
  menu.addSeparator();
  menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &LogView::selectAll)
      ->setEnabled(!text_.all().empty());
  // Blocks until the menu closes, which is why the menu can live on the stack.
  menu.exec(event->globalPos());
}

}  // namespace quorvane::qt
