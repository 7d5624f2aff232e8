#pragma once
// The game files a command writes after its journal entry, made durable together: every
// new content goes to a temporary, one sync makes them all durable, the renames follow
// and one more sync makes those durable (platform/replace_stage.h), where one sync for
// each file would cost a journal commit and a flush of the disk's cache each. Each file
// holds its old or its new content at every instant, as when written one by one.
#include <optional>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/result.h"

namespace quorvane {

// One file: its new bytes, or nothing to delete it.
struct FileWrite {
  const std::string* path;   // the path text
  const std::string* bytes;  // nullptr: the file is deleted
  platform::Replacement kind = platform::Replacement::SameFile;
};

enum class OnFailure {
  stop,     // the files must change in their order: nothing after a failure is written
  carryOn,  // each file stands alone: a failure leaves only its own file as it was
};

// Makes `writes` in their order, deletions after the replacements before them. Each
// write's outcome, in the same order; with OnFailure::stop, those after the first failure
// are not tried and have none. Written by itself before anything else is, the journal
// entry needs no batch around this call.
std::vector<std::optional<Status>> writeTogether(const std::vector<FileWrite>& writes, OnFailure onFailure);

}  // namespace quorvane
