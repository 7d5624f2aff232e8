#include "qt/debug_log_pane.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvane {

void PlainTextLogPane::replace(std::string_view utf8) { put(utf8, true); }

void PlainTextLogPane::append(std::string_view utf8) { put(utf8, false); }

void PlainTextLogPane::put(std::string_view utf8, bool replace) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // The program's own writes are not the user's edits: keep them off the undo stack,
  // which would otherwise hold a second copy of the whole log.
  QTextDocument& doc = *pane_.document();
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  if (replace) {
    pane_.setPlainText(text);
  } else {
    // Appends go after whatever the pane holds, so text the user typed stays in front.
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    end.insertText(text);
  }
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

}  // namespace quorvane
