#pragma once
// Reading a season file back into what the window holds: name, code, the 38 settings,
// the race order and the installed icon. A file edited by hand or damaged is read as far
// as it goes; what could not be understood comes back as messages for the user.
#include <string>
#include <string_view>
#include <vector>

#include "generation/season_settings.h"
#include "platform/result.h"

namespace quorvane {

struct SeasonDocument {
  std::string name;
  std::string code;  // as the filter line gives it, blanks included, as it was typed
  SeasonSettings settings;
  std::vector<std::string> tracks;  // race order
  std::string iconPath;             // GameData\<code>Icon.tga where it exists, else empty
  bool operator==(const SeasonDocument&) const = default;
};

struct SeasonReading {
  SeasonDocument season;
  std::vector<std::string> problems;  // one plain sentence each, for the user
};

// The file's bytes as a season. Settings the file lacks or gives in a form that cannot be
// read keep their defaults; each such case is one problem. `fileCode` (the file name
// without ".GDB") stands in for the code when the file names none.
SeasonReading readSeasonText(std::string_view bytes, std::string_view fileCode = {});

// The code a season file's name gives: "ATR" for "...\GameData\ATR.GDB"; empty when the
// name does not end in ".GDB" (in any letter case).
std::string codeOfSeasonFile(std::string_view path);

// Reads the file at `path` (a path text) and finds its icon under `installDir`.
Result<SeasonReading> openSeason(const std::string& installDir, const std::string& path);

// The race order as this installation can hold it: a track it lacks is left out and named
// in `problems`; a track in another letter case takes the installation's spelling.
std::vector<std::string> installedTracksOnly(const std::vector<std::string>& tracks,
                                             const std::vector<std::string>& installed,
                                             std::vector<std::string>& problems);

}  // namespace quorvane
