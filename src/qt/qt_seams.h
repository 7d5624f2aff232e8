#pragma once
// The layer's message boxes and file dialog, shown with Qt's own.
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "form/seams.h"

namespace quorvane::qt {

// The window showText shows: the caption, the text in a read-only pane of a fixed-width
// font, and a Close button.
std::unique_ptr<QDialog> textDialog(QWidget& parent, const Message& message);

class QtMessageBoxes final : public form::MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget& parent) : parent_(parent) {}
  void warning(const Message& message) override;
  bool confirm(const Message& message) override;
  void inform(const Message& message) override;
  void showText(const Message& message) override;

 private:
  QWidget& parent_;
};

// One dialog for the window's life, made on first use (most runs never open it, and
// start-up stays light) and set up afresh from the request before every display.
class QtFileDialog final : public form::FileDialog {
 public:
  // Shows the dialog modally; the chosen file, or an empty text after a cancel.
  using Show = std::function<QString(QFileDialog&)>;
  explicit QtFileDialog(QWidget& parent, Show show = showModally);

  std::string chooseFile(const form::FileDialogRequest& request) override;
  // The folder dialog: a dialog of its own, so neither one's set-up leaks into the other.
  std::string chooseFolder(const form::FolderDialogRequest& request) override;
  QFileDialog* dialog() const { return dialog_; }

  static QString showModally(QFileDialog& dialog);

 private:
  QWidget& parent_;
  Show show_;
  QPointer<QFileDialog> dialog_;
  QPointer<QFileDialog> folderDialog_;
};

}  // namespace quorvane::qt
