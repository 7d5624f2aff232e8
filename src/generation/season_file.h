#pragma once
// The season GDB file: GameData\<code>.GDB, the season definition the simulator reads.
#include <string>
#include <vector>

#include "generation/season_settings.h"
#include "platform/result.h"

namespace quorvane {

// installDir + "\GameData\" + seasonCode + ".GDB".
std::string seasonFilePath(const std::string& installDir, const std::string& seasonCode);

// The file's bytes: 64 + tracks lines, each ended by CR LF. Line breaks and other control
// characters inside the name, a day text or a track name are dropped so that every value
// stays on its own line.
std::string seasonFileText(const std::string& seasonName, const std::string& seasonCode, const SeasonSettings& settings,
                           const std::vector<std::string>& tracks);

// Writes (replaces) the file; an error names the path and the system's reason.
// A code holding a line break is refused before anything is written.
Status writeSeasonFile(const std::string& installDir, const std::vector<std::string>& selectedTracks,
                       const std::string& seasonCode, const std::string& seasonName, const SeasonSettings& settings);

}  // namespace quorvane
