#include "platform/filesystem.h"
#include "platform/path_text.h"

namespace quorvane::platform {

Result<InstallationLock> InstallationLock::acquire(std::string_view gameDataDir) {
  const std::string path = pathtext::inFolder(gameDataDir, kLockFileName);
  // At once: a second Generate waits for nobody, the user is told instead.
  Result<FileLock> lock = FileLock::acquire(path);
  if (!lock) {
    // Where the lock cannot even be made, the installation is a folder this user may not
    // change (Program Files): that is what to tell, not an internal file's name.
    if (lock.failure().kind == FailureKind::unauthorizedAccess)
      if (Status writable = checkFolderWritable(gameDataDir); !writable) return writable.failure();
    Failure f = lock.failure();
    f.origin = __func__;
    if (f.kind == FailureKind::busy) f.reason = "another generate is running for this installation";
    return f;
  }
  return InstallationLock(std::move(lock.value()));
}

}  // namespace quorvane::platform
