/*
 * Builds a Wine-style game installation full of odd files, links and permissions, and returns a
 * summary of what stands where. generateHostile runs one Builder, which makes the prefix, a user's
 * files, the registry, the team and location folders, the season's own files, the icon and a list
 * of later changes. One seeded generator serves all of them, so the order of the draws is part of
 * the result. Modes are only noted while files are being made and are set at the very end.
 * applyLateChanges is a separate step, run by the caller on the returned summary.
 */
#include "installgen/hostile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "installgen/car_files.h"
#include "installgen/random.h"
#include "installgen/registry_text.h"

namespace quorvane::installgen {

namespace fs = std::filesystem;

namespace {

// Big enough that reading it whole cannot work, and sparse, so it costs no disk.
constexpr std::uintmax_t kHugeSize = 6ull << 30;
constexpr std::string_view kInstallDir = "C:\\Games\\GTR";
constexpr std::array<const char*, 3> kClasses = {"GT", "NGT", "24H"};

// Reads errno, so it has to be called right after the system call that failed, before anything
// overwrites the value.
void fail(const std::string& what, const fs::path& path) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, and a full disk may show only then, so the stream is tested after
  // the close.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// `head`, then a hole up to kHugeSize.
void writeHuge(const fs::path& path, std::string_view head) {
  writeFile(path, head);
  // Extending by truncate writes no data, and the part after `head` reads as zero bytes. 6 << 30
  // is 6,442,450,944, so off_t must be wider than 32 bits.
  if (::truncate(path.c_str(), static_cast<off_t>(kHugeSize)) != 0) fail("cannot extend", path);
}

void makeFifo(const fs::path& path) {
  if (::mkfifo(path.c_str(), 0644) != 0) fail("cannot make a FIFO at", path);
}

// A socket file, as a program that listens on one leaves it; nothing listens here.
void makeSocket(const fs::path& path) {
  if (::mknod(path.c_str(), S_IFSOCK | 0644, 0) != 0) fail("cannot make a socket at", path);
}

// Relative, so the installation still holds together when its folder is moved.
void linkTo(const fs::path& target, const fs::path& link) {
  // An absolute target is rewritten as seen from the link's folder:
  // drive_c/users/quorvane/notes.txt, linked from drive_c/Games/GTR/GameData, becomes
  // ../../../users/quorvane/notes.txt. Targets under /dev/ stay absolute because they lie outside
  // the installation.
  fs::create_symlink(target.is_absolute() && target.string().rfind("/dev/", 0) != 0
                         ? target.lexically_relative(link.parent_path())
                         : target,
                     link);
}

std::string longName(std::string_view stem, std::string_view ext) {
  std::string name(stem);
  // Fills up to 255 bytes, the longest name that common Linux file systems take: "long7_" and
  // ".car" leave 255 - 4 - 6 = 245 x's. Stem and ext together must not exceed 255, or the unsigned
  // count wraps round.
  name.append(255 - ext.size() - name.size(), 'x');
  return name.append(ext);
}

std::string padded(int n) { return n < 10 ? "00" + std::to_string(n) : n < 100 ? "0" + std::to_string(n) : std::to_string(n); }

// Makes one installation and is then spent, as build() moves the summary out. The methods share
// the generator, the summary, the list of cars and the list of modes, so they depend on the order
// in which build() calls them.
class Builder {
 public:
  Builder(std::uint64_t seed) : r_(seed) {}

