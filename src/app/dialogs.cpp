/*
 * Shows the modal boxes with Qt's own widgets; a cancelled dialog, or one accepted with nothing
 * selected, gives an empty string.
 */
#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quorvane {

void QtDialogs::warning(QWidget* parent, const QString& text, const QString& caption) {
  QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
}

QString QtDialogs::chooseFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace quorvane
