#pragma once
// The modal boxes the window shows, behind a seam: the program uses Qt's own, tests give
// preset answers and record what was shown, so nothing waits for a person.
#include <QString>

class QFileDialog;
class QWidget;

namespace quorvane {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal box with the text, the caption, one OK button and the exclamation icon.
  virtual void warning(QWidget* parent, const QString& text, const QString& caption) = 0;
  // Shows the dialog modally; the file name it ends with, empty after a cancel.
  virtual QString chooseFile(QFileDialog& dialog) = 0;
};

class QtDialogs final : public Dialogs {
 public:
  void warning(QWidget* parent, const QString& text, const QString& caption) override;
  QString chooseFile(QFileDialog& dialog) override;
};

}  // namespace quorvane