  HostileSummary build(const fs::path& out) {
    calm_ = r_.oneIn(3);  // a third of them hold only a few odd things, so runs also get to the end
    if (fs::exists(out)) {
      if (!fs::is_directory(out) || !fs::is_empty(out))
        throw std::invalid_argument("not an empty directory: " + out.string());
    } else {
      fs::create_directories(out);
    }
    // canonical needs an existing folder, hence the creation above. It gives an absolute path
    // without links, from which linkTo and plant work out relative ones.
    s_.prefix = fs::canonical(out);
    s_.installDir = std::string(kInstallDir);
    users_ = s_.prefix / "drive_c" / "users" / "quorvane";
    fs::create_directories(users_);
    writeFile(users_ / "notes.txt", "My own notes.\r\n");
    writeFile(users_ / "Other season.GDB", "[Season]\r\nGame Name = \"Other\"\r\n");
    static constexpr std::array<const char*, 5> kCodes = {"ATR", " ATR ", "atr", "Hx9", "S\xC3\xA6son"};
    s_.seasonCode = kCodes[r_.below(kCodes.size())];
    // The literal is split because d and e are hex digits: in one piece, the escape \x98 would run
    // on into them.
    s_.seasonName = r_.oneIn(4) ? "Hostile \xC3\x98" "deg\xC3\xA5rd Cup" : "Hostile Cup";
    registry();
    const fs::path install = s_.prefix / "drive_c" / "Games" / "GTR";
    fs::create_directories(install.parent_path());
    // "Other disk/GTR" lies as deep below drive_c as "Games/GTR", so a relative link that climbs
    // out of the installation with .. arrives at the same place from either folder.
    if (r_.oneIn(8)) {  // the game moved to another disk, a link left in its place
      const fs::path moved = s_.prefix / "drive_c" / "Other disk" / "GTR";
      fs::create_directories(moved);
      fs::create_directory_symlink("../Other disk/GTR", install);
      plant(install, "a link to the installation's real folder");
    } else {
      fs::create_directory(install);
    }
    s_.gameData = install / "GameData";
    gameData();
    icon();
    lateChanges();
    // Deepest first: a folder without permissions would otherwise hide what is in it.
    std::stable_sort(modes_.begin(), modes_.end(), [](const auto& a, const auto& b) {
      return std::distance(a.first.begin(), a.first.end()) > std::distance(b.first.begin(), b.first.end());
    });
    // Modes wait until here because a folder that cannot be written or entered would stop the
    // steps that still put files in it or link to cars inside it. `replace` sets the exact mode,
    // whatever the umask left.
    for (const auto& [path, mode] : modes_)
      fs::permissions(path, mode, fs::perm_options::replace | fs::perm_options::nofollow);
    return std::move(s_);
  }

 private:
  // Paths are given relative to the prefix, as in "drive_c/Games/GTR/GameData: missing", so the
  // lines do not depend on where the installation stands.
  void plant(const fs::path& path, std::string_view what) {
    s_.planted.push_back(path.lexically_relative(s_.prefix).string() + ": " + std::string(what));
  }

  void registry() {
    const fs::path reg = s_.prefix / "system.reg";
    const std::string text = systemRegText(RegistryContent{Arch::win64, true, s_.installDir, ValueForm::string});
    switch (r_.below(60)) {
      case 0:
        // The length drawn is below the full size, so at least one byte is cut off, and the file
        // may even be empty.
        writeFile(reg, text.substr(0, r_.below(static_cast<std::uint32_t>(text.size()))));
        plant(reg, "truncated");
        break;
      case 1: writeHuge(reg, text); plant(reg, "the registry, then a hole of 6 GiB"); break;
      case 2: fs::create_directory(reg); plant(reg, "a folder"); break;
      case 3: makeFifo(reg); plant(reg, "a FIFO"); break;
      case 4: linkTo("/dev/zero", reg); plant(reg, "a link to /dev/zero"); break;
      case 5: plant(reg, "missing"); break;
      default: writeFile(reg, text);
    }
    fs::create_directory(s_.prefix / "dosdevices");
    const fs::path c = s_.prefix / "dosdevices" / "c:";
    switch (r_.below(60)) {
      case 0: plant(c, "missing"); break;
      case 1: fs::create_directory_symlink("c:", c); plant(c, "a link to itself"); break;
      default: fs::create_directory_symlink("../drive_c", c);
    }
    fs::create_directory_symlink("/", s_.prefix / "dosdevices" / "z:");
  }

