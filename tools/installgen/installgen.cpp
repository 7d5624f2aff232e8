/*
 * Writes a regular game installation into a Wine prefix and returns a summary of what a program
 * reading it should find. generate checks the options, makes the registry file and the drive
 * folders, then has TeamsBuilder write the cars and buildLocations the tracks. Both record entries
 * in one Summary while Writer counts the bytes; finishSummary has to run after them, since it
 * sorts those entries and counts from them. The seed affects the car files only, and locations
 * follow from the options alone. The extras add near misses such as stray cars, empty folders and
 * names that differ only in letter case.
 */
#include "installgen/installgen.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "installgen/car_facts.h"
#include "installgen/car_files.h"
#include "installgen/random.h"

namespace quorvane::installgen {

namespace fs = std::filesystem;

namespace {

// The order fixes each class's index in Summary::classes and `qualifying`, and also the order in
// which cars draw from the generator.
constexpr std::array<const char*, 3> kClasses = {"GT", "NGT", "24H"};

// Names are UTF-8 here; Windows paths would otherwise read them in the ANSI code page.
fs::path native(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string numbered(std::string_view prefix, int n, int width) {
  std::string digits = std::to_string(n);
  // numbered("car_", 7, 4) gives car_0007. A number wider than `width` is kept whole, so callers
  // work out a width that fits the largest one, and names then sort in number order.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return std::string(prefix) + digits;
}

int digitCount(long long n) { return static_cast<int>(std::to_string(n).size()); }

// The order of a Windows listing: upper-case forms first, then the bytes to settle ties.
bool listingLess(const std::string& a, const std::string& b) {
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  };
  std::string ua = upper(a), ub = upper(b);
  // "shared" and "Shared" tie in upper case; the bytes then put "Shared" first, as S is 0x53 and s
  // is 0x73.
  return ua != ub ? ua < ub : a < b;
}

template <typename T>
void sortByName(std::vector<T>& items) {
  std::sort(items.begin(), items.end(), [](const T& x, const T& y) { return listingLess(x.name, y.name); });
}

class Writer {
 public:
  void dir(const fs::path& path) {
    // A name that is already there means the file system ignores letter case and two
    // names meant to be distinct ("shared", "Shared") have become one.
    if (!fs::create_directory(path))
      throw std::runtime_error("already exists (does this file system ignore letter case?): " + path.string());
  }
  void file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so a failure while flushing is caught too and only complete files
    // are counted.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
    written += bytes.size();
  }
  std::uintmax_t written = 0;
};

struct InstallPlace {
  char drive;
  std::vector<std::string> folders;
};

InstallPlace parseInstallDir(const std::string& dir) {
  if (dir.size() < 2 || dir[1] != ':' || !((dir[0] >= 'A' && dir[0] <= 'Z') || (dir[0] >= 'a' && dir[0] <= 'z')))
    throw std::invalid_argument("the install dir must begin with a drive letter: " + dir);
  // Setting bit 0x20 makes an ASCII capital small: C is 0x43 and c is 0x63.
  InstallPlace place{static_cast<char>(dir[0] | 0x20), {}};
  // Z: is the whole file system in a Wine prefix: files would land outside the folder.
  if (place.drive == 'z') throw std::invalid_argument("the install dir must not be on Z:");
  std::size_t start = 2;
  // For C:\Games\GTR the pieces are an empty one, "Games" and "GTR". The last piece ends at
  // dir.size(), so `start` moves past it and the loop stops. A trailing backslash only adds
  // another empty piece, which is dropped.
  while (start <= dir.size()) {
    std::size_t end = std::min(dir.find('\\', start), dir.size());
    std::string folder = dir.substr(start, end - start);
    // A ".." would let the installation climb out of the prefix, and a slash would separate
    // folders on disk.
    if (folder == "." || folder == ".." || folder.find('/') != std::string::npos)
      throw std::invalid_argument("the install dir must name plain folders: " + dir);
    if (!folder.empty()) place.folders.push_back(folder);
    start = end + 1;
  }
  return place;
}

void checkCount(int value, const char* what) {
  // The upper bound also keeps the product of the counts in generate() within long long: it is at
  // most 3 * 10^15.
  if (value < 0 || value > 100000) throw std::invalid_argument(std::string(what) + " must be between 0 and 100000");
}

// Car files of the three classes, drawn in creation order from one generator.
class TeamsBuilder {
 public:
  TeamsBuilder(Writer& w, Random& r, const Options& o, Summary& s) : w_(w), random_(r), o_(o), s_(s) {
    // 3LL comes first so that the whole product is computed in long long. 10 models, 15 teams and
    // 30 cars give 13,500 files, hence five digits.
    long long total = 3LL * o.models * o.teams * o.cars;
    carWidth_ = std::max(4, digitCount(total));
    modelWidth_ = std::max(3, digitCount(o.models));
    teamWidth_ = std::max(2, digitCount(o.teams));
  }

