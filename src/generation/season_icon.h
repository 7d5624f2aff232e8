#pragma once
// The season icon: a byte-for-byte copy of the chosen file as GameData\<code>Icon.tga.
#include <string>

#include "diagnostics/diagnostics.h"
#include "platform/result.h"

namespace quorvane {

// installDir + "\GameData\" + seasonCode + "Icon.tga", the code trimmed by the caller.
std::string iconDestination(const std::string& installDir, const std::string& seasonCode);

// Installs the icon: tests the source (it must exist, be writable and not held open),
// deletes the old destination and copies the source there as a new file. Every failure
// is caught and reported in the debug log and the console trace; the result says whether
// the icon is in place, and why not, for the caller's summary. An icon path that already
// names the destination leaves that file as it is and counts as installed.
Status installSeasonIcon(const std::string& iconPath, const std::string& installDir, const std::string& seasonCode,
                         Diagnostics& d);

}  // namespace quorvane