  // A plain folder, a file or nothing in a folder's place: true when it is a folder.
  bool folder(const fs::path& path, std::uint32_t oddsAgainst) {
    // One roll in oddsAgainst gives nothing and one gives a file: 40 leaves 38 chances in 40 for a
    // folder, and 16 leaves 14 in 16. The parent must exist already.
    const std::uint32_t roll = r_.below(oddsAgainst);
    if (roll == 0) {
      plant(path, "missing");
      return false;
    }
    if (roll == 1) {
      writeFile(path, "not a folder\r\n");
      plant(path, "a file in a folder's place");
      return false;
    }
    fs::create_directory(path);
    return true;
  }

  // Stops early when GameData is not a folder, which leaves cars_ and the class names empty;
  // icon() and lateChanges() allow for that. Teams come before seasonDestination(), which may link
  // to one of their cars.
  void gameData() {
    if (!folder(s_.gameData, 40)) return;
    const fs::path teams = s_.gameData / "Teams";
    if (folder(teams, 40)) {
      for (std::size_t k = 0; k < kClasses.size(); ++k) {
        std::string name = kClasses[k];
        if (r_.oneIn(10)) {
          for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          plant(teams / name, "the class folder in lower case");
        }
        // Skipping leaves classFolders[k] empty, which tells the caller that the class has no
        // folder.
        if (!folder(teams / name, 16)) continue;
        s_.classFolders[k] = name;
        classFolder(teams / name);
      }
    }
    locations(s_.gameData / "Locations");
    seasonDestination();
  }

  // Names for a model or team folder: mostly plain, now and then long, not UTF-8 or a
  // letter-case twin of the one before.
  std::string folderName(const std::string& plain, const std::string& previous, const fs::path& parent) {
    std::string name = plain;
    const char* what = nullptr;
    switch (r_.below(14)) {
      case 0: name = longName(plain + " ", ""); what = "a folder name of 255 bytes"; break;
      case 1: name = plain + " \xE9t\xFF"; what = "a folder name that is not UTF-8"; break;
      case 2:
        // The first folder has no earlier name to twin, so it keeps its plain name and nothing is
        // planted.
        if (previous.empty()) break;
        name = previous;
        // Swaps the case of ASCII letters and leaves other bytes alone: "Model 001" becomes "mODEL
        // 001".
        for (char& c : name)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
          else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        what = "a folder whose name differs from the one before only in letter case";
        break;
      default: break;
    }
    if (what) plant(parent / name, what);
    return name;
  }

  // Something odd beside the folders, or a folder's permissions taken away.
  void folderHazard(const fs::path& parent, const fs::path& dir) {
    const std::string n = " " + std::to_string(++hazardNumber_);
    // Eight values plant something: half of the rolls out of 16, but only one in six out of 48
    // when calm.
    switch (r_.below(calm_ ? 48 : 16)) {
      case 0: linkTo(dir, parent / ("Linked folder" + n)); plant(parent / ("Linked folder" + n), "a link to a folder"); break;
      case 1: fs::create_directory_symlink("Nowhere", parent / ("Broken link" + n)); plant(parent / ("Broken link" + n), "a link to nothing"); break;
      case 2: fs::create_directory_symlink(".", parent / ("Loop" + n)); plant(parent / ("Loop" + n), "a link to its own folder"); break;
      case 3: fs::create_symlink("Spin" + n, parent / ("Spin" + n)); plant(parent / ("Spin" + n), "a link to itself"); break;
      case 4: makeFifo(parent / ("Pipe" + n)); plant(parent / ("Pipe" + n), "a FIFO"); break;
      // Noted and not set at once, because a later draw may still hard-link or copy a car inside
      // this folder, which needs the right to enter it.
      case 5: modes_.emplace_back(dir, fs::perms::none); plant(dir, "no permissions"); break;
      // 0300 is write and enter without read: a file inside can be reached by a known name, but
      // listing the folder fails.
      case 6: modes_.emplace_back(dir, fs::perms(0300)); plant(dir, "not readable (cannot be listed)"); break;
      case 7: modes_.emplace_back(dir, fs::perms(0555)); plant(dir, "not writable"); break;
      default: break;
    }
  }

