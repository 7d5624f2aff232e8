#include "app/pane_debug_log.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvane {

PaneDebugLog::PaneDebugLog(QPlainTextEdit& pane) : pane_(pane) {}

void PaneDebugLog::set(std::string_view text) {
  replace_ = true;
  pending_.assign(text);
}

void PaneDebugLog::append(std::string_view text) { pending_.append(text); }

void PaneDebugLog::flush() {
  if (!replace_ && pending_.empty()) return;
  const QString text = QString::fromUtf8(pending_.data(), static_cast<qsizetype>(pending_.size()));
  std::string().swap(pending_);  // a start-up buffer can be many megabytes

  // The program's own writes are not the user's edits: keep them off the undo stack,
  // which would otherwise hold a second copy of the whole log.
  QTextDocument& doc = *pane_.document();
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  if (replace_) {
    pane_.setPlainText(text);
  } else {
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    end.insertText(text);
  }
  doc.setUndoRedoEnabled(undo);
  replace_ = false;

  pane_.moveCursor(QTextCursor::End);
  QScrollBar& bar = *pane_.verticalScrollBar();
  bar.setValue(bar.maximum());
}

std::string PaneDebugLog::text() {
  flush();
  // The raw text keeps no-break spaces, which toPlainText() would turn into blanks;
  // only the document's paragraph ends need turning back into line feeds.
  QString raw = pane_.document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, u'\n');
  return raw.toStdString();
}

}  // namespace quorvane
