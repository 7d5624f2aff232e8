#pragma once
// A synthetic simulator installation in a folder, laid out as a Wine prefix:
//
//   <out>/system.reg                       the registry, with InstallDir
//   <out>/dosdevices/c: -> ../drive_c      (z: -> /, and the install drive when not C:)
//   <out>/drive_c/Games/GTR/GameData/Teams/{GT,NGT,24H}/<model>/<team>/*.car
//   <out>/drive_c/Games/GTR/GameData/Locations/<location>[/<layout>]
//
// Everything is drawn from the seed: the same options give the same bytes. The summary
// says what a correct reader finds there, worked out here without the program's code.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "installgen/registry_text.h"

namespace quorvane::installgen {

struct Options {
  std::uint64_t seed = 1;
  int models = 3;     // per class
  int teams = 3;      // per model
  int cars = 4;       // per team
  int locations = 8;
  int layouts = 3;    // location i has i % (layouts + 1) layouts
  std::string installDir = "C:\\Games\\GTR";  // a drive letter other than Z:, then the folders
  Arch arch = Arch::win64;
  std::string gameDataName = "GameData";  // another spelling ("Gamedata") tests letter case
  // The awkward things real installations hold (see below); off gives the plain grid only.
  bool extras = true;
};

// With extras:
// - every class: the first car of the first team is named *.CAR; that team also holds
//   readme.txt and spare.carx, both with a class line, neither of them a car file;
// - GT: "twin.car" in the first two teams of the first model; the last team of the first
//   model is "Team Ødegård"; the first model holds stray.car directly and its first team a
//   directory "old.car" with inner.car in it; GT itself holds readme.txt;
// - NGT: an extra model "Model Empty" without teams;
// - 24H: the last model has an extra team "Team Spare" with notes.txt only;
// - Teams/Historic/Model 001/Team 01/historic.car, a class the program does not know;
// - locations: "Comments" in every location i with i % 4 == 2, a layout "comments" in
//   those with i % 4 == 3, a layout "National" in the last two, "shared" (excluded, with
//   layouts of its own) and "Shared" (an ordinary location without layouts).

struct CarEntry {
  std::string name;  // file name with extension, as written
  bool qualifies = false;
  int classLines = 0;
};
struct TeamEntry {
  std::string name;
  std::vector<CarEntry> cars;  // every file with the extension .car in any letter case
};
struct ModelEntry {
  std::string name;
  std::vector<TeamEntry> teams;
};
struct ClassEntry {
  std::string name;
  std::vector<ModelEntry> models;
};
struct LocationEntry {
  std::string name;
  std::vector<std::string> subdirs;  // layouts and "Comments" alike
};

// Lists are in the order a Windows listing gives them: names compared by their upper-case
// form (the generated names differ before any letter that is not ASCII). Two names that
// differ only in letter case ("shared", "Shared") are ordered by their bytes.
struct Summary {
  std::filesystem::path prefix;    // absolute: the WINEPREFIX to use
  std::filesystem::path gameData;  // the native GameData directory
  std::string installDir;          // the registry value
  std::array<ClassEntry, 3> classes;  // GT, NGT, 24H
  std::vector<LocationEntry> locations;
  std::vector<std::string> trackNames;  // what the track scan lists, in its order

  std::size_t carFiles = 0;                 // in the catalogue's places
  std::array<std::size_t, 3> qualifying{};  // per class, by the catalogue's test
  std::size_t classLines = 0;               // lines the class rewrite changes
  std::size_t taggableFiles = 0;            // car files with at least one such line
  std::size_t strayCarFiles = 0;            // *.car where the catalogue does not look
  std::size_t otherFiles = 0;               // every other file below GameData
  std::uintmax_t bytes = 0;                 // written in all

  std::size_t qualifyingTotal() const { return qualifying[0] + qualifying[1] + qualifying[2]; }
};

// Makes the installation in `out`, which must not exist or be an empty directory, so a
// real prefix is never written into. Throws std::invalid_argument for bad options and
// std::runtime_error (or std::filesystem::filesystem_error) when writing fails.
Summary generate(const std::filesystem::path& out, const Options& options);

}  // namespace quorvane::installgen