  void classFolder(const fs::path& classDir) {
    std::string previous;
    const int models = 1 + static_cast<int>(r_.below(3));
    for (int m = 1; m <= models; ++m) {
      const std::string name = folderName("Model " + padded(m), previous, classDir);
      previous = name;
      const fs::path modelDir = classDir / name;
      // Two case swaps in a row lead back to the first name. create_directory accepts a folder
      // that is already there, and the new teams then go into it; ordinary car names do not clash,
      // since their numbers run on.
      fs::create_directory(modelDir);
      std::string previousTeam;
      const int teams = 1 + static_cast<int>(r_.below(3));
      for (int t = 1; t <= teams; ++t) {
        const std::string teamName = folderName("Team " + padded(t), previousTeam, modelDir);
        previousTeam = teamName;
        const fs::path teamDir = modelDir / teamName;
        fs::create_directory(teamDir);
        team(teamDir);
        folderHazard(modelDir, teamDir);
      }
      folderHazard(classDir, modelDir);
    }
  }

  // Writes a car file and returns its path without touching cars_. Only team() adds paths there,
  // so links and late changes pick ordinary cars and not planted ones.
  fs::path car(const fs::path& teamDir, const std::string& name) {
    const ClassForm form = kFormDeck[r_.below(kFormDeck.size())];
    const std::string stem = name.substr(0, name.rfind('.'));
    const std::string bytes = carFileBytes(CarRecipe{"GT", "Model", teamDir.filename().string(), stem, ++number_, form}, r_);
    writeFile(teamDir / name, bytes);
    return teamDir / name;
  }

  std::string binaryBytes() {
    std::string bytes(64 + r_.below(4000), '\0');
    for (char& c : bytes) c = static_cast<char>(r_.below(256));
    if (r_.oneIn(2)) bytes.insert(r_.below(static_cast<std::uint32_t>(bytes.size())), "\r\nclasses=\"GT\"\r\n");
    return bytes;
  }

  void team(const fs::path& teamDir) {
    // Ordinary cars come first: the hazards below draw from cars_ and may take its last entry, so
    // it must hold at least one by then.
    const int cars = 1 + static_cast<int>(r_.below(4));
    for (int c = 1; c <= cars; ++c) cars_.push_back(car(teamDir, "car_" + padded(++carNumber_) + ".car"));
    const int hazards = static_cast<int>(r_.below(calm_ ? 2 : 5));
    for (int h = 0; h < hazards; ++h) carHazard(teamDir);
  }

  // cars_ must not be empty, so callers that may run without teams test that first.
  const fs::path& someCar() { return cars_[r_.below(static_cast<std::uint32_t>(cars_.size()))]; }

