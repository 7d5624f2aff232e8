#pragma once
// The main window's behaviour without a toolkit: the start-up sequence and the button
// handlers, over the car tree and track lists models. A window creates its controls from
// the control table, implements FormView and the seams, makes one MainForm, calls
// startUp() before it is first shown, and forwards each click, tick and selection:
//
//   MainForm form(view, {boxes, fileDialog, pane}, std::cout);
//   form.startUp();
//   generate button clicked           -> form.onGenerate();
//   car node ticked or unticked       -> form.onCarTicked(node, ticked);
//   a track list's selection changed  -> form.onTrackSelected(list, index);
//   the find box's text changed       -> form.onFindChanged(text);
//   a tree or track list menu command -> form.onSelectionCommand(item, node);
//
// Every action (start-up and each handler) holds one installation lookup for its whole
// length, and ends by handing the debug log to the pane and the console trace to its
// stream, whichever way it ends.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "diagnostics/diagnostics.h"
#include "form/car_tree.h"
#include "form/form_view.h"
#include "form/installation_menu.h"
#include "form/seams.h"
#include "form/season_menu.h"
#include "form/selection_menus.h"
#include "form/shown_tree.h"
#include "form/start_up_scans.h"
#include "form/track_lists.h"
#include "generation/season_settings.h"
#include "season/undo_journal.h"

namespace quorvane::form {

struct FormSeams {
  MessageBoxes* messageBoxes;
  FileDialog* fileDialog;
  DebugLogPane* debugLogPane;
  // Where Generate and Remove keep the old bytes for Undo: the user's state folder.
  std::function<Result<UndoJournal>()> journal = [] { return UndoJournal::inStateFolder(); };
  // Where a window that tells at launch which installation it found tells it again when
  // it starts up again on another (nothing: it tells nowhere).
  std::ostream* installationReport = nullptr;
  Elevation* elevation = nullptr;  // none: starting again as administrator is not offered
};

// The debug log as the layer writes it: texts collect here and reach the pane when the
// action ends or a message box opens (flush), or when the log is read.
class PaneLog final : public DebugLog {
 public:
  explicit PaneLog(DebugLogPane& pane) : pane_(&pane) {}
  void set(std::string_view text) override;
  void append(std::string_view text) override;
  // Room for `more` bytes of appends, so a start-up's log grows without copies of itself.
  void reserve(std::size_t more) { pending_.reserve(pending_.size() + more); }
  void flush();
  std::string text();  // the pane's content, what is collected included

 private:
  DebugLogPane* pane_;
  std::string pending_;
  bool replace_ = false;
};

class MainForm {
 public:
  MainForm(FormView& view, FormSeams seams, std::ostream& console);
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // Once, after the controls exist and before the window is shown: the defaults into
  // the settings boxes; the installation lookup, "installed in " + directory + "\n" as
  // the whole log, and the notice when there is none; then the car scan into the tree
  // and the track scan into "Tracks not added".
  // With scans begun ahead (start_up_scans.h), their results are taken instead.
  void startUp(StartUpScans* ahead = nullptr);

  // A click on any button of the table, or a menu command and its shortcut: what each
  // does, decided here, so a window maps its events to these two and nothing more.
  void onButtonClicked(ControlId button);
  void onMenuCommand(MenuCommand command);

  // The buttons.
  void onGenerate();       // "Generate GDB": the checks, then the three writes
  void onChooseIcon();     // "Choose file..": the dialog's file name into the icon path box
  void onAddTrack();       // "->"
  void onRemoveTrack();    // "<-"
  void onMoveTrackUp();    // "Up"
  void onMoveTrackDown();  // "Down"

  // The season menu (season_menu.h).
  void onOpenSeason();      // a season file into the window: entries, settings, race order, ticks
  void onPreviewChanges();  // what Generate would change, shown before anything is written
  void onRemoveSeason();    // the code off every car file, the season file and icon deleted
  void onUndoLastChange();  // the newest journal entry put back
  void onAbout();           // the version, the licence and the installation in use

  // The Installation menu (installation_menu.h). The entries are listed anew at each call,
  // and onSwitchInstallation's number is an entry of the latest list. Switching, choosing
  // a folder and forgetting the choice start the window up again on what is then in use.
  std::vector<InstallationEntry> installationEntries();
  bool canForgetInstallation() const { return platform::choiceMade(); }
  void onSwitchInstallation(std::size_t entry);
  void onChooseGameFolder();    // "Choose game folder…", also below the notice
  void onForgetInstallation();  // the system's records again

