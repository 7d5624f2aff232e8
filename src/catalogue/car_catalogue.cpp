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
  std::vector<std::string> paths;
  // The model and team records of this walk would be dropped, so none are built.
  walkClass(
      classDir, d, [](const std::string&) {},
      [&](const std::string&, const std::string& teamDir) {
        paths.clear();
        auto cars = carFiles(teamDir, d, &paths);
        if (!cars) return;
        for (std::size_t i = 0; i < cars->size(); ++i)
          mapping.push_back({std::move((*cars)[i]), std::move(paths[i])});
      });
  return mapping;
}

std::vector<klasse> getAllCars(const std::string& root, Diagnostics& d) {
  std::vector<klasse> classes{klasse("GT"), klasse("NGT"), klasse("24H")};
  for (klasse& k : classes) {
    const std::string classDir = root + k.name;
    k.models = fillKlass(classDir, d);
    const CarPathMapping mapping = fillKlass2(classDir, d);
    if (k.name == "GT") printHashtable(mapping, d);
  }
  return classes;
}

void printHashtable(const CarPathMapping& mapping, Diagnostics& d) {
  for (const CarPathEntry& entry : mapping) {
    d.log.append("key = " + entry.carFile + "\n");
    d.log.append("value = " + entry.path + "\n");
  }
}

}  // namespace quorvane
