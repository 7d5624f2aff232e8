/*
 * Puts back files that stopped runs left half rewritten, before their bytes are read. Recovery
 * works by folder, once the lock on the game data folder is taken. recoverBeforeReading does it in
 * one call, while ReadingAfterRecovery handles the game data folder on construction and the car
 * files' folders in read().
 */
#include "season/interrupted_rewrites.h"

#include "catalogue/installation_layout.h"
#include "platform/filesystem.h"

namespace quorvane {

Status recoverBeforeReading(const std::string& installDir, const std::set<std::string>& folders) {
  // The local keeps the lock object alive until recovery has returned; if it cannot be acquired,
  // nothing is put back.
  Result<platform::InstallationLock> lock = platform::InstallationLock::acquire(gameDataFolder(installDir));
  if (!lock) return lock.failure();
  return platform::recoverInterruptedReplacements(folders);
}

std::set<std::string> foldersToRecover(const std::string& installDir, const std::vector<std::string>& files) {
  std::set<std::string> folders{gameDataFolder(installDir)};
  // "C:\Game\cars\x.car" gives "C:\Game\cars", and the set holds a shared folder once. A path
  // needs a separator: without one its whole text counts as the folder.
  for (const std::string& file : files) folders.insert(file.substr(0, file.find_last_of("\\/")));
  return folders;
}

ReadingAfterRecovery::ReadingAfterRecovery(const std::string& installDir) : installDir_(installDir) {
  Result<platform::InstallationLock> lock = platform::InstallationLock::acquire(gameDataFolder(installDir));
  if (!lock) {
    failure_ = lock.failure();
    return;
  }
  // Moved into a member so that the lock outlives the constructor and still covers read().
  lock_.emplace(std::move(lock.value()));
  if (Status recovered = platform::recoverInterruptedReplacements(gameDataFolder(installDir)); !recovered)
    failure_ = recovered.failure();
}

void ReadingAfterRecovery::read(const std::vector<std::string>& carFiles,
                                const std::function<void(std::size_t, Result<std::string>)>& each) {
  // After an earlier failure the files are still read, just as they stand, and failure_ keeps the
  // reason.
  if (failure_) return platform::readFiles(carFiles, each);
  std::set<std::string> folders = foldersToRecover(installDir_, carFiles);
  folders.erase(gameDataFolder(installDir_));  // put back already
  if (Status recovered = platform::readFilesAfterRecovery(folders, carFiles, each); !recovered)
    failure_ = recovered.failure();
}

// The returned function copies installDir but refers to left, so left must outlive it. left is set
// only when recovery fails.
RewriteRecovery recoveryAtStartUp(const std::string& installDir, std::optional<HalfWritten>& left) {
  return [installDir, &left](const InterruptedRewrites& found) {
    Status recovered = recoverBeforeReading(installDir, {found.folders.begin(), found.folders.end()});
    if (!recovered) left = HalfWritten{found.files, recovered.failure()};
  };
}

Message halfWrittenWarning(const std::vector<std::string>& files, const Failure& why) {
  std::string text =
      "A run that was stopped while it rewrote these car files kept their old bytes beside them, and they could not "
      "be put back now: " +
      why.message() +
      "\n\nUntil they are, the game may read these files half written. Quorvane puts them back when it next starts "
      "and no other run is writing to the installation:";
  for (const std::string& file : files) text.append("\n").append(file);
  return {std::move(text), "Interrupted Write"};
}

}  // namespace quorvane
