/*
 * Composes the About box and command-line texts as plain strings; only aboutText depends on
 * run-time state, namely the result of the installation lookup it is given.
 */
#include "form/about.h"

#include "quorvane_version.h"

namespace quorvane::form {

std::string aboutText(const platform::InstallationSearch& installation) {
  // The version is joined to its neighbours as adjacent literals, so QUORVANE_VERSION has to be a
  // macro that expands to a string literal.
  std::string text = "Quorvane " QUORVANE_VERSION
                     "\n\nBuilds championship seasons for the GTR racing simulator."
                     "\n\nFree software: GNU General Public License, version 3 or later. It comes with no warranty.";
  // foundIn is used only together with a directory; without one the text says so instead.
  if (installation.installDir)
    text += "\n\nInstallation in use: " + *installation.installDir + "\n(recorded in " + installation.foundIn + ")";
  else
    text += "\n\nNo installation of the simulator was found.";
  return text;
}

std::string versionText() { return "Quorvane " QUORVANE_VERSION "\n"; }

std::string helpText() {
  return "Usage: quorvane [--version | --help]\n"
         "\n"
         "Builds championship seasons for the GTR racing simulator. Without an option it opens\n"
         "its window on the installation it finds: in $WINEPREFIX when that is set, otherwise\n"
         "the one chosen in its Installation menu, or else in the first Wine, Steam (Proton),\n"
         "Lutris or Bottles prefix that records the game. Any other argument is ignored.\n"
         "\n"
         "  --version  print the version and exit\n"
         "  --help     print this text and exit\n";
}

}  // namespace quorvane::form
