#pragma once
// The warning at start-up when Windows keeps its own copies of the installation's car
// files, season files or icons (platform/virtual_store.h), which an older game reads in
// place of the files Quorvane reads and changes.
#include <optional>
#include <string>

#include "generation/generate_command.h"  // Message

namespace quorvane::form {

// Names each copy with the game file it stands for; nothing when Windows keeps none.
std::optional<Message> virtualStoreWarning(const std::string& installDir);

}  // namespace quorvane::form
