#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>
#include <vector>

#include "platform/parallel_for.h"
#include "platform/posix_failure.h"
#include "platform/replace_stage.h"

namespace quorvane::platform {

namespace {

struct Staged {
  std::string temp, target, pathText;
  // The temporary's folder as a file, and its name there: a folder reached through a link
  // names the same temporary with another text.
  dev_t device = 0;
  ino_t folder = 0;
  std::string name;
};
thread_local std::vector<Staged>* g_staged = nullptr;

std::string directoryOf(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  return slash == std::string::npos ? "." : native.substr(0, slash + 1);
}

// Syncs what was written to the file systems holding the staged files: on Linux one syncfs
// for each file system, elsewhere each temporary (while `temporaries` are still there) and
// each directory. 0, or the error; -1 with `injectedFault` filled for the tests' hook.
int syncAll(const std::vector<Staged>& staged, bool temporaries, const char* step, const char* origin,
            Failure& injectedFault) {
  if (!staged.empty() &&
      injectedFailure(step, directoryOf(staged.front().target), staged.front().pathText, origin, injectedFault))
    return -1;
#ifdef __linux__
  std::set<dev_t> synced;
  for (const Staged& s : staged) {
    const std::string dir = directoryOf(s.target);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return errno;
    if (synced.count(st.st_dev)) continue;
    // One syncfs covers the whole file system, and any file of it serves: the folder, or
    // where this user may write in it but not list it, the file itself (the temporary
    // before the renames, the replaced file after them).
    const std::string& file = temporaries ? s.temp : s.target;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::syncfs(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) return error;
    synced.insert(st.st_dev);
  }
#else
  std::set<std::string> dirs;
  for (const Staged& s : staged) dirs.insert(directoryOf(s.target));
  const auto syncOne = [](const std::string& native, int flags) {
    const int fd = ::open(native.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
  };
  if (temporaries)
    for (const Staged& s : staged)
      if (const int error = syncOne(s.temp, O_RDONLY)) return error;
  for (const std::string& dir : dirs)
    if (const int error = syncOne(dir, O_RDONLY | O_DIRECTORY)) return error;
#endif
  return 0;
}

// Renaming over a file frees the file it replaces, and on ext4 that is most of the
// rename's time. Holding each old file open while it is replaced moves the freeing to its
// close, and the closes of many renames run side by side while the renames keep their
// order. Only a bounded number is held, well inside the usual limit of open files.
class ReplacedFiles {
 public:
  ReplacedFiles() = default;
  ReplacedFiles(const ReplacedFiles&) = delete;
  ReplacedFiles& operator=(const ReplacedFiles&) = delete;
  ~ReplacedFiles() { release(); }

  // The file now at `target`, about to be replaced; any kind of file, links not followed.
  void hold(const std::string& target) {
#ifdef O_PATH
    const int fd = ::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) held_.push_back(fd);
    if (held_.size() >= kMostHeld) release();
#else
    (void)target;
#endif
  }
  void release() {
    forEachIndex(held_.size(), [&](std::size_t i) { ::close(held_[i]); });
    held_.clear();
  }

 private:
  static constexpr std::size_t kMostHeld = 256;
  std::vector<int> held_;
};

void removeTemporaries(const std::vector<Staged>& staged, std::size_t from) {
  for (std::size_t i = from; i < staged.size(); ++i) ::unlink(staged[i].temp.c_str());
}

}  // namespace

bool replacementsStaged() { return g_staged != nullptr; }

bool stageReplacement(const std::string& temp, const std::string& target, const std::string& pathText) {
  if (!g_staged) return false;
  Staged staged{temp, target, pathText, 0, 0, {}};
  const std::size_t slash = temp.rfind('/');
  staged.name = slash == std::string::npos ? temp : temp.substr(slash + 1);
  struct stat st {};
  if (::stat(directoryOf(temp).c_str(), &st) == 0) {
    staged.device = st.st_dev;
    staged.folder = st.st_ino;
  }
  const auto sameTemporary = [&](const Staged& s) {
    if (staged.folder != 0 && s.folder != 0)
      return s.folder == staged.folder && s.device == staged.device && s.name == staged.name;
    return s.temp == temp;
  };
  std::erase_if(*g_staged, sameTemporary);
  g_staged->push_back(std::move(staged));
  return true;
}

ReplaceStage::ReplaceStage(RenameFailure onRenameFailure) : onRenameFailure_(onRenameFailure) {
  if (g_staged) return;
  g_staged = new std::vector<Staged>;
  outermost_ = true;
}

ReplaceStage::~ReplaceStage() { (void)commit(); }

Status ReplaceStage::commit() {
  notMade_.clear();
  if (!outermost_ || !g_staged) return Done{};
  const std::unique_ptr<std::vector<Staged>> staged(g_staged);
  g_staged = nullptr;
  outermost_ = false;
  if (staged->empty()) return Done{};
  const char* origin = __func__;

  const auto notMade = [&](std::size_t from, std::size_t to, const Failure& why) {
    for (std::size_t i = from; i < to; ++i) notMade_.push_back({(*staged)[i].pathText, why});
  };
  Failure f;
  if (const int error = syncAll(*staged, true, "syncfs", origin, f); error != 0) {
    removeTemporaries(*staged, 0);
    const Failure why = error < 0 ? f : systemFailure(error, "write", staged->front().pathText, origin);
    notMade(0, staged->size(), why);
    return why;
  }
  Status result = Done{};
  ReplacedFiles replaced;
  std::vector<Staged> made;  // their renames are synced at the end
  made.reserve(staged->size());
  for (std::size_t i = 0; i < staged->size(); ++i) {
    Staged& s = (*staged)[i];
    replaced.hold(s.target);
    Status renamed = Done{};
    if (injectedFailure("rename", s.temp, s.pathText, origin, f)) {
      renamed = f;
    } else if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
      renamed = systemFailure(errno, "replace", s.pathText, origin);
    }
    if (renamed) {
      made.push_back(std::move(s));
      continue;
    }
    if (result) result = renamed;
    if (onRenameFailure_ == RenameFailure::skipsItsFile) {
      ::unlink(s.temp.c_str());
      notMade(i, i + 1, renamed.failure());
      continue;
    }
    removeTemporaries(*staged, i);
    notMade(i, staged->size(), renamed.failure());
    break;
  }
  replaced.release();
  Failure ignored;  // the renames are made; a failed sync of them cannot undo that
  syncAll(made, false, "syncfs", origin, ignored);
  return result;
}

}  // namespace quorvane::platform
