/*
 * Runs the window's start-up sequence and its track buttons. Construction builds the controls and
 * the debug log first, because the start-up that follows fills the former and writes to the
 * latter. Button handlers pass the change on to the selection functions, and an ActionEnd at the
 * top of each flushes both logs on every way out.
 */
#include "app/form1.h"

#include <QApplication>
#include <iostream>

#include "app/settings_binding.h"
#include "catalogue/car_catalogue.h"
#include "catalogue/track_catalogue.h"
#include "generation/season_settings.h"
#include "platform/registry.h"
#include "selection/car_tree.h"
#include "selection/track_lists.h"

namespace quorvane {

namespace {
void selectDay(QComboBox& box, const std::string& day) {
  // A day that is not in the list gives index -1, which leaves nothing selected.
  box.setCurrentIndex(box.findText(QString::fromStdString(day), Qt::MatchExactly | Qt::MatchCaseSensitive));
}
}  // namespace

Form1::Form1() : Form1(std::cout) {}

Form1::Form1(std::ostream& console) : Form1(console, LayoutScale::forFont(QApplication::font())) {}

Form1::Form1(std::ostream& console, LayoutScale scale)
    : trace_(console), scale_(scale), dialogs_(std::make_unique<QtDialogs>()) {
  InitializeComponent();
  ordreLokke();
}

Form1::~Form1() = default;

ActionEnd::~ActionEnd() { form_.endAction(); }

void Form1::endAction() {
  log_->flush();
  trace_.flush();
}

std::optional<std::string> Form1::readRegistry() {
  installDir = platform::readInstallDir();
  return installDir;
}

void Form1::ordreLokke() {
  ActionEnd end(*this);
  initValues();
  const std::optional<std::string> dir = readRegistry();
  // Written before the early return, so a failed lookup leaves a line in the log too.
  log_->set("installed in " + dir.value_or("") + "\n");
  if (!dir) return;

  Diagnostics d = diagnostics();
  selection::addNodes2(*treeView1, getAllCars(*dir + "\\GameData\\Teams\\", d));
  // A missing or unlistable Locations directory leaves the list empty; the refill still runs.
  selection::addTracks2(*nonaddedTracks, getTracks().value_or(std::vector<std::string>{}), *log_);
}

std::optional<std::vector<std::string>> Form1::getTracks() {
  Diagnostics d = diagnostics();
  // The qualified name reaches the free function; plain getTracks would find this member instead.
  return quorvane::getTracks(readRegistry().value_or(""), d);
}

std::vector<std::string> Form1::getChecked() {
  return selection::getChecked(*treeView1, [this] { return readRegistry(); }, *log_);
}

std::vector<std::string> Form1::getCheckedTracks2() { return selection::getCheckedTracks2(*addedTracks, *log_); }

void Form1::initValues() {
  const SeasonSettings defaults;
  // Each row pairs a control with a settings field; seasonSettings() reads back through the same
  // tables.
  for (const DaySetting& day : kDaySettings) selectDay(*(this->*day.box), defaults.*day.field);
  for (const NumberSetting& number : kNumberSettings) (this->*number.box)->setValue(defaults.*number.field);
}

void Form1::button2_Click() {
  ActionEnd end(*this);
  if (selection::selectedIndex(*addedTracks) > 0) selection::moveTrackUp(*addedTracks, *log_);
}

void Form1::button3_Click() {
  ActionEnd end(*this);
  const int s = selection::selectedIndex(*addedTracks);
  // The last row has nothing below it: with 3 tracks, rows 0 and 1 can move down.
  if (s > -1 && s < addedTracks->count() - 1) selection::moveTrackDown(*addedTracks, *log_);
}

void Form1::button4_Click() {
  ActionEnd end(*this);
  selection::removeAddedTrack(*addedTracks, *nonaddedTracks);
}

void Form1::button5_Click() {
  ActionEnd end(*this);
  if (selection::selectedIndex(*nonaddedTracks) >= 0) selection::addNonTrack(*nonaddedTracks, *addedTracks);
}

}  // namespace quorvane
