/*
 * Words the reason why there are no cars or tracks to choose from, or gives an empty text when
 * there is nothing to explain.
 */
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

std::string installationNotice(const platform::InstallationSearch& search, bool directoryExists) {
  // Past this line a directory is recorded but cannot be opened, so installDir holds a value to
  // dereference.
  if (!search.installDir || directoryExists) return installationNotice(search);
  return "The GTR installation recorded in " + search.foundIn + " is \"" + *search.installDir +
         "\", which is no folder Quorvane can open, so there are no cars or tracks to choose from.";
}

}  // namespace quorvane::form
