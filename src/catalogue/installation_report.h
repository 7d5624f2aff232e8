#pragma once
// What the installation lookup did, told to the user: where the installation was found,
// or every place that was looked at. Each window prints it on standard error at start-up.
#include <string>

#include "platform/registry.h"

namespace quorvane {

// One line when found; otherwise a line and the places, one an indented line each.
std::string installationReport(const platform::InstallationSearch& search);

}  // namespace quorvane