  void build(const fs::path& teams) {
    w_.dir(teams);
    for (std::size_t ci = 0; ci < kClasses.size(); ++ci) buildClass(teams, ci);
    if (o_.extras) {
      w_.file(teams / "readme.txt", "Classes=\"GT\"\r\nCars live in GT, NGT and 24H.\r\n");
      ++s_.otherFiles;
      // "Historic" is none of the three classes, so its car counts as a stray and gets no entry
      // among the classes.
      const fs::path team = teams / "Historic" / "Model 001" / "Team 01";
      fs::create_directories(team);
      w_.file(team / "historic.car", "Classes=\"Historic\"\r\nNumber = 1\r\n");
      ++s_.strayCarFiles;
    }
  }

 private:
  void buildClass(const fs::path& teams, std::size_t ci) {
    const std::string k = kClasses[ci];
    ClassEntry& CarClass = s_.classes[ci];
    CarClass.name = k;
    const fs::path classDir = teams / k;
    w_.dir(classDir);
    dealt_ = 0;  // every class starts a fresh block of forms
    if (o_.extras && k == "GT") {
      w_.file(classDir / "readme.txt", "GT cars.\r\n");
      ++s_.otherFiles;
    }
    for (int m = 1; m <= o_.models; ++m) {
      ModelEntry model{numbered("Model ", m, modelWidth_), {}};
      const fs::path modelDir = classDir / native(model.name);
      w_.dir(modelDir);
      const bool firstModel = m == 1, lastModel = m == o_.models;
      for (int t = 1; t <= o_.teams; ++t) {
        TeamEntry team{numbered("Team ", t, teamWidth_), {}};
        // Only the last team of GT's first model gets letters outside ASCII. The literal is split
        // so that "de" is not read as part of the hex escape.
        if (o_.extras && k == "GT" && firstModel && t == o_.teams)
          team.name =
              "Team \xC3\x98"
              "deg\xC3\xA5rd";
        const fs::path teamDir = modelDir / native(team.name);
        w_.dir(teamDir);
        const bool firstTeam = firstModel && t == 1;
        for (int c = 1; c <= o_.cars; ++c) {
          // number_ runs on through all teams and classes, so no numbered name occurs twice.
          const std::string stem = numbered("car_", ++number_, carWidth_);
          const bool upperExt = o_.extras && firstTeam && c == 1;
          team.cars.push_back(
              writeCar(teamDir, k, model.name, team.name, stem, upperExt ? ".CAR" : ".car", nextForm()));
        }
        // Puts the same file name into two teams of one model. The form is given, so no card is
        // taken from the deck.
        if (o_.extras && k == "GT" && firstModel && t <= 2 && o_.teams >= 2)
          team.cars.push_back(writeCar(teamDir, k, model.name, team.name, "twin", ".car", ClassForm::quoted));
        if (o_.extras && firstTeam) writeNonCars(teamDir, k);
        if (o_.extras && k == "GT" && firstTeam) {
          // A folder with a car's name; the file in it lies one level too deep and counts as a
          // stray.
          w_.dir(teamDir / "old.car");
          w_.file(teamDir / "old.car" / "inner.car", "Classes=\"GT\"\r\n");
          ++s_.strayCarFiles;
        }
        model.teams.push_back(std::move(team));
      }
      if (o_.extras && k == "GT" && firstModel) {
        w_.file(modelDir / "stray.car", "Classes=\"GT\"\r\n");
        ++s_.strayCarFiles;
      }
      // A team without cars still gets its entry, unlike the strays.
      if (o_.extras && k == "24H" && lastModel) {
        w_.dir(modelDir / "Team Spare");
        w_.file(modelDir / "Team Spare" / "notes.txt", "Cars to come.\r\n");
        ++s_.otherFiles;
        model.teams.push_back(TeamEntry{"Team Spare", {}});
      }
      CarClass.models.push_back(std::move(model));
    }
    if (o_.extras && k == "NGT") {
      w_.dir(classDir / "Model Empty");
      CarClass.models.push_back(ModelEntry{"Model Empty", {}});
    }
  }

