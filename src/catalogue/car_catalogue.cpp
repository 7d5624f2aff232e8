#include "catalogue/car_catalogue.h"

#include "platform/filesystem.h"

namespace quorvane {

namespace {

// The qualifying car files of one team directory; `paths`, when given, receives each
// one's full path, built once for the test and kept.
std::optional<std::vector<std::string>> carFiles(const std::string& teamDir, Diagnostics& d,
                                                 std::vector<std::string>* paths) {
  d.trace.line("s = " + teamDir);
  auto listed = platform::listFilesWithExtension(teamDir, ".car");
  if (!listed) {
    d.trace.line("The prosess failed : " + listed.failure().fullDescription());
    return std::nullopt;
  }
  std::vector<std::string> cars;
  std::string path = teamDir;
  for (std::string& name : listed.value()) {
    path.resize(teamDir.size());
    path += name;
    if (!checkCarFile(path, d)) continue;
    if (paths) paths->push_back(path);
    cars.push_back(std::move(name));
  }
  return cars;
}

// An absent listing counts as an empty one: the record above it stays, with nothing below.
std::vector<std::string> orEmpty(std::optional<std::vector<std::string>> names) {
  return names ? std::move(*names) : std::vector<std::string>{};
}

// Both walks of a class directory visit the same directories in the same order and
// write the same trace. `onModel` gets each model name before its teams are listed,
// `onTeam` each team name with its directory.
template <class OnModel, class OnTeam>
void walkClass(const std::string& classDir, Diagnostics& d, OnModel onModel, OnTeam onTeam) {
  for (const std::string& modelName : orEmpty(getCarDirs(classDir + "\\", d))) {
    onModel(modelName);
    const std::string modelDir = classDir + "\\" + modelName + "\\";
    for (const std::string& teamName : orEmpty(getCarDirs(modelDir, d)))
      onTeam(teamName, modelDir + teamName + "\\");
  }
}

// The second walk of a class: the same directories, tests and trace as the first; the
// mapping is kept only when `mapping` is given, and its model and team records, which
// nothing would read, are never built.
void secondWalk(const std::string& classDir, Diagnostics& d, CarPathMapping* mapping) {
  std::vector<std::string> paths;
  walkClass(
      classDir, d, [](const std::string&) {},
      [&](const std::string&, const std::string& teamDir) {
        paths.clear();
        auto cars = carFiles(teamDir, d, mapping ? &paths : nullptr);
        if (!cars || !mapping) return;
        for (std::size_t i = 0; i < cars->size(); ++i)
          mapping->push_back({std::move((*cars)[i]), std::move(paths[i])});
      });
}

}  // namespace

std::optional<std::vector<std::string>> getCarDirs(const std::string& dir, Diagnostics& d) {
  if (!platform::isDirectory(dir)) return std::nullopt;
  auto listed = platform::listDirectories(dir);
  if (!listed) {
    d.trace.error("The process failed: {0}", listed.failure().fullDescription());
    return std::nullopt;
  }
  for (const std::string& name : listed.value()) d.trace.line("streng = " + name);
  return std::move(listed.value());
}

std::optional<std::vector<std::string>> getCarFiles2(const std::string& teamDir, Diagnostics& d) {
  return carFiles(teamDir, d, nullptr);
}

std::vector<model> fillKlass(const std::string& classDir, Diagnostics& d) {
  std::vector<model> models;
  walkClass(
      classDir, d, [&](const std::string& modelName) { models.emplace_back(modelName); },
      [&](const std::string& teamName, const std::string& teamDir) {
        team& t = models.back().teams.emplace_back(teamName);
        t.cars = orEmpty(getCarFiles2(teamDir, d));
      });
  return models;
}

CarPathMapping fillKlass2(const std::string& classDir, Diagnostics& d) {
  CarPathMapping mapping;
  secondWalk(classDir, d, &mapping);
  return mapping;
}

std::vector<klasse> getAllCars(const std::string& root, Diagnostics& d) {
  std::vector<klasse> classes{klasse("GT"), klasse("NGT"), klasse("24H")};
  for (klasse& k : classes) {
    const std::string classDir = root + k.name;
    k.models = fillKlass(classDir, d);
    if (k.name == "GT") {
      printHashtable(fillKlass2(classDir, d), d);
    } else {
      secondWalk(classDir, d, nullptr);  // nothing lists these mappings
    }
  }
  return classes;
}

// One append for the whole listing: the same text as two appends per entry, and a
// window's log pane pays per append.
void printHashtable(const CarPathMapping& mapping, Diagnostics& d) {
  std::string text;
  for (const CarPathEntry& entry : mapping) {
    text.append("key = ").append(entry.carFile).append("\n");
    text.append("value = ").append(entry.path).append("\n");
  }
  if (!text.empty()) d.log.append(text);
}

}  // namespace quorvane
