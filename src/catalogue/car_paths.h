#pragma once
// Where the simulator keeps its cars, said once: the three classes, in their order, and
// how a car file's path is made from its class, model and team.
#include <array>
#include <string>
#include <string_view>

namespace quorvane {

// The classes the simulator knows, in the order the tree and the scan keep them.
inline constexpr std::array<std::string_view, 3> kCarClassNames{"GT", "NGT", "24H"};

// installDir + "\GameData\Teams\": the folder of the class folders.
inline std::string teamsFolder(std::string_view installDir) { return std::string(installDir) + "\\GameData\\Teams\\"; }

// teamsFolder + class + "\" + model + "\" + team + "\" + car file name.
inline std::string carFilePath(std::string_view teams, std::string_view carClass, std::string_view model,
                               std::string_view team, std::string_view carFile) {
  std::string path;
  path.reserve(teams.size() + carClass.size() + model.size() + team.size() + carFile.size() + 3);
  path.append(teams).append(carClass).append("\\").append(model).append("\\").append(team).append("\\");
  return path.append(carFile);
}

}  // namespace quorvane