  void writeNonCars(const fs::path& teamDir, const std::string& k) {
    w_.file(teamDir / "readme.txt", "Classes=\"" + k + "\"\r\nNotes on the team.\r\n");
    w_.file(teamDir / "spare.carx", "Classes=\"" + k + "\"\r\nNumber = 99\r\n");
    s_.otherFiles += 2;
  }

  // Deals forms like cards: within a class, each full run of n numbered cars uses up the whole of
  // kFormDeck in shuffled order, so the mix is exact and not merely likely.
  ClassForm nextForm() {
    const std::size_t n = kFormDeck.size();
    if (dealt_ % n == 0) {
      deck_.assign(kFormDeck.begin(), kFormDeck.end());
      for (std::size_t i = n - 1; i > 0; --i)
        std::swap(deck_[i], deck_[random_.below(static_cast<std::uint32_t>(i + 1))]);
    }
    return deck_[dealt_++ % n];
  }

  CarEntry writeCar(const fs::path& teamDir, const std::string& k, const std::string& model, const std::string& team,
                    const std::string& stem, const char* ext, ClassForm form) {
    CarRecipe recipe{k, model, team, stem, number_, form};
    const std::string bytes = carFileBytes(recipe, random_);
    const std::string name = stem + ext;
    w_.file(teamDir / native(name), bytes);
    // The facts come from examining the finished bytes, not from the form asked for, so the
    // summary describes what was really written.
    const CarFacts facts = examineCarFile(bytes);
    return CarEntry{name, facts.qualifies, facts.classLines};
  }

  Writer& w_;
  Random& random_;
  const Options& o_;
  Summary& s_;
  int carWidth_, modelWidth_, teamWidth_;
  int number_ = 0;
  std::vector<ClassForm> deck_;
  std::size_t dealt_ = 0;
};

// Fills the list of locations first and then writes the folders from it, so disk and summary
// agree.
void buildLocations(Writer& w, const Options& o, const fs::path& root, Summary& s) {
  w.dir(root);
  const int width = std::max(2, digitCount(o.locations));
  for (int i = 0; i < o.locations; ++i) {
    LocationEntry loc{numbered("Location ", i + 1, width), {}};
    // With layouts = 2 the locations get 0, 1, 2, 0, 1, 2 layouts in turn. The + 1 also avoids a
    // division by zero when layouts is 0.
    for (int j = 1; j <= i % (o.layouts + 1); ++j) loc.subdirs.push_back(loc.name + " Layout " + std::to_string(j));
    if (o.extras) {
      if (i % 4 == 2) loc.subdirs.push_back("Comments");
      // Only the exact spelling "Comments" is left out of the tracks, so this one becomes a track
      // name.
      if (i % 4 == 3) loc.subdirs.push_back("comments");
      if (i >= o.locations - 2) loc.subdirs.push_back("National");
    }
    s.locations.push_back(std::move(loc));
  }
  if (o.extras) {
    // "shared" adds no tracks in spite of its subfolders, while "Shared" is a track of its own.
    s.locations.push_back(LocationEntry{"shared", {"Common", "Textures"}});
    s.locations.push_back(LocationEntry{"Shared", {}});
  }
  for (const LocationEntry& loc : s.locations) {
    const fs::path dir = root / native(loc.name);
    w.dir(dir);
    if (loc.subdirs.empty()) w.file(dir / native(loc.name + ".gdb"), "TrackName = " + loc.name + "\r\n");
    for (const std::string& sub : loc.subdirs) {
      w.dir(dir / native(sub));
      const bool notes = sub == "Comments" || sub == "comments";
      w.file(dir / native(sub) / native(notes ? "notes.txt" : sub + ".gdb"),
             notes ? "Track notes.\r\n" : "TrackName = " + sub + "\r\n");
    }
    // Each subfolder got one file, or the location itself got a single one when it has none.
    s.otherFiles += std::max<std::size_t>(1, loc.subdirs.size());
  }
}

void finishSummary(Summary& s) {
  // Sorting comes first because trackNames is filled in the order of the sorted locations.
  for (ClassEntry& k : s.classes) {
    sortByName(k.models);
    for (ModelEntry& m : k.models) {
      sortByName(m.teams);
      for (TeamEntry& t : m.teams) sortByName(t.cars);
    }
  }
  sortByName(s.locations);
  for (LocationEntry& loc : s.locations) std::sort(loc.subdirs.begin(), loc.subdirs.end(), listingLess);

  for (std::size_t ci = 0; ci < s.classes.size(); ++ci)
    for (const ModelEntry& m : s.classes[ci].models)
      for (const TeamEntry& t : m.teams)
        for (const CarEntry& c : t.cars) {
          ++s.carFiles;
          if (c.qualifies) ++s.qualifying[ci];
          s.classLines += static_cast<std::size_t>(c.classLines);
          // A car with two class lines adds 2 to classLines but only 1 here.
          if (c.classLines > 0) ++s.taggableFiles;
        }

  // "shared" and "Comments" are left out exactly as spelled; a location without layouts
  // is a track of its own.
  for (const LocationEntry& loc : s.locations) {
    if (loc.name == "shared") continue;
    bool found = false;
    for (const std::string& sub : loc.subdirs)
      if (sub != "Comments") {
        s.trackNames.push_back(sub);
        found = true;
      }
    // This also takes in a location whose only subfolder is "Comments".
    if (!found) s.trackNames.push_back(loc.name);
  }
}

}  // namespace

