#pragma once
// What one run of "Generate GDB" must leave behind, judged from the tree before and after
// it and the boxes the user was shown:
// - every entry is as it was, but for the ticked car files (and every other name of
//   them), which are as they were or exactly their tagged form, and the season's own
//   files and the generate's lock in GameData;
// - a refused entry writes nothing; names that were one file stay one file;
// - every ticked car file that did not end tagged is named in a box, unless the run
//   stopped (with a box) at an earlier one or before any;
// - a run without a failure box wrote the season file, and the icon or a box that says
//   why not.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostile/tree_snapshot.h"
#include "hostile/window_run.h"

namespace quorvane::hostile {

struct RunFacts {
  TreeSnapshot before, after;
  std::string gameData;    // GameData's path below the prefix, links above it resolved
  std::string seasonCode;  // as typed
  std::vector<std::string> pathTexts;             // the ticked car files as the program names them
  std::vector<std::vector<std::string>> targets;  // for each, the files below the prefix it leads to
  std::set<std::string> seasonTargets;            // files that links in the season file's place name
  std::optional<std::string> iconBytes;           // the chosen icon's bytes, when it is a plain file
  std::vector<Box> boxes;
};

// The problems found, one line each; none when the run was sound.
std::vector<std::string> checkRun(const RunFacts& facts);

std::string trimmedCode(const std::string& code);
// "<code>.GDB" (as typed or trimmed) and "<code>Icon.tga" directly in GameData, any letter case.
bool isSeasonFile(const std::string& rel, const std::string& gameData, const std::string& code);
bool isLockFile(const std::string& rel, const std::string& gameData);
// ASCII letters in lower case.
std::string lower(std::string s);

}  // namespace quorvane::hostile
