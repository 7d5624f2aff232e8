/*
 * Carries out what the user does in the main window: a handler reads the controls through
 * FormView, runs a season command on the car tree and track lists, and reports in the status line,
 * a box and the debug pane. Debug texts gather in log_ until endAction sends them on, which has to
 * happen before a box opens. Handlers hold an Action while they work, and these may nest, as when
 * a handler calls startAgain and that calls startUp. A change of installation discards the tree,
 * the lists and the entries and runs the start-up again.
 */
#include "form/main_form.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/installation_layout.h"
#include "catalogue/installation_report.h"
#include "catalogue/track_catalogue.h"
#include "diagnostics/fixed_texts.h"
#include "form/about.h"
#include "form/controls.h"
#include "form/installation_notice.h"
#include "form/main_form_action.h"
#include "form/season_menu.h"
#include "form/status_texts.h"
#include "form/virtual_store_warning.h"
#include "generation/generate_command.h"
#include "platform/filesystem.h"
#include "platform/installation_choice.h"
#include "platform/registry.h"
#include "season/interrupted_rewrites.h"
#include "season/season_commands.h"

namespace quorvane::form {

// Texts still waiting are dropped, since the pane would lose them to the replacement anyway. What
// is appended before the next flush goes to the pane together with the new text.
void PaneLog::set(std::string_view text) {
  replace_ = true;
  pending_.assign(text);
}

void PaneLog::append(std::string_view text) { pending_.append(text); }

void PaneLog::flush() {
  // A replacement by an empty text still goes through, as that is how the pane is cleared.
  if (!replace_ && pending_.empty()) return;
  // A start-up's texts can be many megabytes: the pane takes them as they are.
  std::string texts;
  // Both fields are reset before the pane is called, so anything logged while it takes the texts
  // waits for the next flush instead of being lost or sent twice.
  texts.swap(pending_);
  const bool replacing = replace_;
  replace_ = false;
  pane_->take(std::move(texts), replacing);
}

std::string PaneLog::text() {
  flush();
  return pane_->text();
}

// The debug pane must exist, as it is dereferenced here, and the message boxes and file dialog are
// used without a test. The elevation and installationReport seams may be null and are tested
// before use.
MainForm::MainForm(FormView& view, FormSeams seams, std::ostream& console)
    : view_(view), seams_(seams), trace_(console), log_(*seams.debugLogPane), tracks_(view) {}

void MainForm::endAction() {
  log_.flush();
  trace_.flush();
}

// The message also stays in the status line after the box is closed. A caller that wants another
// text there must set it after this call, or it is overwritten.
void MainForm::warn(const Message& message) {
  view_.setStatus(statusOf(message));
  endAction();  // the pane shows what led to the box while it is open
  seams_.messageBoxes->warning(message);
}

// Only a failure on a protected folder, with elevation available, adds the offer to restart; any
// other is a plain warning. Declining leaves the message in the status line. No flush is needed
// here, because confirm does it.
void MainForm::warnWriteFailure(const Failure& why, const Message& message) {
  if (why.kind != FailureKind::protectedFolder || !seams_.elevation || !seams_.elevation->available())
    return warn(message);
  view_.setStatus(statusOf(message));
  if (confirm({message.text + "\n\nStart Quorvane again as administrator? Windows asks you to allow it first.",
               message.caption}))
    seams_.elevation->restartAsAdministrator();
}

// Scans made ahead are used when `ahead` is given and has results for the directory found here;
// otherwise the same scans run in place. The installation is reported first because that replaces
// the pane's text: done later, it would wipe out what the scans logged. Cars come before tracks in
// both branches, which keeps the order of the log the same.
void MainForm::startUp(StartUpScans* ahead) {
  Action action(*this);
  applyDefaults();
  showTickCount();
  const std::optional<std::string> dir = reportInstallation();
  if (!dir) return view_.setStatus("No installation of the simulator was found.");
  std::optional<HalfWritten> halfWritten;
  if (std::optional<StartUpScans::Results> scanned = ahead ? ahead->take(*dir) : std::nullopt) {
    // Each of the scans' texts and lists goes as soon as it is in, so no two copies of a
    // large one are held at once.
    const auto release = [](auto& held) { std::remove_reference_t<decltype(held)>().swap(held); };
    log_.reserve(scanned->carLog.size() + scanned->trackLog.size());
    log_.append(scanned->carLog);
    release(scanned->carLog);
    trace_.lines(scanned->carTrace);
    release(scanned->carTrace);
    fillCarTree(scanned->cars);
    release(scanned->cars);
    log_.append(scanned->trackLog);
    release(scanned->trackLog);
    trace_.lines(scanned->trackTrace);
    fillTracks(scanned->tracks.value_or(std::vector<std::string>{}));
    halfWritten = std::move(scanned->halfWritten);
    // Kept for onRemoveSeason, which looks at these files along with those in the tree. The other
    // branch fills the same list through the scan's last argument.
    unreadableCars_ = std::move(scanned->unreadableCars);
  } else {
    Diagnostics d = diagnostics();
    fillCarTree(scanCars(teamsFolder(*dir), d, recoveryAtStartUp(*dir, halfWritten), &unreadableCars_));
    // The track scan looks the directory up again by itself; the action's lookup answers.
    // A missing or unlistable Locations directory leaves the list empty; the refill still runs.
    fillTracks(scanTracks(platform::readInstallDir().value_or(""), d).value_or(std::vector<std::string>{}));
  }
  // The comparison adds 1 for a car node and 0 for a node of any other level, so a tree of 2
  // classes holding 5 cars between them counts 5.
  std::size_t carFiles = 0;
  for (NodeId n = 0; n < cars_.size(); ++n) carFiles += cars_.level(n) == CarTree::Level::car;
  const std::size_t tracks = tracks_.entries(TrackList::notAdded).size();
  view_.setStatus("Installation " + *dir + ": " + std::to_string(carFiles) +
                  (carFiles == 1 ? " car file, " : " car files, ") + std::to_string(tracks) +
                  (tracks == 1 ? " track." : " tracks."));
  // These boxes come after the counts are shown, and warn sets the status line too, so with a
  // warning the line ends on that instead of on the counts.
  if (halfWritten) warn(halfWrittenWarning(halfWritten->files, halfWritten->why));
  if (std::optional<Message> copies = virtualStoreWarning(*dir)) warn(*copies);
}

// A default-constructed SeasonSettings holds the defaults. The text boxes are not touched;
// startAgain empties those itself.
void MainForm::applyDefaults() { showSettings(SeasonSettings{}); }

// Goes through the same accessors of the control table that seasonSettings writes through, so a
// new number or day box in the table is both shown and collected without a change here. Each such
// row must have its accessor set, as it is called without a test for null.
void MainForm::showSettings(SeasonSettings settings) {
  for (const Control& c : controls()) {
    if (c.kind == Kind::numberBox)
      view_.setNumber(c.id, c.number(settings));
    else if (c.kind == Kind::dayBox)
      view_.setText(c.id, c.day(settings));
  }
}

std::optional<std::string> MainForm::reportInstallation() {
  const platform::InstallationSearch search = platform::searchInstallation();
  log_.set(std::string(fixed::kInstalledIn) + search.installDir.value_or("") + "\n");
  // A directory can be recorded and yet not exist. The notice then says so, but the recorded path
  // is still returned, and the start-up goes on with it and finds nothing to list.
  const bool found = search.installDir && platform::isDirectory(*search.installDir);
  const std::string notice = installationNotice(search, found);
  view_.setText(ControlId::installationNotice, notice);
  view_.setShown(ControlId::chooseGameFolderButton, !notice.empty());
  return search.installDir;
}

void MainForm::fillCarTree(const std::vector<CarClass>& allCars) {
  cars_.fill(allCars);
  view_.showCarTree(cars_);
}

void MainForm::fillTracks(const std::vector<std::string>& names) { tracks_.fillNotAdded(names, log_); }

SeasonSettings MainForm::seasonSettings() {
  SeasonSettings s;
  for (const Control& c : controls()) {
    if (c.kind == Kind::numberBox)
      c.number(s) = view_.number(c.id);
    else if (c.kind == Kind::dayBox)
      c.day(s) = view_.text(c.id);
  }
  return s;
}

std::vector<std::string> MainForm::checkedCarFiles() {
  return cars_.checkedCarFiles([] { return platform::readInstallDir(); }, log_);
}

std::vector<std::string> MainForm::raceOrder() { return tracks_.raceOrder(log_); }

void MainForm::onGenerate() {
  Action action(*this);
  const auto [code, seasonName, iconPath] = entries();

  // One box at most comes from the two checks: the selection is only checked when the entries
  // passed. With an empty season code and no cars ticked, the user hears about the entries first
  // and about the cars on the next click.
  std::optional<Message> refused = checkEntries(code, seasonName, iconPath);
  if (refused) warn(*refused);
  // Both lists are collected on every click, with their debug texts, checks failed or not.
  std::vector<std::string> tracks = raceOrder();
  std::vector<std::string> cars = checkedCarFiles();
  if (!refused) {
    refused = checkSelection(tracks.size(), cars.size());
    if (refused) warn(*refused);
  }
  // Set again because warn left the bare message in the line, without saying that nothing was
  // written.
  if (refused) return view_.setStatus("Nothing was written: " + statusOf(*refused));

  GenerateInput input = generateInput(std::move(cars), std::move(tracks), code, seasonName, iconPath);
  Diagnostics d = diagnostics();
  Result<UndoJournal> journal = seams_.journal();
  // A missing journal does not stop Generate, but the user must agree to go on without undo.
  // Removing a season is stricter and stops there.
  if (!journal && !confirm({"Undo last change will not be able to take this Generate back: " +
                                journal.failure().message() + "\n\nGenerate all the same?",
                            "Undo Journal"}))
    return view_.setStatus("Nothing was written.");
  // Handed to whichever run is made, so that the message for a failed one can take into account
  // what happened to the car files before it stopped.
  CarFilesOutcome beforeStop;
  Result<GenerateReport> run = journal ? generateJournaled(input, journal.value(), d, &beforeStop)
                                       : generateSeason(input, d, tagCarFile, {}, &beforeStop);
  if (!run)
    warnWriteFailure(run.failure(), writeFailureMessage(run.failure(), beforeStop));
  else if (std::optional<Message> warning = summaryWarning(run.value()))
    warn(*warning);
  // Said last: the boxes above set the line for what they tell.
  view_.setStatus(run ? generatedStatus(input, run.value()) : generateFailedStatus(run.failure()));
  // Needs a successful run, and the journal too, since taking the code off the dropped cars is
  // recorded in it.
  if (run && journal) offerDroppedCars(input, journal.value());
}

// Flushes first, so the pane is up to date behind the question. Unlike warn and inform it leaves
// the status line alone, so callers set that themselves when the answer is no.
bool MainForm::confirm(const Message& message) {
  endAction();
  return seams_.messageBoxes->confirm(message);
}

void MainForm::inform(const Message& message) {
  view_.setStatus(statusOf(message));
  endAction();
  seams_.messageBoxes->inform(message);
}

void MainForm::offerDroppedCars(const GenerateInput& input, UndoJournal& journal) {
  const std::string code = trimmedCode(input.seasonCode);
  // Compares every car file of the tree with the ticked ones: if A, B and C carry the code and
  // only A and B are ticked now, C is the one asked about. The trimmed code is used, as that is
  // the form Generate was given.
  const std::vector<std::string> dropped = carriersNotTicked(cars_.allCarFiles(input.installDir), input.carFiles, code);
  const std::optional<Message> question = droppedCarsQuestion(dropped, code);
  if (!question || !confirm(*question)) return;
  Diagnostics d = diagnostics();
  if (Status removed = removeSeason(planCodeRemoval(input.installDir, code, dropped), journal, d); !removed)
    warn({"The code could not be taken off every car file: " + removed.failure().message(),
          "Cars Dropped From The Season"});
}

void MainForm::onOpenSeason() {
  Action action(*this);
  const std::optional<std::string> dir = platform::readInstallDir();
  if (!dir) return warn({"No installation of the simulator was found, so there is no season to open.", "Open Season"});
  const std::string path = seams_.fileDialog->chooseFile(seasonDialogRequest(*dir));
  if (path.empty()) return;  // cancelled
  openSeasonFile(*dir, path);
}

void MainForm::openSeasonFile(const std::string& installDir, const std::string& path) {
  Diagnostics d = diagnostics();
  // Finding the carriers reads every car file of the tree, before the season file gives the
  // code: what a killed run left is put back first, and the reason it could not be is logged
  // before the file is opened.
  const std::vector<std::string> allCars = cars_.allCarFiles(installDir);
  // Holds the class names file by file in the order of allCars. That order must be kept, because
  // the flags carriersOf derives from it are handed to the tree by position, without file names.
  const std::vector<std::vector<std::string>> names = classNamesAfterRecovery(installDir, allCars, d);
  // A track moved to the race order has left the "not added" list, so only both lists together
  // give all installed tracks. This is a copy, so it can be extended without changing the lists
  // themselves.
  std::vector<std::string> installed = tracks_.entries(TrackList::notAdded);
  const std::vector<std::string>& added = tracks_.entries(TrackList::added);
  installed.insert(installed.end(), added.begin(), added.end());
  Result<SeasonReading> opened = openSeasonCommand(installDir, path, installed, d);
  // Nothing has been put into the form so far, so a season file that cannot be read leaves the
  // user's entries, ticks and race order as they were.
  if (!opened) return warn({"The season file could not be read: " + opened.failure().message(), "Open Season"});

  const SeasonDocument& season = opened.value().season;
  view_.setText(ControlId::seasonNameBox, season.name);
  view_.setText(ControlId::seasonCodeBox, season.code);
  view_.setText(ControlId::iconPathBox, season.iconPath);
  showSettings(season.settings);
  tracks_.setRaceOrder(season.tracks);
  const std::vector<bool> carriers = carriersOf(season, names);
  const std::size_t carrierCount = static_cast<std::size_t>(std::count(carriers.begin(), carriers.end(), true));
  cars_.tickExactly(carriers);
  view_.showCarTicks(cars_);
  showTickCount();
  // With only ticked cars shown, the nodes to show depend on the ticks just replaced, so the
  // narrowing is worked out again after tickExactly.
  if (onlyTicked_) narrowTree();
  if (std::optional<Message> problems = problemsMessage(opened.value())) warn(*problems);
  // Follows the problems box, which sets the status line as well and would otherwise have the last
  // word.
  view_.setStatus("Season " + season.code + " opened: " + std::to_string(carrierCount) +
                  (carrierCount == 1 ? " car file" : " car files") + " ticked, " +
                  std::to_string(season.tracks.size()) + " in the race order.");
}

// Makes the same checks as onGenerate but returns nothing once a refusal has been shown, so
// callers just stop. The lists are collected into a throwaway log, which keeps a preview from
// adding their texts to the debug pane.
std::optional<GenerateInput> MainForm::previewInput() {
  const auto [code, seasonName, iconPath] = entries();
  TextDebugLog quiet;  // the collections' texts belong to Generate
  std::vector<std::string> tracks = tracks_.raceOrder(quiet);
  std::vector<std::string> cars = cars_.checkedCarFiles([] { return platform::readInstallDir(); }, quiet);
  std::optional<Message> refused = checkEntries(code, seasonName, iconPath);
  if (!refused) refused = checkSelection(tracks.size(), cars.size());
  if (refused) {
    warn(*refused);
    return std::nullopt;
  }
  return generateInput(std::move(cars), std::move(tracks), code, seasonName, iconPath);
}

// Callers unpack the result by position as code, name and icon path. All three are strings, so a
// changed order would still compile and silently swap them.
MainForm::Entries MainForm::entries() {
  return {view_.text(ControlId::seasonCodeBox), view_.text(ControlId::seasonNameBox),
          view_.text(ControlId::iconPathBox)};
}

// The code is trimmed here, so what works from the input's seasonCode sees it without the
// surroundings the user typed. The settings are read from the controls at this moment, not kept
// from an earlier call.
GenerateInput MainForm::generateInput(std::vector<std::string> cars, std::vector<std::string> tracks,
                                      const std::string& code, const std::string& seasonName,
                                      const std::string& iconPath) {
  return GenerateInput{platform::readInstallDir().value_or(""),
                       std::move(cars),
                       trimmedCode(code),
                       std::move(tracks),
                       seasonName,
                       seasonSettings(),
                       iconPath};
}

void MainForm::onPreviewChanges() {
  Action action(*this);
  const std::optional<GenerateInput> input = previewInput();
  if (!input) return;
  Diagnostics d = diagnostics();
  // The ticked files are read for their changes, every other one for the code it may carry.
  const std::vector<std::string> allCars = cars_.allCarFiles(input->installDir);
  const Preview preview = previewCommand(*input, allCars, d);
  view_.setStatus("Preview of season " + input->seasonCode + ": " + std::to_string(preview.changedFiles.size()) +
                  (preview.changedFiles.size() == 1 ? " file" : " files") + " would change; nothing was written.");
  // The preview box is opened directly and not through warn, inform or confirm, so the flush they
  // do has to be done here.
  endAction();
  seams_.messageBoxes->showText({previewText(preview), "Preview Changes"});
}

// Works in the order plan, question, journal, removal: nothing is written before the user has
// agreed and the journal is at hand to record it. Each step that fails or is declined ends the
// action with its own message.
void MainForm::onRemoveSeason() {
  Action action(*this);
  const std::string code = trimmedCode(view_.text(ControlId::seasonCodeBox));
  if (code.empty()) return warn({"You must enter a season code.", "GDB Code Entry Error"});
  const std::optional<std::string> dir = platform::readInstallDir();
  if (!dir) return warn({"No installation of the simulator was found.", "Remove Season"});
  // With the car files the start-up could not read: they may carry the code all the same.
  std::vector<std::string> carFiles = cars_.allCarFiles(*dir);
  carFiles.insert(carFiles.end(), unreadableCars_.begin(), unreadableCars_.end());
  const RemovalPlan plan = planSeasonRemoval(*dir, code, carFiles);
  if (plan.files.empty()) return inform({removalText(plan), "Remove Season"});
  if (!confirm(removalQuestion(plan))) return view_.setStatus("Nothing was removed.");
  Result<UndoJournal> journal = seams_.journal();
  if (!journal)
    return warn({"Nothing was removed: Undo would not be able to bring it back. " + journal.failure().message(),
                 "Remove Season"});
  Diagnostics d = diagnostics();
  // Tells two failures apart. If nothing was written, the removal can simply be tried again, as
  // administrator where that helps; if some files were already changed, the user is pointed to
  // Undo instead.
  bool wroteAny = false;
  if (Status removed = removeSeason(plan, journal.value(), d, &wroteAny); !removed) {
    if (!wroteAny)
      return warnWriteFailure(removed.failure(),
                              {"Nothing was removed: " + removed.failure().message(), "Remove Season"});
    return warn({"The season was not removed completely: " + removed.failure().message() +
                     "\n\nUndo last change puts back what was changed.",
                 "Remove Season"});
  }
  // What could not be read, or is UTF-16 text, was not changed and may still carry the code.
  std::vector<std::string> left = plan.utf16Files;
  left.insert(left.end(), plan.unreadable.begin(), plan.unreadable.end());
  if (left.empty()) return inform({"The season " + code + " was removed.", "Remove Season"});
  std::string text = "The season " + code + " was removed, except from these files, which were left as they are:";
  for (const std::string& f : left) text.append("\n").append(f);
  warn({std::move(text), "Remove Season"});
}

void MainForm::onUndoLastChange() {
  Action action(*this);
  Result<UndoJournal> journal = seams_.journal();
  if (!journal) return warn({"There is no undo journal: " + journal.failure().message(), "Undo Last Change"});
  const std::optional<std::string> dir = platform::readInstallDir();
  if (!dir)
    return warn({"No installation of the simulator was found, so there is nothing to undo.", "Undo Last Change"});
  Diagnostics d = diagnostics();
  // Only this installation's newest change, and only once the user has seen what it does.
  Result<UndoPlan> plan = journal.value().planUndo(gameDataFolder(*dir), d);
  if (!plan) return inform(nothingToUndoMessage(plan.failure()));
  if (!confirm(undoQuestion(plan.value()))) return view_.setStatus("Nothing was undone.");
  const Result<UndoReport> undone = journal.value().undo(plan.value(), d);
  // Sent through warnWriteFailure so that a restart as administrator can be offered. Other
  // failures are shown by inform below, with the text undoMessage makes of them.
  if (!undone && undone.failure().kind == FailureKind::protectedFolder)
    return warnWriteFailure(undone.failure(), undoMessage(undone));
  inform(undoMessage(undone));
  // Replaces the line inform set, on success only; after a failure the message itself stays there.
  if (undone) view_.setStatus(undoneStatus(undone.value()));
}

void MainForm::onButtonClicked(ControlId button) {
  switch (button) {
    case ControlId::generateButton:
      return onGenerate();
    case ControlId::chooseIconButton:
      return onChooseIcon();
    case ControlId::addTrackButton:
      return onAddTrack();
    case ControlId::removeTrackButton:
      return onRemoveTrack();
    case ControlId::moveTrackUpButton:
      return onMoveTrackUp();
    case ControlId::moveTrackDownButton:
      return onMoveTrackDown();
    case ControlId::chooseGameFolderButton:
      return onChooseGameFolder();
    default:
      return;  // not a button of the form
  }
}

void MainForm::onMenuCommand(MenuCommand command) {
  switch (command) {
    case MenuCommand::openSeason:
      return onOpenSeason();
    case MenuCommand::previewChanges:
      return onPreviewChanges();
    case MenuCommand::removeSeason:
      return onRemoveSeason();
    case MenuCommand::undoLastChange:
      return onUndoLastChange();
    case MenuCommand::about:
      return onAbout();
    case MenuCommand::chooseGameFolder:
      return onChooseGameFolder();
    case MenuCommand::forgetInstallation:
      return onForgetInstallation();
  }
}

std::vector<InstallationEntry> MainForm::installationEntries() {
  Action action(*this);
  // The list is kept in a field because the menu hands back only a position. onSwitchInstallation
  // looks that position up here, so the entries must be built in the same order.
  offered_ = platform::listInstallations();
  const platform::InstallationSearch inUse = platform::searchInstallation();
  // A chosen folder is in no record of the system's: it is offered as chosen.
  if (const std::optional<platform::InstallationChoice> chosen = platform::choiceInUse();
      chosen && chosen->kind == platform::InstallationChoice::Kind::folder && inUse.installDir)
    offered_.push_back({*chosen, *inUse.installDir, inUse.foundIn});
  std::vector<InstallationEntry> entries;
  for (const platform::FoundInstallation& found : offered_)
    entries.push_back({installationText(found), isInUse(found, inUse)});
  // This entry has nothing behind it in offered_: choosing it would pass 0 with a size of 0, which
  // onSwitchInstallation ignores.
  if (entries.empty()) entries.push_back({std::string(kNoInstallationFound), false, false});
  return entries;
}

void MainForm::onSwitchInstallation(std::size_t entry) {
  Action action(*this);
  if (entry >= offered_.size()) return;
  const platform::FoundInstallation chosen = offered_[entry];
  // Asked before the choice is stored. Afterwards the search would already answer with the chosen
  // installation, it would seem to be in use, and the form would not start again.
  const bool inUse = isInUse(chosen, platform::searchInstallation());
  const Status remembered = platform::chooseInstallation(chosen.choice);
  if (!inUse) startAgain();  // the same one again keeps what the user entered
  warnUnremembered(remembered);
}

void MainForm::onChooseGameFolder() {
  Action action(*this);
  // Trailing separators are stripped below, but the last character is kept, so "/" does not become
  // empty and pass for a cancelled dialog. "/games/gtr/" becomes "/games/gtr".
  std::string folder = seams_.fileDialog->chooseFolder(gameFolderDialogRequest());
  // The callers append "\GameData": a drive's root comes without its separator ("D:").
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.empty()) return;  // cancelled
  if (const std::optional<Message> refused = gameFolderRefusal(folder)) return warn(*refused);
  // The outcome is held back until the form has started again, because the start-up sets the
  // status line and replaces the pane's text. The new installation is used even if it could not be
  // remembered.
  const Status remembered = platform::chooseInstallation({platform::InstallationChoice::Kind::folder, folder});
  startAgain();
  warnUnremembered(remembered);
}

