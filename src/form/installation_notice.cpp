#include "form/installation_notice.h"

namespace quorvane::form {

std::string installationNotice(const platform::InstallationSearch& search) {
  if (search.installDir) return {};
  std::string text = "No GTR installation was found, so there are no cars or tracks to choose from.";
  if (search.searched.empty()) return text;
  text += " Quorvane looked in:";
  for (const std::string& place : search.searched) text += "\n" + place;
  return text;
}

}  // namespace quorvane::form
