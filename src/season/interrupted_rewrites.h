#pragma once
// Car files a killed run was rewriting in place, put back before a command reads them: the
// backup beside such a file holds its old bytes, and until it is written back the file may
// hold the new bytes followed by the old tail. Generate, Remove season and Undo put back
// what lies in the folders they write in; this is for the readers (start-up, Open season,
// Preview changes). Undo's restores go through the same in-place rewrite, so what a killed
// Undo left is put back here too.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "generation/generate_command.h"
#include "platform/filesystem.h"
#include "platform/result.h"

namespace quorvane {

// Holding the installation's lock (installDir + "\GameData"), runs
// platform::recoverInterruptedReplacements on `folders`. When another run holds the lock,
// it is writing and the backups are its own: nothing is touched, and the lock's failure
// (FailureKind::busy) comes back.
Status recoverBeforeReading(const std::string& installDir, const std::set<std::string>& folders);

// The folders of `files` (each path up to its last separator), and GameData.
std::set<std::string> foldersToRecover(const std::string& installDir, const std::vector<std::string>& files);

// What recoverBeforeReading does, made part of the reading that follows it: the lock is
// held until the reader goes, GameData (the first of the folders, the season file's and
// the icon's) is put back at once, and the car files' folders each as it is read, through
// the listing and the handle its files are read by (platform::readFilesAfterRecovery).
class ReadingAfterRecovery {
 public:
  // Takes the installation's lock and puts back what lies in GameData. When another run
  // holds the lock, nothing is put back, now or later, and the files are read as they are.
  explicit ReadingAfterRecovery(const std::string& installDir);

  // platform::readFiles over `carFiles`, each folder put back before its files are read,
  // until a folder could not be: the ones after it are read as they are.
  void read(const std::vector<std::string>& carFiles,
            const std::function<void(std::size_t, Result<std::string>)>& each);

  // Why something was left as a killed run left it: the lock's failure, or that of the
  // first folder that could not be put back.
  const std::optional<Failure>& failure() const { return failure_; }

 private:
  std::string installDir_;
  std::optional<platform::InstallationLock> lock_;
  std::optional<Failure> failure_;
};

// Car files that could not be put back, and why.
struct HalfWritten {
  std::vector<std::string> files;
  Failure why;
};

// For the start-up's car scan (scanCars): puts back what its listings found; what could
// not be put back is kept in `left`.
RewriteRecovery recoveryAtStartUp(const std::string& installDir, std::optional<HalfWritten>& left);

// The box naming the car files left as a killed run left them, and why.
Message halfWrittenWarning(const std::vector<std::string>& files, const Failure& why);

}  // namespace quorvane
