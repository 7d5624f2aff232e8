#include "qt/qt_seams.h"

#include <QMessageBox>

namespace quorvane {

void QtMessageBoxes::warning(const Message& message) {
  QMessageBox::warning(&parent_, QString::fromStdString(message.caption), QString::fromStdString(message.text),
                       QMessageBox::Ok);
}

QtFileDialog::QtFileDialog(QWidget& parent, Show show) : parent_(parent), show_(std::move(show)) {}

QString QtFileDialog::showModally(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

std::string QtFileDialog::chooseFile(const form::FileDialogRequest& request) {
  if (!dialog_) dialog_ = new QFileDialog(&parent_);
  QFileDialog& d = *dialog_;
  d.setDirectory(QString::fromStdString(request.initialDirectory));
  d.setNameFilter(QString::fromStdString(request.filterLabel));  // the label names its pattern
  d.selectFile(QString::fromStdString(request.fileName));
  d.setWindowTitle(QString::fromStdString(request.title));
  d.setFileMode(QFileDialog::ExistingFile);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's dialog never changes the working directory, so there is nothing to restore.
  const QString chosen = show_(d);
  return chosen.isEmpty() ? request.fileName : chosen.toStdString();
}

}  // namespace quorvane
