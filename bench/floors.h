#pragma once
// The floors of the commands: the least work each could be done with on disk, written as
// bare loops over the same files with no trace, tree, log or checks. Start-up's floor is
// the plain-C scan of scan_floor.h.
#include <cstddef>
#include <string>
#include <vector>

namespace quorvane::bench {

// Every file read whole, on as many threads as this process has CPUs; with `ownTables`,
// the helper threads each with a descriptor table of their own. Native paths.
std::vector<std::string> readAllFloor(const std::vector<std::string>& files, bool ownTables = false);

// What a journal's entry needs: `bytes` written to a new file `path` (one there before
// is deleted first), synced, the file and its folder.
void journalFloor(const std::string& path, const std::string& bytes);

// A durable generate run file by file: read each file, write it to a file beside it, sync
// that and rename it over the original; one sync of the file system at the end makes the
// renames durable. Native paths.
void writeFloor(const std::vector<std::string>& files);

// The same batched, durable as well: every temporary written, one sync, every rename, one
// more sync. Each file is old or new at any instant. Native paths.
void batchWriteFloor(const std::vector<std::string>& files);
// The same with the new contents given (contents[i] for files[i]).
void batchWriteFloor(const std::vector<std::string>& files, const std::vector<std::string>& contents);

}  // namespace quorvane::bench
