#include "app/form1.h"

#include <QApplication>
#include <iostream>

#include "catalogue/car_catalogue.h"
#include "catalogue/track_catalogue.h"
#include "generation/season_settings.h"
#include "platform/registry.h"
#include "selection/car_tree.h"
#include "selection/track_lists.h"

namespace quorvane {

namespace {
void selectDay(QComboBox& box, const std::string& day) {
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
  log_->set("installed in " + dir.value_or("") + "\n");
  if (!dir) return;

  Diagnostics d = diagnostics();
  selection::addNodes2(*treeView1, getAllCars(*dir + "\\GameData\\Teams\\", d));
  // A missing or unlistable Locations directory leaves the list empty; the refill still runs.
  selection::addTracks2(*nonaddedTracks, getTracks().value_or(std::vector<std::string>{}), *log_);
}

std::optional<std::vector<std::string>> Form1::getTracks() {
  Diagnostics d = diagnostics();
  return quorvane::getTracks(readRegistry().value_or(""), d);
}

std::vector<std::string> Form1::getChecked() {
  return selection::getChecked(*treeView1, [this] { return readRegistry(); }, *log_);
}

std::vector<std::string> Form1::getCheckedTracks2() { return selection::getCheckedTracks2(*addedTracks, *log_); }

void Form1::initValues() {
  const SeasonSettings s;
  selectDay(*prac1day, s.prac1day);
  prac1hour->setValue(s.prac1hour);
  prac1minute->setValue(s.prac1minute);
  prac1duration->setValue(s.prac1duration);
  selectDay(*prac2day, s.prac2day);
  prac2hour->setValue(s.prac2hour);
  prac2minute->setValue(s.prac2minute);
  prac2duration->setValue(s.prac2duration);
  selectDay(*qual1day, s.qual1day);
  qual1hour->setValue(s.qual1hour);
  qual1minute->setValue(s.qual1minute);
  qual1duration->setValue(s.qual1duration);
  qual1laps->setValue(s.qual1laps);
  selectDay(*qual2day, s.qual2day);
  qual2hour->setValue(s.qual2hour);
  qual2minute->setValue(s.qual2minute);
  qual2duration->setValue(s.qual2duration);
  qual2laps->setValue(s.qual2laps);
  selectDay(*warmupday, s.warmupday);
  warmuphour->setValue(s.warmuphour);
  warmupminute->setValue(s.warmupminute);
  warmupduration->setValue(s.warmupduration);
  selectDay(*raceday, s.raceday);
  racehour->setValue(s.racehour);
  raceminute->setValue(s.raceminute);
  raceduration->setValue(s.raceduration);
  racetimescaled->setValue(s.racetimescaled);
  racelaps->setValue(s.racelaps);
  racePitSpeed->setValue(s.racePitSpeed);
  pracPitSpeed->setValue(s.pracPitSpeed);
  firstPlacePoints->setValue(s.firstPlacePoints);
  secondPlacePoints->setValue(s.secondPlacePoints);
  thirdPlacePoints->setValue(s.thirdPlacePoints);
  fourthPlacePoints->setValue(s.fourthPlacePoints);
  fifthPlacePoints->setValue(s.fifthPlacePoints);
  sixthPlacePoints->setValue(s.sixthPlacePoints);
  seventhPlacePoints->setValue(s.seventhPlacePoints);
  eighthPlacePoints->setValue(s.eighthPlacePoints);
}

void Form1::button2_Click() {
  ActionEnd end(*this);
  if (selection::selectedIndex(*addedTracks) > 0) selection::moveTrackUp(*addedTracks, *log_);
}

void Form1::button3_Click() {
  ActionEnd end(*this);
  const int s = selection::selectedIndex(*addedTracks);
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
