#pragma once
// The simulator's cars: GameData\Teams\<class>\<model>\<team>\*.car, scanned into the
// three fixed classes. Two walks per class, as the debug and console texts record them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"

namespace quorvane {

struct Team {
  explicit Team(std::string n) : name(std::move(n)) {}
  std::string name;
  std::vector<std::string> cars;  // car file names, in listing order
};

struct CarModel {
  explicit CarModel(std::string n) : name(std::move(n)) {}
  std::string name;
  std::vector<Team> teams;
};

struct CarClass {
  explicit CarClass(std::string n) : name(std::move(n)) {}
  std::string name;
  std::vector<CarModel> models;
};

// One car file and its full path; two teams' files of the same name are two entries.
struct CarPathEntry {
  std::string carFile;
  std::string path;
};
// Kept in scan order, so the debug log listing is reproducible.
using CarPathMapping = std::vector<CarPathEntry>;

// What the team folders' listings showed of rewrites in place that a killed run left: a
// backup of the old bytes beside a car file that may be half written.
struct InterruptedRewrites {
  std::vector<std::string> folders;  // the team directories holding such a backup, as scanned
  std::vector<std::string> files;    // the car files they belong to (a backup of none: itself)
};
// Called only when some were found, after the car files were read and before any text is
// written, to put them back (platform::recoverInterruptedReplacements); those folders are
// then read again, so the records and texts show them as they are afterwards.
using RewriteRecovery = std::function<void(const InterruptedRewrites&)>;

// `root` is the installation directory + "\GameData\Teams\". Always GT, NGT, 24H.
// `unreadable`, when given, gets the paths of the car files that could not be read (held
// open by another program, no permission): they are in no team's list, yet may carry a
// season's code.
std::vector<CarClass> scanCars(const std::string& root, Diagnostics& d, const RewriteRecovery& recover = {},
                               std::vector<std::string>* unreadable = nullptr);
// Subdirectory names, or absent when `dir` is no directory or cannot be listed.
std::optional<std::vector<std::string>> listCarFolders(const std::string& dir, Diagnostics& d);
// Qualifying *.car file names of a team directory, or absent when it cannot be listed.
std::optional<std::vector<std::string>> scanTeamFolder(const std::string& teamDir, Diagnostics& d);
// Whether some line of the file begins with CLASSES, in any letter case.
bool hasClassesLine(const std::string& path, Diagnostics& d);
// The first such line of the file (UTF-8, without its line end), read no further than
// that; nothing when the file has none or cannot be read.
std::optional<std::string> firstClassLine(const std::string& path);
// The qualification test on one decoded line: its first seven characters, upper-cased as
// Unicode, are "CLASSES". Looser than the rewrite's startsWithClassesAssignment
// (generation/car_class_rewrite.h), which also wants the "=".
bool startsWithClassesWord(std::string_view line);
// "key = <car file>\n" and "value = <path>\n" for each entry.
void logCarPaths(const CarPathMapping& mapping, Diagnostics& d);

}  // namespace quorvane
