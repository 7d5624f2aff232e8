/*
 * Records a folder tree as a map from relative path to the state of each entry, so that two
 * moments can be compared. The walk takes lstat data and passes it to stateOf, which adds the
 * content: a link's target text, a file's bytes, or a digest of a very large file. Entries that
 * vanish or cannot be examined during the walk are left out.
 */
#include "hostile/tree_snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace quorvane::hostile {

namespace {

// Car files and icons are kilobytes; only the planted huge ones are larger.
constexpr off_t kWholeLimit = 16 << 20;
// Bytes kept from either end of a file above kWholeLimit. The limit is far more than twice this,
// so the two ranges cannot overlap and the offset of the second stays positive.
constexpr std::size_t kEdge = 1 << 16;

std::string readRange(int fd, off_t from, std::size_t size) {
  std::string out(size, '\0');
  std::size_t got = 0;
  // pread may return fewer bytes than asked, so reading goes on until the range is full. At the
  // end of the file or on an error the result is cut to what arrived.
  while (got < size) {
    const ssize_t n = ::pread(fd, out.data() + got, size - got, from + static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

EntryState stateOf(const std::string& path, const struct stat& st) {
  EntryState e{st.st_mode, st.st_uid, st.st_gid, st.st_ino, st.st_nlink, {}, true};
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    // readlink adds no terminating null, so its count sets the length; a failure gives an empty
    // target.
    e.content.assign(target, n > 0 ? static_cast<std::size_t>(n) : 0);
  } else if (S_ISREG(st.st_mode)) {
    // The path can change between lstat and open: O_NOFOLLOW refuses a link put there, and
    // O_NONBLOCK keeps the call from waiting on a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
      e.content = "<unreadable>";
      e.whole = false;
      return e;
    }
    if (st.st_size <= kWholeLimit) {
      e.content = readRange(fd, 0, static_cast<std::size_t>(st.st_size));
    } else {
      e.whole = false;
      // Size and modification time stand in for the middle of the file, which is not read.
      e.content = std::to_string(st.st_size) + " bytes, modified " + std::to_string(st.st_mtim.tv_sec) + "." +
                  std::to_string(st.st_mtim.tv_nsec) + ": " + readRange(fd, 0, kEdge) +
                  readRange(fd, st.st_size - static_cast<off_t>(kEdge), kEdge);
    }
    ::close(fd);
  }
  return e;
}

void walk(const std::string& root, const std::string& rel, TreeSnapshot& out) {
  const std::string dirPath = rel.empty() ? root : root + "/" + rel;
  DIR* dir = ::opendir(dirPath.c_str());
  if (!dir) return;
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    const std::string childRel = rel.empty() ? name : rel + "/" + name;
    const std::string path = root + "/" + childRel;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    out[childRel] = stateOf(path, st);
    // The type comes from lstat, so a link to a folder is recorded but not entered; a link back to
    // a parent cannot cause endless recursion.
    if (S_ISDIR(st.st_mode)) walk(root, childRel, out);
  }
  ::closedir(dir);
}

}  // namespace

TreeSnapshot snapshotTree(const std::filesystem::path& root) {
  TreeSnapshot out;
  walk(root.string(), "", out);
  return out;
}

// Adds one path to a snapshot already taken. An entry already present is kept, and a path that
// lstat cannot find adds nothing.
void addEntry(TreeSnapshot& snapshot, const std::filesystem::path& root, const std::string& rel) {
  const std::string path = root.string() + "/" + rel;
  struct stat st;
  if (!snapshot.count(rel) && ::lstat(path.c_str(), &st) == 0) snapshot[rel] = stateOf(path, st);
}

std::string describe(const EntryState& e) {
  const char* type = S_ISREG(e.mode) ? "file" : S_ISDIR(e.mode) ? "folder" : S_ISLNK(e.mode) ? "link"
                     : S_ISFIFO(e.mode) ? "FIFO" : S_ISSOCK(e.mode) ? "socket" : "other";
  char buf[160];
  // The mask leaves the permission bits, so mode 0100644 prints as 0644; the kind is already given
  // by the word before it.
  std::snprintf(buf, sizeof buf, "%s %04o %u:%u inode %lu (%lu links)", type, static_cast<unsigned>(e.mode & 07777),
                static_cast<unsigned>(e.uid), static_cast<unsigned>(e.gid), static_cast<unsigned long>(e.inode),
                static_cast<unsigned long>(e.links));
  std::string out = buf;
  if (S_ISREG(e.mode)) out += e.whole ? ", " + std::to_string(e.content.size()) + " bytes" : ", huge";
  if (S_ISLNK(e.mode)) out += " -> " + e.content;
  return out;
}

}  // namespace quorvane::hostile
