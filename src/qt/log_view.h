#pragma once
// The debug log's pane in the Qt window: an editable, wrapping text view over the log's
// UTF-8 bytes (log_text.h). Only the lines in view are laid out and drawn, so a start-up
// log of tens of thousands of lines costs the first paint a few lines, and its memory
// the bytes and an offset per line. The layer hands it the log in large pieces at the
// end of each action; after each the pane shows the end. The user may type, select,
// copy, paste and undo what they typed, as in any text box; the program's writes are
// not undoable.
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "form/seams.h"
#include "qt/log_text.h"

class QTextLayout;

namespace quorvane::qt {

class LogView final : public QAbstractScrollArea, public form::DebugLogPane {
  Q_OBJECT

 public:
  explicit LogView(QWidget* parent = nullptr);
  ~LogView() override;

  // form::DebugLogPane: the program's writes. Each is one change, and scrolls to the end.
  void replace(std::string_view utf8) override;
  void append(std::string_view utf8) override;
  void take(std::string utf8, bool replacing) override;
  std::string text() override { return std::string(text_.all()); }

  QString toPlainText() const { return shown(text_.all()); }
  // Text as the pane shows it: each character of the bytes, an ill-formed byte as U+FFFD.
  static QString shown(std::string_view utf8);
  const LogText& log() const { return text_; }
  // The cursor and the selection's other end, as byte offsets.
  std::size_t cursorOffset() const { return cursor_; }
  std::size_t anchorOffset() const { return anchor_; }
  void setSelection(std::size_t anchor, std::size_t cursor);
  // The user's edit of [from, to), as typing or pasting there would make it.
  void edit(std::size_t from, std::size_t to, std::string_view utf8);
  // Where the character at `offset` is drawn, in the viewport; empty when out of view.
  QRect characterRect(std::size_t offset);
  // The offset of the character under a point of the viewport.
  std::size_t offsetAt(QPoint point);
  // Scrolls as little as shows the row holding `offset`.
  void scrollTo(std::size_t offset);

  // Positions as Qt's accessibility counts them: UTF-16 units over the whole text.
  std::size_t utf16Of(std::size_t offset) const;
  std::size_t offsetOfUtf16(std::size_t utf16) const;
  std::size_t utf16Size() const;

 public slots:
  void undo();
  void redo();
  void cut();
  void copy() const;
  void paste();
  void selectAll();

 signals:
  // The program replaced or appended text: once per call, however long the text.
  void textPushed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // A place in the view: a line and one of its rows, as wrapping breaks it.
  struct Row {
    std::size_t line = 0;
    int row = 0;
    bool operator==(const Row&) const = default;
  };
  QTextLayout& layoutOf(std::size_t line);
  void forgetLayouts();
  int textWidth() const;
  qreal rowHeight() const;
  Row valid(Row r);          // the same place, or the nearest there is, after the text or its width changed
  Row topShowing(Row last);  // the first row in view when `last` is the last that fits
  Row bottom();              // the first row in view when the end is at the bottom
  Row next(Row r);
  Row previous(Row r);
  Row rowOf(std::size_t offset);
  qreal yOf(Row r);  // of a row's top, in the viewport
  void showRow(Row top);
  void updateScrollBar();
  void ensureCursorVisible();
  void pushed();
  void change(std::size_t from, std::size_t to, std::string_view utf8, bool byTyping);
  static std::string typed(const QString& text);  // what the user types or pastes, as the log's bytes

  enum class Move { left, right, wordLeft, wordRight, up, down, pageUp, pageDown, rowStart, rowEnd, start, end };
  std::size_t moved(std::size_t from, Move move);
  void moveCursor(Move move, bool select);
  void putCursor(std::size_t offset, bool select);
  void removeBefore(bool word);
  void removeAfter(bool word);
  std::string selectedText() const;
  void selectionToPrimary() const;
  std::pair<std::size_t, std::size_t> wordAt(std::size_t offset);  // the word's bytes, [first, second)
  void restartBlinking();
  void notifyCursor();

  struct Edit {
    std::size_t at;
    std::string removed, inserted;
    std::size_t cursorBefore, anchorBefore;
  };
  void apply(const Edit& e, bool forward);
  void replay(std::vector<Edit>& from, std::vector<Edit>& to, bool forward);  // undo or redo the last of `from`

  LogText text_;
  std::size_t cursor_ = 0, anchor_ = 0;
  qreal wantedX_ = -1;  // where up and down keep the cursor, as the user last put it
  Row top_;
  bool followEnd_ = true;     // the view shows the end, whatever its width does to the lines
  bool settingBar_ = false;   // the scroll bar follows the view, not the user
  bool cursorShown_ = false;  // the blinking cursor's phase
  QBasicTimer blink_;
  QString preedit_;  // what an input method is composing, shown at the cursor
  int preeditCursor_ = 0;
  std::unordered_map<std::size_t, std::unique_ptr<QTextLayout>> layouts_;  // lines shown lately
  int laidWidth_ = 0;                                                      // the width they were laid out at
  std::vector<Edit> undo_, redo_;
  bool typing_ = false;  // the last edit was typed, so the next typed character joins it
  // The UTF-16 position where each line starts, made only when accessibility asks.
  void indexUtf16() const;
  std::uint64_t revision_ = 0;  // counts the changes of the text
  mutable std::uint64_t utf16Revision_ = ~std::uint64_t{0};
  mutable std::vector<std::size_t> utf16Starts_;
};

}  // namespace quorvane::qt