  void carHazard(const fs::path& dir) {
    const std::string n = std::to_string(++hazardNumber_);
    switch (r_.below(20)) {
      case 0: {
        const fs::path link = dir / ("link" + n + ".car");
        linkTo(someCar(), link);
        plant(link, "a link to a car file");
        break;
      }
      case 1: fs::create_directory_symlink("..", dir / ("up" + n + ".car")); plant(dir / ("up" + n + ".car"), "a link to a folder"); break;
      case 2: fs::create_symlink("gone.car", dir / ("dangling" + n + ".car")); plant(dir / ("dangling" + n + ".car"), "a link to nothing"); break;
      case 3: linkTo("/dev/zero", dir / ("zero" + n + ".car")); plant(dir / ("zero" + n + ".car"), "a link to /dev/zero"); break;
      case 4:
        // Each link leads to the other, so opening either one fails with too many levels of links.
        fs::create_symlink("loopB" + n + ".car", dir / ("loopA" + n + ".car"));
        fs::create_symlink("loopA" + n + ".car", dir / ("loopB" + n + ".car"));
        plant(dir / ("loopA" + n + ".car"), "two links pointing at each other");
        break;
      case 5: makeFifo(dir / ("fifo" + n + ".car")); plant(dir / ("fifo" + n + ".car"), "a FIFO"); break;
      case 6: makeSocket(dir / ("socket" + n + ".car")); plant(dir / ("socket" + n + ".car"), "a socket"); break;
      case 7: {
        const fs::path link = dir / ("hard" + n + ".car");
        // Both names share one inode: writing in place through one changes the other, while
        // replacing one with a new file parts them.
        fs::create_hard_link(someCar(), link);
        plant(link, "a hard link to a car file");
        break;
      }
      case 8: {
        const fs::path file = car(dir, "locked" + n + ".car");
        modes_.emplace_back(file, fs::perms::none);
        plant(file, "a car file without permissions");
        break;
      }
      case 9: {
        const fs::path file = car(dir, "readonly" + n + ".car");
        modes_.emplace_back(file, fs::perms(0444));
        plant(file, "a read-only car file");
        break;
      }
      case 10: {
        const fs::path file = car(dir, longName("long" + n + "_", ".car"));
        plant(file, "a car file name of 255 bytes");
        break;
      }
      case 11: plant(car(dir, "car_\xE9\xFF" + n + ".car"), "a car file name that is not UTF-8"); break;
      case 12:
        car(dir, "Twin" + n + ".car");
        car(dir, "twin" + n + ".car");
        car(dir, "TWIN" + n + ".CAR");
        plant(dir / ("twin" + n + ".car"), "three car files whose names differ only in letter case");
        break;
      case 13: writeFile(dir / ("empty" + n + ".car"), ""); plant(dir / ("empty" + n + ".car"), "an empty car file"); break;
      case 14: {
        // In one case out of four the head holds no class line, so a search for one would go on
        // through the whole hole.
        const bool classLine = !r_.oneIn(4);
        writeHuge(dir / ("huge" + n + ".car"), classLine ? "Classes=\"GT\"\r\n" : "Number = 1\r\n");
        plant(dir / ("huge" + n + ".car"), classLine ? "a class line, then a hole of 6 GiB" : "a hole of 6 GiB");
        break;
      }
      case 15: writeFile(dir / ("binary" + n + ".car"), binaryBytes()); plant(dir / ("binary" + n + ".car"), "binary bytes"); break;
      case 16: {
        const fs::path inner = dir / ("folder" + n + ".car");
        fs::create_directory(inner);
        car(inner, "inner.car");
        plant(inner, "a folder named like a car file");
        break;
      }
      case 17: {
        const fs::path link = dir / ("mine" + n + ".car");
        linkTo(users_ / "notes.txt", link);
        plant(link, "a link to a user's file that is no car file");
        break;
      }
      case 18: {  // no draw, so the rest of the installation stays as it was without it
        const fs::path file = dir / ("shared" + n + ".car");
        // The last car belongs to this same team, as team() adds its cars before it calls here.
        // Calling car() instead would draw a form.
        fs::copy_file(cars_.back(), file);
        modes_.emplace_back(file, fs::perms(0664));
        s_.sharedWithGroup.push_back(file);
        plant(file, "a car file of another member of its group, who may write it");
        break;
      }
      default: break;
    }
  }

  void locations(const fs::path& root) {
    if (!folder(root, 25)) return;
    const int count = 2 + static_cast<int>(r_.below(5));
    std::string previous;
    for (int i = 1; i <= count; ++i) {
      std::string name = folderName("Location " + padded(i), previous, root);
      if (r_.oneIn(12)) name = r_.oneIn(2) ? "shared" : "Shared";
      // "shared" can be drawn twice, and a case swap can lead back to an earlier name. Such a
      // round makes no folder, and `previous` stays the last one made.
      if (fs::exists(root / name)) continue;
      previous = name;
      const fs::path loc = root / name;
      fs::create_directory(loc);
      const int layouts = static_cast<int>(r_.below(3));
      // A name of 255 bytes leaves no room for " Layout 1" behind it, so such a location gets
      // short layout names.
      for (int j = 1; j <= layouts; ++j)
        fs::create_directory(loc / (name.size() > 200 ? "Layout " + std::to_string(j) : name + " Layout " + std::to_string(j)));
      if (r_.oneIn(6)) fs::create_directory(loc / (r_.oneIn(2) ? "Comments" : "comments"));
      writeFile(loc / "track.gdb", "TrackName = " + name + "\r\n");
      folderHazard(root, loc);
    }
  }

