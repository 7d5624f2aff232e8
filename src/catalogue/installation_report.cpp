/*
 * Turns a search result into newline-ended text; a found directory takes precedence over the
 * searched places.
 */
#include "catalogue/installation_report.h"

namespace quorvane {

std::string installationReport(const platform::InstallationSearch& search) {
  if (search.installDir) {
    return "GTR installation \"" + *search.installDir + "\" recorded in " + search.foundIn + "\n";
  }
  // Without this case the text would be a heading with no places under it.
  if (search.searched.empty()) {
    return "No GTR installation found: no place to look (neither WINEPREFIX nor HOME is an absolute path)\n";
  }
  std::string text = "No GTR installation found; looked in:\n";
  for (const std::string& place : search.searched) text += "  " + place + "\n";
  return text;
}

}  // namespace quorvane
