#pragma once
// A small installation holding what real and broken machines hold besides ordinary car
// files and tracks: links of every kind, FIFOs and sockets where a car file is looked for,
// hard links, folders and files without read or write permission, long names, names that
// are not UTF-8 or differ only in letter case, empty, binary and huge (sparse) car files,
// missing or misplaced folders and a damaged registry file. Everything is drawn from the
// seed: the same seed gives the same installation. POSIX only (FIFOs, sockets, modes).
//
//   <out>/system.reg, <out>/dosdevices/{c:,z:}, <out>/drive_c/Games/GTR/GameData/...
//   <out>/icons/        the files a user might pick as the season icon
//   <out>/drive_c/users/quorvane/   a user's own files, which links point at
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::installgen {

// What the user changes while the window is open, after the scans: a car file the scan
// saw is replaced, removed or locked before "Generate GDB" is pressed.
struct LateChange {
  enum class Kind { fifo, linkToDevZero, removed, unreadable, directory, huge, folderReadOnly };
  Kind kind;
  std::filesystem::path path;  // the car file
};

struct HostileSummary {
  std::filesystem::path prefix;    // absolute: the WINEPREFIX to use
  std::filesystem::path gameData;  // where GameData is (it may be missing or a file)
  std::string installDir;          // the registry value the prefix is meant to hold
  // The class folders' names as written ("GT", or "gt" to be found by letter case);
  // empty when the class has none.
  std::array<std::string, 3> classFolders;
  // What the user types and picks for the generate.
  std::string seasonCode;
  std::string seasonName;
  std::string iconPath;  // a native path, as the file dialog gives it
  std::vector<LateChange> afterStartUp;
  // Car files (mode 0664) meant to belong to another user of the group the installation's
  // user is in; giving them that owner is the caller's, as it takes root.
  std::vector<std::filesystem::path> sharedWithGroup;
  std::vector<std::string> planted;  // one line per hazard, for people reading a failure
};

// Makes the installation in `out`, which must not exist or be an empty directory.
// Throws std::invalid_argument for a non-empty `out`, std::runtime_error (or
// std::filesystem::filesystem_error) when writing fails.
HostileSummary generateHostile(const std::filesystem::path& out, std::uint64_t seed);

// Carries out `summary.afterStartUp`.
void applyLateChanges(const HostileSummary& summary);

const char* kindName(LateChange::Kind kind);

}  // namespace quorvane::installgen