  // What may stand where the season's own files go.
  void seasonDestination() {
    const fs::path gdb = s_.gameData / "ATR.GDB";
    const fs::path iconFile = s_.gameData / "ATRIcon.tga";
    switch (r_.below(14)) {
      case 0: linkTo(users_ / "Other season.GDB", gdb); plant(gdb, "a link to another season's file"); break;
      // Teams may be missing or hold no class folder, and someCar() needs at least one car.
      case 1: if (!cars_.empty()) { linkTo(someCar(), iconFile); plant(iconFile, "a link to a car file"); } break;
      case 2: fs::create_directory(gdb); plant(gdb, "a folder"); break;
      case 3: writeFile(iconFile, "old icon"); modes_.emplace_back(iconFile, fs::perms(0444)); plant(iconFile, "read-only"); break;
      case 4: makeFifo(gdb); plant(gdb, "a FIFO"); break;
      case 5: writeFile(s_.gameData / "atr.gdb", "[Season]\r\n"); plant(s_.gameData / "atr.gdb", "the season file in other letter case"); break;
      case 6: linkTo(users_ / "notes.txt", iconFile); plant(iconFile, "a link to a user's file"); break;
      case 7: modes_.emplace_back(s_.gameData, fs::perms(0555)); plant(s_.gameData, "not writable"); break;
      // No folder "Gone" is made, so even a write that follows this link fails. The next case
      // points into GameData itself, where such a write could create Gone.tga.
      case 8: fs::create_symlink("../Gone/ATR.GDB", gdb); plant(gdb, "a link to nothing"); break;
      case 9: fs::create_symlink("Gone.tga", iconFile); plant(iconFile, "a link to nothing"); break;
      default: break;
    }
  }

