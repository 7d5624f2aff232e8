#include "qt/debug_log_pane.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace quorvane::qt {

namespace {
// Qt's plain-text pane keeps a layout object for every line once its width changes, and
// the start-up log can hold tens of thousands of lines. So before a text too long for the
// pane goes in, the pane takes the width it will keep: its vertical scroll bar, which
// the text will need, in place, and the resize that a hidden pane would otherwise get
// only when the window is first shown, handled now on the still empty document.
void settleWidthFor(QPlainTextEdit& pane, std::string_view text) {
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (lines * static_cast<std::size_t>(pane.fontMetrics().lineSpacing()) <= static_cast<std::size_t>(pane.height()))
    return;
  const Qt::ScrollBarPolicy policy = pane.verticalScrollBarPolicy();
  pane.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The pane first, as it places the viewport, then the viewport the text is laid out in.
  for (QWidget* widget : {static_cast<QWidget*>(&pane), pane.viewport()}) {
    if (!widget->testAttribute(Qt::WA_PendingResizeEvent)) continue;
    QResizeEvent resize(widget->size(), QSize());
    QCoreApplication::sendEvent(widget, &resize);
    widget->setAttribute(Qt::WA_PendingResizeEvent, false);
  }
  pane.setVerticalScrollBarPolicy(policy);  // the text keeps the bar shown from now on
}
// The next piece of `text` from `from` on: about 64 KiB ending after a line feed, so no
// character is cut and the pieces read as the whole would.
std::string_view nextPiece(std::string_view text, std::size_t from) {
  constexpr std::size_t kPiece = 64 * 1024;
  if (text.size() - from <= kPiece) return text.substr(from);
  std::size_t end = text.rfind('\n', from + kPiece);
  if (end == std::string_view::npos || end < from) end = text.find('\n', from + kPiece);
  return end == std::string_view::npos ? text.substr(from) : text.substr(from, end + 1 - from);
}
}  // namespace

void PlainTextLogPane::replace(std::string_view utf8) { put(utf8, true); }

void PlainTextLogPane::append(std::string_view utf8) { put(utf8, false); }

void PlainTextLogPane::put(std::string_view utf8, bool replace) {
  // The program's own writes are not the user's edits: keep them off the undo stack,
  // which would otherwise hold a second copy of the whole log.
  QTextDocument& doc = *pane_.document();
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  if (replace) pane_.setPlainText(QString());
  if (doc.isEmpty()) settleWidthFor(pane_, utf8);
  // Appends go after whatever the pane holds, so text the user typed stays in front. One
  // edit in pieces: the pane sees one change, and a log of megabytes is never held as
  // one more text, nor copied whole again inside the document.
  QTextCursor end(&doc);
  end.movePosition(QTextCursor::End);
  end.beginEditBlock();
  for (std::size_t from = 0; from < utf8.size();) {
    const std::string_view piece = nextPiece(utf8, from);
    end.insertText(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    from += piece.size();
  }
  end.endEditBlock();
  doc.setUndoRedoEnabled(undo);

  pane_.moveCursor(QTextCursor::End);
  QScrollBar& bar = *pane_.verticalScrollBar();
  bar.setValue(bar.maximum());
}

std::string PlainTextLogPane::text() {
  // The raw text keeps no-break spaces, which toPlainText() would turn into blanks;
  // only the document's paragraph ends need turning back into line feeds.
  QString raw = pane_.document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, u'\n');
  return raw.toStdString();
}

}  // namespace quorvane::qt
