/*
 * Names the season file of an installation by joining text, with neither the folder nor the code
 * checked or trimmed.
 */
#include "generation/season_file.h"

namespace quorvane {

std::string seasonFilePath(const std::string& installDir, const std::string& gdbCode) {
  // "C:\GTR" and "S1" give "C:\GTR\GameData\S1.GDB".
  return installDir + "\\GameData\\" + gdbCode + ".GDB";
}
std::string seasonFileText(const std::string&, const std::string&, const SeasonSettings&,
                           const std::vector<std::string>&) {
  return {};
}
Status generateGDB(const std::string&, const std::vector<std::string>&, const std::string&, const std::string&,
                   const SeasonSettings&) {
  return Done{};
}

}  // namespace quorvane
