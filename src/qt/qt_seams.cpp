/*
 * Turns the form layer's messages and its file and folder requests into Qt dialogs, and hands the
 * answers back as plain strings. Both choosers follow one path: make the dialog if there is none,
 * set it up from the request, pass it to show_, and read an empty text as a cancel. They report
 * that cancel differently: chooseFile gives back the request's own file name, chooseFolder an
 * empty string.
 */
#include "qt/qt_seams.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quorvane::qt {

void QtMessageBoxes::warning(const Message& message) {
  QMessageBox::warning(&parent_, QString::fromStdString(message.caption), QString::fromStdString(message.text),
                       QMessageBox::Ok);
}

bool QtMessageBoxes::confirm(const Message& message) {
  // No is the default button, so pressing Enter at once declines; closing the box does not give
  // Yes either.
  return QMessageBox::question(&parent_, QString::fromStdString(message.caption), QString::fromStdString(message.text),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void QtMessageBoxes::inform(const Message& message) {
  QMessageBox::information(&parent_, QString::fromStdString(message.caption), QString::fromStdString(message.text),
                           QMessageBox::Ok);
}

std::unique_ptr<QDialog> textDialog(QWidget& parent, const Message& message) {
  // Owned by the pointer and also a child of parent. Destroying it through the pointer takes it
  // off the parent's list, so it is deleted once, provided the pointer goes before the parent
  // does.
  auto dialog = std::make_unique<QDialog>(&parent);
  dialog->setObjectName("textDialog");
  dialog->setWindowTitle(QString::fromStdString(message.caption));
  auto* layout = new QVBoxLayout(dialog.get());
  auto* text = new QPlainTextEdit(QString::fromStdString(message.text), dialog.get());
  text->setObjectName("textPane");
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog.get());
  // Close has the reject role, so its click arrives as rejected; without this connection the
  // button would do nothing.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  layout->addWidget(buttons);
  dialog->resize(900, 600);
  return dialog;
}

// The temporary pointer lives until the end of the statement, so the dialog outlasts exec() and is
// destroyed once closed.
void QtMessageBoxes::showText(const Message& message) { textDialog(parent_, message)->exec(); }

QtFileDialog::QtFileDialog(QWidget& parent, Show show) : parent_(parent), show_(std::move(show)) {}

QString QtFileDialog::showModally(QFileDialog& dialog) {
  // The emptiness test guards constFirst(), which must not be called on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

std::string QtFileDialog::chooseFile(const form::FileDialogRequest& request) {
  // The parent owns the dialog; the QPointer turns null if it is deleted, and the next call then
  // makes another.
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
  // With "a.png" in the request, a cancel returns "a.png", the same as choosing nothing new.
  return chosen.isEmpty() ? request.fileName : chosen.toStdString();
}

std::string QtFileDialog::chooseFolder(const form::FolderDialogRequest& request) {
  if (!folderDialog_) folderDialog_ = new QFileDialog(&parent_);
  QFileDialog& d = *folderDialog_;
  d.setFileMode(QFileDialog::Directory);
  d.setOption(QFileDialog::ShowDirsOnly, true);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  // Without an initial folder the reused dialog keeps the directory it already has.
  if (!request.initialDirectory.empty()) d.setDirectory(QString::fromStdString(request.initialDirectory));
  d.setWindowTitle(QString::fromStdString(request.title));
  return show_(d).toStdString();
}

}  // namespace quorvane::qt
