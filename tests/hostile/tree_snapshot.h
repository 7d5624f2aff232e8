#pragma once
// Everything below a folder as the file system holds it, without following links: the
// type, permission bits, owner, inode and link count of every entry, the bytes of every
// regular file (of a huge one its size, time stamp and first and last bytes) and the
// target of every link. Read as root, folders without permissions are looked into too.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

namespace quorvane::hostile {

struct EntryState {
  mode_t mode = 0;  // type and permission bits
  uid_t uid = 0;
  gid_t gid = 0;
  ino_t inode = 0;
  nlink_t links = 0;
  std::string content;  // a file's bytes (or digest, see `whole`), a link's target
  bool whole = true;    // false: `content` only stands for a file too big to hold
  bool operator==(const EntryState&) const = default;
};

// Keyed by the path below the root, "/"-separated, bytes as the file system has them.
using TreeSnapshot = std::map<std::string, EntryState>;

TreeSnapshot snapshotTree(const std::filesystem::path& root);

// Adds one entry by its path below `root`: a folder that may be entered but not listed
// (no read permission, run as a user) hides its entries from the walk, not from this.
void addEntry(TreeSnapshot& snapshot, const std::filesystem::path& root, const std::string& rel);

// A short description, e.g. "file 0644 1000:1000 inode 12 (2 links) 314 bytes".
std::string describe(const EntryState& e);

}  // namespace quorvane::hostile
