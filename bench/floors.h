#pragma once
// The floors: the least work the program's jobs could be done with, written as bare
// loops over the same files with no trace, tree, log or checks.
#include <cstddef>
#include <string>
#include <vector>

namespace quorvane::bench {

// What start-up must do on disk: list the class, model and team directories below
// `teamsDir` and read each car file up to its first class line, twice; list the
// locations below `locationsDir` and their layouts once. Native paths. The car files read.
std::size_t scanFloor(const std::string& teamsDir, const std::string& locationsDir);

// What a durable generate run must do on disk, file by file: read each file, write it to
// a file beside it, sync that and rename it over the original; one sync of the file
// system at the end makes the renames durable. Native paths.
void writeFloor(const std::vector<std::string>& files);

// The same work batched, durable as well: every temporary written, one sync, every
// rename, one more sync. Each file is old or new at any instant. Native paths.
void batchWriteFloor(const std::vector<std::string>& files);

}  // namespace quorvane::bench