// The form starts again whether or not the forgetting could be saved; a failure only adds the
// warning at the end.
void MainForm::onForgetInstallation() {
  Action action(*this);
  const Status forgotten = platform::forgetInstallationChoice();
  startAgain();
  if (!forgotten)
    warn({"The chosen installation is forgotten until Quorvane is closed, but not for the next start: " +
              forgotten.failure().message(),
          "Installation"});
}

void MainForm::warnUnremembered(const Status& remembered) {
  if (!remembered)
    warn({"Quorvane uses this installation until it is closed, but could not remember it for the next start: " +
              remembered.failure().message(),
          "Installation"});
}

// Clears what belongs to the old installation before the new one is scanned. shown_ is built over
// cars_, so the new tree must be in place first. Number and day boxes are left out of the loop
// because startUp puts their defaults in, and it is called without scans made ahead, so it scans
// by itself.
void MainForm::startAgain() {
  cars_ = CarTree();
  shown_ = ShownTree(cars_);  // all of the new tree, until the find box's text narrows it again
  opened_.clear();
  view_.showCarTree(cars_);
  view_.showCarTicks(cars_);
  tracks_.clear();
  unreadableCars_.clear();
  for (const Control& c : controls())
    if (c.kind == Kind::textBox) view_.setText(c.id, "");
  if (seams_.installationReport)
    *seams_.installationReport << installationReport(platform::searchInstallation()) << std::flush;
  startUp();
  // The find text and the "only ticked" choice survive the restart, while the tree is shown whole
  // again, so it has to be narrowed once it is filled.
  if (!find_.empty() || onlyTicked_) narrowTree();  // "Tracks not added" kept its narrowing
}

void MainForm::onAbout() {
  Action action(*this);
  seams_.messageBoxes->inform({aboutText(platform::searchInstallation()), "About Quorvane"});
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

// Outside Windows the dialog starts in the HOME directory, or at "/" when that variable is not
// set.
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