  // What the user does to the tree and the lists: a tick is counted, nothing more.
  void onCarTicked(NodeId node, bool ticked);
  void onTrackSelected(TrackList list, int index) { tracks_.select(list, index); }

  // Finding (tool_bar.h): the tree and "Tracks not added" narrowed; ticks and the race
  // order stay as they are.
  void onFindChanged(std::string_view text);
  void onShowOnlyTicked(bool on);
  // The user opened or closed a branch of the tree (not what a find opens): it stays so
  // through finding, and is all that is open once the find box is cleared.
  void onBranchOpened(NodeId node, bool open);
  // A command of the tree's menu on `node`, or of the track list's (selection_menus.h).
  void onSelectionCommand(const SelectionMenuItem& item, NodeId node = CarTree::kRoot);
  // The seasons a car node is tagged for: the names its class line lists for which
  // GameData holds a season file. Asked only when shown, so start-up reads no more.
  std::vector<std::string> seasonsOf(NodeId car);

  const CarTree& carTree() const { return cars_; }
  const ShownTree& shownTree() const { return shown_; }
  const TrackLists& trackLists() const { return tracks_; }

  // The 38 season settings as the boxes hold them now.
  SeasonSettings seasonSettings();
  // The car file paths and the race order, as a generate collects them (with their log texts).
  std::vector<std::string> checkedCarFiles();
  std::vector<std::string> raceOrder();

  Diagnostics diagnostics() { return {log_, trace_}; }
  PaneLog& debugLog() { return log_; }
  ConsoleTrace& consoleTrace() { return trace_; }
  // Hands the collected debug log to the pane and the console trace to its stream.
  void endAction();

  // Tests and the benchmark answer the boxes and the dialog through their own.
  void setMessageBoxes(MessageBoxes& boxes) { seams_.messageBoxes = &boxes; }
  void setFileDialog(FileDialog& dialog) { seams_.fileDialog = &dialog; }
  void setElevation(Elevation* elevation) { seams_.elevation = elevation; }  // null: nothing offered

 private:
  friend class StartUpSteps;  // the steps below, one by one, for the benchmark and tests
  void applyDefaults();
  std::optional<std::string> reportInstallation();  // the directory, or nothing
  void fillCarTree(const std::vector<CarClass>& allCars);
  void fillTracks(const std::vector<std::string>& names);

  // The three boxes Generate and Preview check, as typed.
  struct Entries {
    std::string code, seasonName, iconPath;
  };
  Entries entries();
  void showSettings(SeasonSettings settings);  // a copy: the accessors give references to write
  class Action;
  void warn(const Message& message);
  // The box for a command that wrote nothing; for a folder this user may not change, it
  // asks whether to start again as administrator, where that can help, and does so.
  void warnWriteFailure(const Failure& why, const Message& message);
  bool confirm(const Message& message);
  void inform(const Message& message);
  // The entries as Generate would take them, collected without their debug texts; or
  // the check's message, already shown.
  std::optional<GenerateInput> previewInput();
  // What Generate is given: the entries with the settings the boxes hold now.
  GenerateInput generateInput(std::vector<std::string> cars, std::vector<std::string> tracks, const std::string& code,
                              const std::string& seasonName, const std::string& iconPath);
  void offerDroppedCars(const GenerateInput& input, UndoJournal& journal);
  // The window as it was made, then the start-up sequence on the installation now in use.
  void startAgain();
  void warnUnremembered(const Status& remembered);
  void openSeasonFile(const std::string& installDir, const std::string& path);
  void narrowTree();
  void tickShownCars(NodeId below, bool ticked);
  void showTickCount();

  FormView& view_;
  FormSeams seams_;
  ConsoleTrace trace_;
  PaneLog log_;
  CarTree cars_;
  ShownTree shown_{cars_};
  std::string find_;  // the find box's text
  bool onlyTicked_ = false;
  std::vector<bool> opened_;  // by node: branches the user opened
  std::vector<std::string> unreadableCars_;  // car files the start-up could not read
  TrackLists tracks_;
  std::vector<platform::FoundInstallation> offered_;  // the Installation menu's latest entries
};

// The icon dialog's set-up: "c:\" on Windows, the home directory where there are no
// drive letters; "tga files (*.tga)" showing "*.tga"; no file name; "Select season icon file".
FileDialogRequest iconDialogRequest();

}  // namespace quorvane::form
