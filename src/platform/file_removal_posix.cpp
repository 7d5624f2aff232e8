/*
 * Deletes single files and finds or makes the program's own folders for state and settings. A
 * deletion looks at the entry first, refuses a directory or a read-only file, unlinks the rest and
 * then syncs the folder that held it. Both folder functions share one helper, which picks a base
 * from the environment and, when asked to create, makes the folder and closes it to others. A sync
 * that fails is not reported.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_removal.h"
#include "platform/paths.h"
#include "platform/posix_failure.h"

namespace quorvane::platform {

const char separator = '/';

namespace {

Failure failure(int error, std::string action, std::string_view path, std::string origin) {
  const FailureKind kind = error == ENOENT                                         ? FailureKind::fileNotFound
                           : (error == EACCES || error == EPERM || error == EROFS) ? FailureKind::unauthorizedAccess
                                                                                   : FailureKind::ioError;
  return {kind, std::move(action), std::string(path), std::strerror(error), std::move(origin)};
}

// The folder is taken from the text alone: "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives
// ".".
void syncFolderOf(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  if (Failure ignored; injectedFailure("fsync", dir, dir, "syncFolderOf", ignored)) return;
  if (const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Creates the folder and any missing parents with mode 0700.
bool makeFolders(const std::string& path) {
  // Starting at 1 skips the root's slash. "/a/b" gives "/a", then, with no slash left, the whole
  // text.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // A new folder's name is made durable in its parent, or a power cut could take the
    // journal away while the game files it protects stay changed.
    if (::mkdir(part.c_str(), 0700) == 0)
      syncFolderOf(part);
    else if (errno != EEXIST)
      return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

Status removeFile(std::string_view path) {
  const char* origin = __func__;
  std::string native = translatePath(path);
  struct stat st;
  // lstat looks at a link itself, so a dangling one can be deleted too.
  if (::lstat(native.c_str(), &st) != 0) {
    native = resolvePath(path);
    if (::lstat(native.c_str(), &st) != 0) return failure(errno, "delete", path, origin);
  }
  if (S_ISDIR(st.st_mode)) return failure(EISDIR, "delete", path, origin);
  // unlink asks for write permission on the folder, not on the file, so without this test a
  // read-only file would go.
  if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return {Failure{FailureKind::unauthorizedAccess, "delete", std::string(path), "the file is read-only", origin}};
  if (::unlink(native.c_str()) != 0) return failure(errno, "delete", path, origin);
  syncFolderOf(native);
  return Done{};
}

namespace {

// <$variable or ~/fallback>/quorvane, made private to this user when `create` is true.
Result<std::string> privateFolder(const char* variable, const char* fallback, bool create, const char* origin) {
  std::string base;
  // An empty or relative value counts as unset, so the result does not depend on the working
  // directory.
  if (const char* named = std::getenv(variable); named && named[0] == '/') {
    base = named;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + fallback;
  } else {
    return Failure{FailureKind::directoryNotFound, "find", "$HOME",
                   std::string("neither ") + variable + " nor HOME names a folder", origin};
  }
  const std::string folder = base + "/quorvane";
  // Without `create` the path comes back unchecked; the folder may not exist.
  if (!create) return folder;
  if (!makeFolders(folder)) return failure(errno, "create", folder, origin);
  // Only a real folder of this user's own is used; one that others can read is closed.
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) return failure(errno, "open", folder, origin);
  // As lstat does not follow links, a link to a folder is refused here too, before chmod could
  // follow it.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return Failure{FailureKind::unauthorizedAccess, "use", folder, "it is not a folder of this user's own", origin};
  if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
    return failure(errno, "protect", folder, origin);
  return folder;
}

}  // namespace

Result<std::string> stateFolder() { return privateFolder("XDG_STATE_HOME", "/.local/state", true, __func__); }

Result<std::string> configFolder(bool create) {
  return privateFolder("XDG_CONFIG_HOME", "/.config", create, __func__);
}

}  // namespace quorvane::platform