  void icon() {
    const fs::path icons = s_.prefix / "icons";
    fs::create_directory(icons);
    const fs::path normal = icons / "season.tga";
    // The header's length is spelled out because a plain string would end at its first zero byte.
    // 18 and 16 bytes make a file of 34.
    writeFile(normal, std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x20\x08", 18) + std::string(16, '\x7F'));
    s_.iconPath = normal.string();
    const auto pick = [&](const fs::path& path, std::string_view what) {
      s_.iconPath = path.string();
      plant(path, what);
    };
    switch (r_.below(16)) {
      case 0: writeFile(icons / "empty.tga", ""); pick(icons / "empty.tga", "an empty icon"); break;
      case 1: makeFifo(icons / "fifo.tga"); pick(icons / "fifo.tga", "a FIFO as the icon"); break;
      case 2: linkTo("/dev/zero", icons / "zero.tga"); pick(icons / "zero.tga", "a link to /dev/zero as the icon"); break;
      case 3: pick(icons / "gone.tga", "an icon that does not exist"); break;
      case 4:
        writeFile(icons / "readonly.tga", "icon");
        modes_.emplace_back(icons / "readonly.tga", fs::perms(0444));
        pick(icons / "readonly.tga", "a read-only icon");
        break;
      case 5: fs::create_directory(icons / "folder.tga"); pick(icons / "folder.tga", "a folder as the icon"); break;
      case 6: writeHuge(icons / "huge.tga", "TGA"); pick(icons / "huge.tga", "an icon of 6 GiB (sparse)"); break;
      case 7: linkTo(normal, icons / "link.tga"); pick(icons / "link.tga", "a link to the icon"); break;
      case 8:
        if (fs::is_directory(s_.gameData)) {
          // Cuts the blanks off both ends: in " ATR " the first other character is at 1 and the
          // last at 3, so 3 - 1 + 1 = 3 characters remain. A code of blanks alone is kept, as both
          // searches would give npos.
          const std::string code(s_.seasonCode.find_first_not_of(' ') == std::string::npos
                                     ? s_.seasonCode
                                     : s_.seasonCode.substr(s_.seasonCode.find_first_not_of(' '),
                                                            s_.seasonCode.find_last_not_of(' ') -
                                                                s_.seasonCode.find_first_not_of(' ') + 1));
          const fs::path installed = s_.gameData / (code + "Icon.tga");
          // symlink_status looks at a link and not at its target, so a broken link left by
          // seasonDestination() also counts as taken and is not written through.
          if (!fs::exists(fs::symlink_status(installed))) {
            writeFile(installed, "installed icon");
            pick(installed, "the installed icon itself as the icon");
          }
        }
        break;
      default: break;
    }
  }

  void lateChanges() {
    if (cars_.empty()) return;
    const int count = static_cast<int>(calm_ ? r_.below(2) : 1 + r_.below(3));
    for (int i = 0; i < count; ++i) {
      // Kind has seven values; the bound has to grow with the enum for a new one to be drawn.
      const auto kind = static_cast<LateChange::Kind>(r_.below(7));
      s_.afterStartUp.push_back(LateChange{kind, someCar()});
    }
  }

  // The one source of every draw: adding, dropping or moving a draw can change all that comes
  // after it for the same seed.
  Random r_;
  HostileSummary s_;
  fs::path users_;
  std::vector<fs::path> cars_;
  std::vector<std::pair<fs::path, fs::perms>> modes_;
  // number_ goes into the recipe of each car written, carNumber_ into the names of ordinary cars
  // and hazardNumber_ into the names of planted things.
  int number_ = 0, carNumber_ = 0, hazardNumber_ = 0;
  bool calm_ = false;
};

}  // namespace

HostileSummary generateHostile(const fs::path& out, std::uint64_t seed) { return Builder(seed).build(out); }

const char* kindName(LateChange::Kind kind) {
  switch (kind) {
    case LateChange::Kind::fifo: return "replaced by a FIFO";
    case LateChange::Kind::linkToDevZero: return "replaced by a link to /dev/zero";
    case LateChange::Kind::removed: return "removed";
    case LateChange::Kind::unreadable: return "made unreadable";
    case LateChange::Kind::directory: return "replaced by a folder";
    case LateChange::Kind::huge: return "grown to 6 GiB (sparse)";
    case LateChange::Kind::folderReadOnly: return "its folder made read-only";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new kind is left out.
  return "?";
}

// A change the user could not make (a folder without permissions, when not run as
// root) is left out.
void applyLateChanges(const HostileSummary& summary) {
  // Changes run in order and may name the same car twice, so each one looks at what the earlier
  // ones left.
  for (const LateChange& change : summary.afterStartUp) {
    const fs::path& p = change.path;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::exists(st)) continue;
    switch (change.kind) {
      case LateChange::Kind::fifo:
        // The FIFO is made only once the old file is gone; where the removal fails, the file stays
        // as it was.
        if (fs::remove(p, ec)) ::mkfifo(p.c_str(), 0644);
        break;
      case LateChange::Kind::linkToDevZero:
        if (fs::remove(p, ec)) fs::create_symlink("/dev/zero", p, ec);
        break;
      case LateChange::Kind::removed: fs::remove(p, ec); break;
      // nofollow keeps the mode off /dev/zero when an earlier change has put a link here.
      case LateChange::Kind::unreadable: fs::permissions(p, fs::perms::none, fs::perm_options::replace | fs::perm_options::nofollow, ec); break;
      case LateChange::Kind::directory:
        if (fs::remove(p, ec)) fs::create_directory(p, ec);
        break;
      case LateChange::Kind::huge:  // unless an earlier change made it something else
        // `st` describes the link itself, so a link to /dev/zero is not extended. A failing
        // truncate is let pass, like other changes the user could not make.
        if (fs::is_regular_file(st) && ::truncate(p.c_str(), static_cast<off_t>(kHugeSize)) != 0) {}
        break;
      // The car keeps its own mode, but without root nothing in its folder can be created, renamed
      // or removed any more, not even by later changes in the list.
      case LateChange::Kind::folderReadOnly: fs::permissions(p.parent_path(), fs::perms(0555), ec); break;
    }
  }
}

}  // namespace quorvane::installgen
