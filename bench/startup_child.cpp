// Start-up on one installation, measured in-process on the offscreen platform.
#include <QApplication>
#include <memory>
#include <optional>

#include "catalogue/car_catalogue.h"
#include "catalogue/track_catalogue.h"
#include "children.h"
#include "form/start_up_steps.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "qt/layout_scale.h"
#include "qt/main_window.h"
#include "scan_floor.h"

namespace quorvane::bench {
using namespace quorvane::qt;  // the window measured

namespace {

// What the user waits for: the window built, the sequence run, the window shown and
// its first events (layout, paint) handled.
std::unique_ptr<MainWindow> startUp(std::ostream& console, form::Scale scale) {
  auto form = std::make_unique<MainWindow>(console, scale);
  form->show();
  QCoreApplication::processEvents();
  return form;
}

void dispose(std::unique_ptr<MainWindow>& form) {
  form.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

struct Phases {
  double controls = 0, carScan = 0, treeFill = 0, trackScan = 0, listFill = 0, pane = 0, show = 0;
};

// The start-up sequence step by step, as the constructor runs it: the window is built
// while no installation is recorded, then the steps run on the installation.
Phases phasedStartUp(std::ostream& console, form::Scale scale, const std::string& prefix,
                     const std::string& emptyPrefix) {
  Phases p;
  usePrefix(emptyPrefix);
  std::unique_ptr<MainWindow> form;
  p.controls = timed([&] { form = std::make_unique<MainWindow>(console, scale); });
  usePrefix(prefix);

  form::StartUpSteps steps(form->form());
  Diagnostics d = form->form().diagnostics();
  std::vector<CarClass> cars;
  p.carScan = timed([&] {
    const std::optional<std::string> dir = steps.reportInstallation();
    cars = scanCars(dir.value_or("") + "\\GameData\\Teams\\", d);
  });
  p.treeFill = timed([&] {
    steps.fillCarTree(cars);
    std::vector<CarClass>().swap(cars);
  });
  std::optional<std::vector<std::string>> tracks;
  p.trackScan = timed([&] { tracks = scanTracks(platform::readInstallDir().value_or(""), d); });
  p.listFill = timed([&] {
    steps.fillTracks(tracks.value_or(std::vector<std::string>{}));
    tracks.reset();
  });
  p.pane = timed([&] { form->form().endAction(); });
  p.show = timed([&] {
    form->show();
    QCoreApplication::processEvents();
  });
  dispose(form);
  return p;
}

}  // namespace

int scaleChild(const std::string& prefix, const std::string& emptyPrefix, int runs) {
  NullStream null;
  const form::Scale scale = scaleForFont(QApplication::font());

  usePrefix(prefix);
  const std::optional<std::string> installDir = platform::readInstallDir();
  if (!installDir) return 1;
  const std::string teams = platform::translatePath(*installDir + "\\GameData\\Teams");
  const std::string locations = platform::translatePath(*installDir + "\\GameData\\Locations");

  // The first start-up also warms the caches; the peak after it is the scale's memory.
  {
    std::unique_ptr<MainWindow> form = startUp(null, scale);
    report("peak_kb", static_cast<double>(peakKilobytes()));
    report("tracks", form->findChild<QListWidget*>("notAddedTracksList")->count());
    dispose(form);
  }
  report("floor_files", static_cast<double>(parallelScanFloor(teams.c_str(), locations.c_str(), usableCpus(), 0)));

  // Interleaved, so a machine that gets busier or quieter meanwhile moves all alike.
  std::vector<double> whole, empty, floor, floorOwnTables;
  std::vector<Phases> phases;
  for (int r = 0; r < runs; ++r) {
    usePrefix(prefix);
    std::unique_ptr<MainWindow> form;
    whole.push_back(timed([&] { form = startUp(null, scale); }));
    dispose(form);

    floor.push_back(timed([&] { parallelScanFloor(teams.c_str(), locations.c_str(), usableCpus(), 0); }));
    floorOwnTables.push_back(timed([&] { parallelScanFloor(teams.c_str(), locations.c_str(), usableCpus(), 1); }));

    phases.push_back(phasedStartUp(null, scale, prefix, emptyPrefix));

    usePrefix(emptyPrefix);
    empty.push_back(timed([&] { form = startUp(null, scale); }));
    dispose(form);
  }
  report("startup", median(whole));
  report("startup_empty", median(empty));
  report("floor", median(floor));
  report("floor_own_tables", median(floorOwnTables));
  const auto phase = [&](const char* name, double Phases::*field) {
    std::vector<double> values;
    for (const Phases& p : phases) values.push_back(p.*field);
    report(name, median(values));
  };
  phase("phase_controls", &Phases::controls);
  phase("phase_car_scan", &Phases::carScan);
  phase("phase_tree_fill", &Phases::treeFill);
  phase("phase_track_scan", &Phases::trackScan);
  phase("phase_list_fill", &Phases::listFill);
  phase("phase_pane", &Phases::pane);
  phase("phase_show", &Phases::show);
  return 0;
}

}  // namespace quorvane::bench
