#pragma once
// Where the simulator keeps its files, said once: GameData and its Teams and Locations
// folders, the three car classes in their order, and how a car file's path is made from
// its class, model and team.
#include <array>
#include <string>
#include <string_view>

#include "platform/path_text.h"

namespace quorvane {

// The classes the simulator knows, in the order the tree and the scan keep them.
inline constexpr std::array<std::string_view, 3> kCarClassNames{"GT", "NGT", "24H"};

// installDir + "\GameData": where the seasons, the icons, the cars and the tracks are.
inline std::string gameDataFolder(std::string_view installDir) { return pathtext::joined(installDir, "GameData"); }

// installDir + "\GameData\Teams\": the folder of the class folders.
inline std::string teamsFolder(std::string_view installDir) {
  return pathtext::asFolder(pathtext::joined(gameDataFolder(installDir), "Teams"));
}

// installDir + "\GameData\Locations\": the folder of the track folders.
inline std::string locationsFolder(std::string_view installDir) {
  return pathtext::asFolder(pathtext::joined(gameDataFolder(installDir), "Locations"));
}

// teamsFolder + class + "\" + model + "\" + team + "\" + car file name.
inline std::string carFilePath(std::string_view teams, std::string_view carClass, std::string_view model,
                               std::string_view team, std::string_view carFile) {
  std::string path;
  path.reserve(teams.size() + carClass.size() + model.size() + team.size() + carFile.size() + 3);
  const char separator = pathtext::kSeparator;
  path.append(teams).append(carClass).append(1, separator).append(model).append(1, separator);
  path.append(team).append(1, separator);
  return path.append(carFile);
}

}  // namespace quorvane