Summary generate(const fs::path& out, const Options& o) {
  // The checks on the options come before the first write, so bad ones leave `out` untouched.
  checkCount(o.models, "models");
  checkCount(o.teams, "teams");
  checkCount(o.cars, "cars");
  checkCount(o.locations, "locations");
  checkCount(o.layouts, "layouts");
  if (3LL * o.models * o.teams * o.cars > 2'000'000) throw std::invalid_argument("more than 2,000,000 car files");
  if (o.gameDataName.empty() || o.gameDataName.find_first_of("/\\") != std::string::npos || o.gameDataName == "." ||
      o.gameDataName == "..")
    throw std::invalid_argument("the GameData name must be one plain folder name");
  const InstallPlace place = parseInstallDir(o.installDir);

  if (fs::exists(out)) {
    if (!fs::is_directory(out) || !fs::is_empty(out))
      throw std::invalid_argument("not an empty directory: " + out.string());
  } else {
    fs::create_directories(out);
  }

  Summary s;
  s.prefix = fs::canonical(out);
  s.installDir = o.installDir;
  Writer w;
  w.file(s.prefix / "system.reg", systemRegText(RegistryContent{o.arch, true, o.installDir, ValueForm::string}));

  // Every prefix has C:; an installation on another drive gets a drive folder of its own.
  const std::string drive = std::string("drive_") + place.drive;
  w.dir(s.prefix / "drive_c");
  // drive_c exists by now, and Writer::dir throws for a name that is taken.
  if (place.drive != 'c') w.dir(s.prefix / drive);
#ifndef _WIN32
  // Wine's own drive links; a drive name with a colon cannot exist on Windows anyway.
  w.dir(s.prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", s.prefix / "dosdevices" / "c:");
  if (place.drive != 'c')
    fs::create_directory_symlink(fs::path("..") / drive, s.prefix / "dosdevices" / (std::string(1, place.drive) + ":"));
  fs::create_directory_symlink("/", s.prefix / "dosdevices" / "z:");
#endif
  fs::path installRoot = s.prefix / drive;
  for (const std::string& folder : place.folders) installRoot /= native(folder);
  // create_directories accepts a folder that is already there, which happens with an install dir
  // of just "C:", where installRoot is drive_c itself.
  fs::create_directories(installRoot);
  s.gameData = installRoot / native(o.gameDataName);
  w.dir(s.gameData);

  Random random(o.seed);
  TeamsBuilder(w, random, o, s).build(s.gameData / "Teams");
  buildLocations(w, o, s.gameData / "Locations", s);
  finishSummary(s);
  // Covers what went through Writer::file, the registry file included.
  s.bytes = w.written;
  return s;
}

}  // namespace quorvane::installgen
