#pragma once
// What Help > About says, and what `quorvane --version` and `--help` print: the version,
// the licence and the installation in use.
#include <string>

#include "platform/registry.h"

namespace quorvane::form {

// The About box's text, for the installation the program uses now.
std::string aboutText(const platform::InstallationSearch& installation);

// "Quorvane 0.2.0\n"
std::string versionText();

// The command line's help, ending with a line break.
std::string helpText();

}  // namespace quorvane::form
