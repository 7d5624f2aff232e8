#include "season/generate_plan.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "generation/car_class_rewrite.h"
#include "generation/season_file.h"
#include "generation/season_icon.h"
#include "platform/filesystem.h"
#include "platform/parallel_for.h"
#include "season/season_code_in_cars.h"

namespace quorvane {

namespace {

// The bytes of a file, or nothing when there is none; `unreadable` when it is there but
// cannot be read.
std::optional<std::string> existing(const std::string& path, bool& unreadable) {
  Result<std::string> bytes = platform::readFile(path);
  if (bytes) return std::move(bytes.value());
  unreadable = bytes.failure().kind != FailureKind::fileNotFound;
  return std::nullopt;
}

// The class rewrite without its texts: the plan says nothing in the debug log.
std::string rewritten(std::string_view bytes, const std::string& code) {
  TextDebugLog log;
  std::ostringstream sink;
  ConsoleTrace trace(sink);
  Diagnostics quiet{log, trace};
  return rewriteClassLines(bytes, code, quiet).bytes;
}

// Each car file once, in the order given: a second rewrite of the same file changes
// nothing more.
std::vector<std::string> distinct(const std::vector<std::string>& cars) {
  std::set<std::string> seen;
  std::vector<std::string> once;
  for (const std::string& car : cars)
    if (seen.insert(car).second) once.push_back(car);
  return once;
}

// The ticked car files as read and as rewritten; nothing for one that could not be read.
struct CarsRead {
  std::vector<std::string> cars;
  std::vector<std::optional<std::string>> before, after;
  explicit CarsRead(std::vector<std::string> distinctCars)
      : cars(std::move(distinctCars)), before(cars.size()), after(cars.size()) {}
  // From any thread, as readFiles hands the bytes on: rewritten side by side too.
  void take(std::size_t i, Result<std::string> bytes, const std::string& code) {
    if (!bytes) return;
    before[i] = std::move(bytes.value());
    after[i] = rewritten(*before[i], code);
  }
};

// The plan from the car files read, in the run's order; the season file and the icon are read here.
GeneratePlan planFrom(const GenerateInput& in, const std::string& code, CarsRead& read) {
  GeneratePlan plan;
  for (std::size_t i = 0; i < read.cars.size(); ++i) {
    if (!read.before[i])
      plan.unreadableCars.push_back(read.cars[i]);
    else
      plan.files.push_back({read.cars[i], std::move(read.before[i]), std::move(read.after[i])});
  }
  const std::string seasonFile = seasonFilePath(in.installDir, code);
  bool unreadable = false;
  std::optional<std::string> before = existing(seasonFile, unreadable);
  plan.files.push_back({seasonFile, std::move(before), seasonFileText(in.seasonName, code, in.settings, in.tracks)});
  if (unreadable) plan.unreadableOld.push_back(seasonFile);

  // The icon is installed only when its source passes the test the copy makes, and not
  // when it is the destination itself.
  const std::string icon = iconDestination(in.installDir, code);
  if (platform::probeExclusive(in.iconPath) && !platform::sameFile(in.iconPath, icon)) {
    if (Result<std::string> source = platform::readFile(in.iconPath)) {
      bool iconUnreadable = false;
      std::optional<std::string> old = existing(icon, iconUnreadable);
      if (iconUnreadable) plan.unreadableOld.push_back(icon);
      plan.files.push_back({icon, std::move(old), std::move(source.value()), platform::Replacement::NewFile});
    }
  }
  return plan;
}

}  // namespace

GeneratePlan planGenerate(const GenerateInput& in) {
  const std::string code = trimmedCode(in.seasonCode);  // as the run gives it to every stage
  CarsRead read(distinct(in.carFiles));
  platform::readFiles(read.cars,
                      [&](std::size_t i, Result<std::string> bytes) { read.take(i, std::move(bytes), code); });
  return planFrom(in, code, read);
}

std::vector<std::string> carriersNotTicked(const std::vector<std::string>& allCarFiles,
                                           const std::vector<std::string>& ticked, const std::string& seasonCode) {
  const std::set<std::string> tickedSet(ticked.begin(), ticked.end());
  // Every car file of the tree that is not ticked is read: side by side, as the start-up
  // scan reads them.
  std::vector<std::string> others;
  for (const std::string& car : allCarFiles)
    if (!tickedSet.count(car)) others.push_back(car);
  std::vector<char> carries(others.size(), 0);
  platform::readFiles(others, [&](std::size_t i, Result<std::string> bytes) {
    carries[i] = bytes && carriesCode(bytes.value(), seasonCode);
  });
  std::vector<std::string> carriers;
  for (std::size_t i = 0; i < others.size(); ++i)
    if (carries[i]) carriers.push_back(others[i]);
  return carriers;
}

Preview previewGenerate(const GenerateInput& in, const std::vector<std::string>& allCarFiles) {
  return previewGenerate(
      in, allCarFiles,
      [](const std::vector<std::string>& paths, const std::function<void(std::size_t, Result<std::string>)>& each) {
        platform::readFiles(paths, each);
      });
}

Preview previewGenerate(const GenerateInput& in, const std::vector<std::string>& allCarFiles,
                        const CarFileReading& read) {
  const std::string code = trimmedCode(in.seasonCode);
  // In one reading: the ticked files for their changes, every other one for the code it may carry.
  CarsRead ticked(distinct(in.carFiles));
  const std::set<std::string> tickedSet(in.carFiles.begin(), in.carFiles.end());
  std::vector<std::string> paths = ticked.cars;
  for (const std::string& car : allCarFiles)
    if (!tickedSet.count(car)) paths.push_back(car);
  const std::size_t firstOther = ticked.cars.size();
  std::vector<char> carries(paths.size() - firstOther, 0);
  // A ticked file's class lines before and after, found as it is read.
  std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> classLines(firstOther);
  read(paths, [&](std::size_t i, Result<std::string> bytes) {
    if (i >= firstOther) {
      carries[i - firstOther] = bytes && carriesCode(bytes.value(), code);
      return;
    }
    ticked.take(i, std::move(bytes), code);
    if (ticked.before[i]) classLines[i] = {classLinesOf(*ticked.before[i]), classLinesOf(*ticked.after[i])};
  });
  std::vector<std::size_t> readable;  // the ticked files in the plan, in its order
  for (std::size_t i = 0; i < firstOther; ++i)
    if (ticked.before[i]) readable.push_back(i);
  const GeneratePlan plan = planFrom(in, code, ticked);
  Preview p;
  p.unreadableCars = plan.unreadableCars;
  p.seasonFile = seasonFilePath(in.installDir, code);
  p.iconDestination = iconDestination(in.installDir, code);
  std::size_t nextCar = 0;
  for (const FileChange& f : plan.files) {
    if (f.changes()) p.changedFiles.push_back(f.path);
    if (f.path == p.seasonFile) {
      p.seasonFileExists = f.before.has_value();
      p.seasonFileDiff = lineDiff(f.before.value_or(""), *f.after);
    } else if (f.path == p.iconDestination) {
      p.iconInstalled = true;
      p.iconReplaced = f.before.has_value();
      p.iconChanges = f.changes();
    } else {
      auto& [before, after] = classLines[readable[nextCar++]];
      CarFilePreview car{f.path, std::move(before), std::move(after), f.changes(), false};
      car.tagged = !car.classLinesAfter.empty();
      p.cars.push_back(std::move(car));
    }
  }
  for (std::size_t i = 0; i < carries.size(); ++i)
    if (carries[i]) p.carriersNotTicked.push_back(paths[firstOther + i]);
  return p;
}

std::string previewText(const Preview& p) {
  std::string t;
  const auto line = [&](std::string_view text) { t.append(text).append("\n"); };
  const std::size_t count = p.changedFiles.size();
  line("Generate would change " + std::to_string(count) + (count == 1 ? " file" : " files") +
       ". Nothing has been written yet.");
  line("");

  // The season file: its changes with two lines around each, or all of a new one.
  line(std::string(p.seasonFileExists ? "Season file, replaced: " : "Season file, new: ") + p.seasonFile);
  constexpr std::size_t kAround = 2;
  const std::vector<DiffLine>& diff = p.seasonFileDiff;
  std::vector<bool> shown(diff.size(), !p.seasonFileExists);
  for (std::size_t i = 0; i < diff.size(); ++i)
    if (diff[i].kind != DiffLine::Same)
      for (std::size_t j = i > kAround ? i - kAround : 0; j < diff.size() && j <= i + kAround; ++j) shown[j] = true;
  bool gap = false;
  for (std::size_t i = 0; i < diff.size(); ++i) {
    if (!shown[i]) {
      if (!gap) line("    ...");
      gap = true;
      continue;
    }
    gap = false;
    const DiffLine& d = diff[i];
    line((d.kind == DiffLine::Same ? "    " : d.kind == DiffLine::Removed ? "  - " : "  + ") + d.text);
  }
  if (p.seasonFileExists && std::none_of(shown.begin(), shown.end(), [](bool b) { return b; })) line("    unchanged");
  line("");

  if (!p.iconInstalled) {
    line("Icon: the chosen file cannot be copied, or is already in place: " + p.iconDestination);
  } else {
    line(std::string(!p.iconChanges   ? "Icon, unchanged: "
                     : p.iconReplaced ? "Icon, replaced: "
                                      : "Icon, new: ") +
         p.iconDestination);
  }
  if (!p.carriersNotTicked.empty()) {
    line("");
    line("Car files that carry the code but are not ticked (they stay in the season):");
    for (const std::string& car : p.carriersNotTicked) line("  " + car);
  }
  line("");

  line("Car files (" + std::to_string(p.cars.size() + p.unreadableCars.size()) + " ticked):");
  for (const CarFilePreview& car : p.cars) {
    line("  " + car.path);
    if (!car.tagged) line("    no class line: not tagged");
    for (std::size_t i = 0; i < car.classLinesBefore.size(); ++i) {
      const std::string& before = car.classLinesBefore[i];
      const std::string& after = car.classLinesAfter[i];
      if (before == after) {
        line("    = " + before);
      } else {
        line("    - " + before);
        line("    + " + after);
      }
    }
    if (car.changes && car.classLinesBefore == car.classLinesAfter) line("    line ends made CR LF");
    if (!car.changes && !car.tagged) line("    unchanged");
  }
  for (const std::string& car : p.unreadableCars) line("  " + car + "\n    cannot be read: left as it is");
  return t;
}

}  // namespace quorvane
