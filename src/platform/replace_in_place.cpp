/*
 * Rewrites a file where it stands while a copy of its old bytes waits beside it, and undoes such a
 * rewrite when a run was cut short. The temporary and backup names are computed from the file's
 * name alone, and this ties the two halves together: replaceInPlace stores no record of what a
 * backup belongs to, and recoverListed finds the owner by computing the backup name of each listed
 * file again. Recovery has to run before a folder's files are read, or a half-written file could
 * be taken for a whole one.
 */
#include "platform/replace_in_place.h"

#include <map>

#include "platform/filesystem.h"
#include "platform/parallel_for.h"
#include "platform/path_text.h"

namespace quorvane::platform {

namespace {

// Both endings must have the same length, because isOurs measures a backup name against the length
// of a temporary one: 4 + 16 + 4 = 24 characters.
constexpr std::string_view kTemporaryEnding = ".tmp";
constexpr std::string_view kBackupEnding = ".bak";

// ".qv-", sixteen hex digits, the ending: a name only a replacement gives.
bool isOurs(std::string_view name, std::string_view ending) {
  if (name.size() != temporaryNameFor("").size() || !name.starts_with(".qv-") || !name.ends_with(ending)) return false;
  const std::string_view digits = name.substr(4, name.size() - 4 - ending.size());
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The path text of `name` in the directory `dir`, for messages.
std::string inDirectory(std::string_view dir, const std::string& name) { return pathtext::inFolder(dir, name); }

Failure naming(Failure f, std::string_view path) {
  f.path = std::string(path);
  return f;
}

}  // namespace

bool isReplacementBackup(std::string_view name) { return isOurs(name, kBackupEnding); }

std::string backupNameFor(std::string_view fileName) {
  std::string name = temporaryNameFor(fileName);
  name.replace(name.size() - kTemporaryEnding.size(), kTemporaryEnding.size(), kBackupEnding);
  return name;
}

Status replaceInPlace(const std::string& nativeDir, const std::string& base, const std::string& target,
                      std::string_view bytes, std::string_view path) {
  const std::string temp = nativeDir + temporaryNameFor(base);
  const std::string backup = nativeDir + backupNameFor(base);
  Result<std::string> old = readFile(target);
  if (!old) return naming(old.failure(), path);

  // createSynced needs a free name, and a killed run may have left a temporary under this one.
  steps::removeFile(temp);
  if (Status saved = steps::createSynced(temp, old.value(), path); !saved) return saved;
  if (Status kept = steps::renameDurably(temp, backup, path); !kept) {
    steps::removeFile(temp);
    return kept;
  }
  // From here the target may be part old and part new, so the backup may go only after one of the
  // two overwrites has succeeded. The caller gets the first failure even when the old bytes are
  // back.
  if (Status written = steps::overwrite(target, bytes, path); !written) {
    // Put the old bytes back now; if even that fails, the backup stays for the next run.
    if (steps::overwrite(target, old.value(), path)) steps::removeFile(backup);
    return written;
  }
  steps::removeFile(backup);
  steps::syncLater(nativeDir);
  return Done{};
}

bool holdsLeftovers(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (isOurs(name, kTemporaryEnding) || isOurs(name, kBackupEnding)) return true;
  return false;
}

Status recoverListed(std::string_view dir, const std::string& nativeDir, const std::vector<std::string>& names) {
  std::map<std::string, std::string> backups;  // backup name -> the file it belongs to
  bool any = false;
  for (const std::string& name : names) {
    if (isOurs(name, kTemporaryEnding)) {
      steps::removeFile(nativeDir + name);
      any = true;
    } else if (isOurs(name, kBackupEnding)) {
      backups.emplace(name, std::string());
    }
  }
  // A backup name cannot be turned back into a file name, so each listed name is hashed forward
  // and looked up; folders without backups skip that work.
  if (!backups.empty()) {
    for (const std::string& name : names)
      if (auto it = backups.find(backupNameFor(name)); it != backups.end()) it->second = name;
  }
  for (const auto& [backupName, owner] : backups) {
    const std::string backup = nativeDir + backupName;
    any = true;
    if (!owner.empty()) {
      const std::string path = inDirectory(dir, owner);
      Result<std::string> old = readFile(backup);
      if (!old) return naming(old.failure(), path);
      // A failure returns with this backup still in place, so a later run can try again; writing
      // the same old bytes twice does no harm.
      if (Status restored = steps::overwrite(nativeDir + owner, old.value(), path); !restored) return restored;
    }
    // A backup whose file has gone since has nothing left to restore.
    steps::removeFile(backup);
  }
  if (any) steps::syncLater(nativeDir);
  return Done{};
}

Status recoverInterruptedReplacements(std::string_view dir) {
  const std::string nativeDir = steps::nativeDirectory(dir);
  return recoverListed(dir, nativeDir, steps::entryNames(nativeDir));
}

Status recoverInterruptedReplacements(const std::set<std::string>& dirs) {
  // Listing is most of the work, and nearly always finds nothing to put right.
  const std::vector<std::string> ordered(dirs.begin(), dirs.end());
  std::vector<std::string> nativeDirs(ordered.size());
  std::vector<std::vector<std::string>> names(ordered.size());
  // Each index fills only its own slots in vectors sized beforehand, so the parallel calls share
  // no element. Restoring then runs one folder at a time in the set's order and stops at the first
  // failure.
  forEachIndex(
      ordered.size(),
      [&](std::size_t i) {
        nativeDirs[i] = steps::nativeDirectory(ordered[i]);
        names[i] = steps::entryNames(nativeDirs[i]);
      },
      Descriptors::ownOnly);
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (Status recovered = recoverListed(ordered[i], nativeDirs[i], names[i]); !recovered) return recovered;
  return Done{};
}

}  // namespace quorvane::platform
