#pragma once
// The notice over the car tree: without an installation the tree and the track lists
// stay empty, and the user must learn why rather than be told to add tracks.
#include <string>

#include "platform/registry.h"

namespace quorvane::form {

// Empty when the installation was found. Otherwise says that no installation was found
// and lists every place looked at, one a line.
std::string installationNotice(const platform::InstallationSearch& search);

// The same, and when the installation is recorded but `directoryExists` is false (the
// value names a missing drive or folder, or a file), says where it was recorded and what
// it names: the scans find nothing there either.
std::string installationNotice(const platform::InstallationSearch& search, bool directoryExists);

}  // namespace quorvane::form
