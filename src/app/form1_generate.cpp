// "Generate GDB" and "Choose file..": the window's side of the generate command and the
// season icon; the checks and the writes themselves are in generation/.
#include <QDir>
#include <QFileDialog>

#include "app/form1.h"
#include "app/settings_binding.h"
#include "generation/generate_command.h"

namespace quorvane {

namespace {
std::string text(const QLineEdit& box) { return box.text().toStdString(); }
std::string text(const QComboBox& box) { return box.currentText().toStdString(); }
}  // namespace

SeasonSettings Form1::seasonSettings() {
  SeasonSettings s;
  for (const DaySetting& day : kDaySettings) s.*day.field = text(*(this->*day.box));
  for (const NumberSetting& number : kNumberSettings) s.*number.field = (this->*number.box)->readValue();
  return s;
}

void Form1::setDialogs(std::unique_ptr<Dialogs> dialogs) { dialogs_ = std::move(dialogs); }

void Form1::warn(const Message& message) {
  endAction();  // the pane shows what led to the box while it is open
  dialogs_->warning(this, QString::fromStdString(message.text), QString::fromStdString(message.caption));
}

void Form1::button1_Click_1() {
  ActionEnd end(*this);
  const std::string code = text(*textBox2);
  const std::string seasonName = text(*textBox1);
  const std::string iconPath = text(*textBox3);

  std::optional<Message> refused = checkEntries(code, seasonName, iconPath);
  if (refused) warn(*refused);
  // Both lists are collected on every click, with their debug texts, checks failed or not.
  std::vector<std::string> tracks = getCheckedTracks2();
  std::vector<std::string> cars = getChecked();
  if (!refused) {
    refused = checkSelection(tracks.size(), cars.size());
    if (refused) warn(*refused);
  }
  if (refused) return;

  GenerateInput input{readRegistry().value_or(""), std::move(cars), trimmedCode(code), code,
                      std::move(tracks),           seasonName,      seasonSettings(),  iconPath};
  Diagnostics d = diagnostics();
  CarFilesOutcome beforeStop;
  Result<GenerateReport> run = generateSeason(input, d, updateCarFile, &beforeStop);
  if (!run) {
    warn(writeFailureMessage(run.failure(), beforeStop));
  } else if (std::optional<Message> warning = summaryWarning(run.value())) {
    warn(*warning);
  }
}

void Form1::button6_Click() {
  ActionEnd end(*this);
  // Made on first use: most runs never open it, and start-up stays light.
  if (!openFileDialog1) openFileDialog1 = new QFileDialog(this);
  QFileDialog& dialog = *openFileDialog1;
#ifdef _WIN32
  dialog.setDirectory(QStringLiteral("c:\\"));
#else
  dialog.setDirectory(QDir::homePath());  // no drive letters here
#endif
  dialog.setNameFilter(QStringLiteral("tga files (*.tga)"));
  dialog.selectFile(QString());
  dialog.setWindowTitle(QStringLiteral("Select season icon file"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  textBox3->setText(dialogs_->chooseFile(dialog));
}

}  // namespace quorvane
