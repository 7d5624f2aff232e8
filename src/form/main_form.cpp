#include "form/main_form.h"

#include <cstdlib>

#include "catalogue/track_catalogue.h"
#include "form/controls.h"
#include "form/installation_notice.h"
#include "generation/generate_command.h"
#include "platform/filesystem.h"
#include "platform/registry.h"

namespace quorvane::form {

void PaneLog::set(std::string_view text) {
  replace_ = true;
  pending_.assign(text);
}

void PaneLog::append(std::string_view text) { pending_.append(text); }

void PaneLog::flush() {
  if (!replace_ && pending_.empty()) return;
  if (replace_)
    pane_->replace(pending_);
  else
    pane_->append(pending_);
  replace_ = false;
  std::string().swap(pending_);  // a start-up's texts can be many megabytes
}

std::string PaneLog::text() {
  flush();
  return pane_->text();
}

// One user action: the installation is looked up at most once while it runs, and what it
// wrote reaches the pane and standard output however it ends.
class MainForm::Action {
 public:
  explicit Action(MainForm& form) : form_(form) {}
  ~Action() { form_.endAction(); }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  platform::LookupScope lookup_;
  MainForm& form_;
};

MainForm::MainForm(FormView& view, FormSeams seams, std::ostream& console)
    : view_(view), seams_(seams), trace_(console), log_(*seams.debugLogPane), tracks_(view) {}

void MainForm::endAction() {
  log_.flush();
  trace_.flush();
}

void MainForm::warn(const Message& message) {
  endAction();  // the pane shows what led to the box while it is open
  seams_.messageBoxes->warning(message);
}

void MainForm::startUp() {
  Action action(*this);
  applyDefaults();
  const std::optional<std::string> dir = reportInstallation();
  if (!dir) return;
  Diagnostics d = diagnostics();
  fillCarTree(getAllCars(*dir + "\\GameData\\Teams\\", d));
  // The track scan looks the directory up again by itself; the action's lookup answers.
  // A missing or unlistable Locations directory leaves the list empty; the refill still runs.
  fillTracks(getTracks(platform::readInstallDir().value_or(""), d).value_or(std::vector<std::string>{}));
}

void MainForm::applyDefaults() {
  for (const Control& c : controls()) {
    if (c.kind == Kind::numberBox)
      view_.setNumber(c.id, defaultNumber(c));
    else if (c.kind == Kind::dayBox)
      view_.setText(c.id, defaultDay(c));
  }
}

std::optional<std::string> MainForm::reportInstallation() {
  const platform::InstallationSearch search = platform::searchInstallation();
  log_.set("installed in " + search.installDir.value_or("") + "\n");
  const bool found = search.installDir && platform::isDirectory(*search.installDir);
  view_.setText(ControlId::installationNotice, installationNotice(search, found));
  return search.installDir;
}

void MainForm::fillCarTree(const std::vector<klasse>& allCars) {
  cars_.fill(allCars);
  view_.showCarTree(cars_);
}

void MainForm::fillTracks(const std::vector<std::string>& names) { tracks_.fillNotAdded(names, log_); }

SeasonSettings MainForm::seasonSettings() {
  SeasonSettings s;
  for (const Control& c : controls()) {
    if (c.kind == Kind::numberBox)
      s.*c.number = view_.number(c.id);
    else if (c.kind == Kind::dayBox)
      s.*c.day = view_.text(c.id);
  }
  return s;
}

std::vector<std::string> MainForm::checkedCarFiles() {
  return cars_.checkedCarFiles([] { return platform::readInstallDir(); }, log_);
}

std::vector<std::string> MainForm::raceOrder() { return tracks_.raceOrder(log_); }

void MainForm::onGenerate() {
  Action action(*this);
  const std::string code = view_.text(ControlId::seasonCodeBox);
  const std::string seasonName = view_.text(ControlId::seasonNameBox);
  const std::string iconPath = view_.text(ControlId::iconPathBox);

  std::optional<Message> refused = checkEntries(code, seasonName, iconPath);
  if (refused) warn(*refused);
  // Both lists are collected on every click, with their debug texts, checks failed or not.
  std::vector<std::string> tracks = raceOrder();
  std::vector<std::string> cars = checkedCarFiles();
  if (!refused) {
    refused = checkSelection(tracks.size(), cars.size());
    if (refused) warn(*refused);
  }
  if (refused) return;

  GenerateInput input{platform::readInstallDir().value_or(""),
                      std::move(cars),
                      trimmedCode(code),
                      code,
                      std::move(tracks),
                      seasonName,
                      seasonSettings(),
                      iconPath};
  Diagnostics d = diagnostics();
  Result<GenerateReport> run = generateSeason(input, d);
  if (!run)
    warn(writeFailureMessage(run.failure()));
  else if (std::optional<Message> warning = summaryWarning(run.value()))
    warn(*warning);
}

void MainForm::onChooseIcon() {
  Action action(*this);
  view_.setText(ControlId::iconPathBox, seams_.fileDialog->chooseFile(iconDialogRequest()));
}

void MainForm::onAddTrack() {
  Action action(*this);
  tracks_.addSelected();
}

void MainForm::onRemoveTrack() {
  Action action(*this);
  tracks_.removeSelected();
}

void MainForm::onMoveTrackUp() {
  Action action(*this);
  tracks_.moveSelectedUp(log_);
}

void MainForm::onMoveTrackDown() {
  Action action(*this);
  tracks_.moveSelectedDown(log_);
}

FileDialogRequest iconDialogRequest() {
  FileDialogRequest r;
#ifdef _WIN32
  r.initialDirectory = "c:\\";
#else
  const char* home = std::getenv("HOME");  // no drive letters here
  r.initialDirectory = home ? home : "/";
#endif
  r.filterLabel = "tga files (*.tga)";
  r.filterPattern = "*.tga";
  r.title = "Select season icon file";
  r.restoreDirectory = true;
  return r;
}

}  // namespace quorvane::form
