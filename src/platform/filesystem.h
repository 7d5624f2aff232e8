#pragma once
// The file operations the core needs, on path texts as the core builds them.
// Every operation resolves letter case as Windows does (see paths.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"
#include "platform/result.h"

namespace quorvane::platform {

class Directory;

// True when the path names an existing directory (or a link to one); false on any error.
bool isDirectory(std::string_view path);

// Names (last component only) of the immediate subdirectories, links to directories
// included. On POSIX in the order NTFS gives them (by their upper-case form), so Linux
// users see what Windows users see; on Windows in the system's own order.
Result<std::vector<std::string>> listDirectories(std::string_view path);

// Names of the regular files (or links to them) whose extension equals `extension`
// (".car") without regard to letter case, in the same order as listDirectories.
Result<std::vector<std::string>> listFilesWithExtension(std::string_view path, std::string_view extension);
// The same, and the names of the backups that rewrites in place, killed part-way, left in
// the folder (isReplacementBackup) appended to `backups`: the car scan learns from the
// listing it makes anyway which folders need recoverInterruptedReplacements.
Result<std::vector<std::string>> listFilesWithExtension(std::string_view path, std::string_view extension,
                                                        std::vector<std::string>& backups);

// The largest file read. Car files and icons are kilobytes (even an uncompressed 2048 x
// 2048 icon is 16 MiB); what is larger is something else in their place (a disk image, a
// link to /dev/zero) and would only exhaust memory.
constexpr std::uint64_t kLargestReadableFile = std::uint64_t{64} << 20;

// The whole content of a file, read as InputFile reads it.
// `largest` lets what the program writes for itself (the undo journal) be larger.
Result<std::string> readFile(std::string_view path, std::uint64_t largest = kLargestReadableFile);

// The whole content of each file, in the order of `paths`, as readFile gives it: read side
// by side, the files of one folder through one handle of it, so the system walks each
// folder's path once, not once for every file.
std::vector<Result<std::string>> readFiles(const std::vector<std::string>& paths);
// The same, each content handed to `each` with its index as soon as it is read, from
// several threads at once: what a reader makes of the bytes is made side by side too.
void readFiles(const std::vector<std::string>& paths,
               const std::function<void(std::size_t, Result<std::string>)>& each);

// The same, each folder's files read only once what a replacement killed part-way left in
// that folder has been cleared, as recoverInterruptedReplacements(dirs) clears it: in the
// order of `dirs`, stopping at the first failure, which comes back (the folders after it are
// read as they are). A folder is listed through the handle its files are read by, and one
// with nothing to clear, nearly every one, is read at once. `dirs` holds the folders (path
// texts without their last separator) to clear, the files' own or others; files in a folder
// that is not among them are only read. The caller holds the InstallationLock.
Status readFilesAfterRecovery(const std::set<std::string>& dirs, const std::vector<std::string>& paths,
                              const std::function<void(std::size_t, Result<std::string>)>& each);

// A file opened for reading in pieces, so a reader can stop early. Only a regular file (or
// a link to one) is opened, and opening never waits (a FIFO, a device): anything else
// fails as unreadable, as does a file larger than kLargestReadableFile, at opening or, for
// one that grows meanwhile, when reading passes the limit.
class InputFile {
 public:
  static Result<InputFile> open(std::string_view path, std::uint64_t largest = kLargestReadableFile);
  InputFile(InputFile&&) noexcept;
  InputFile& operator=(InputFile&&) noexcept;
  ~InputFile();
  // Bytes read into `buffer`, 0 at the end of the file.
  Result<std::size_t> read(char* buffer, std::size_t size);

 private:
  friend class Directory;  // opens files relative to its handle
  InputFile(std::string path, std::intptr_t handle);
  std::string path_;
  std::intptr_t handle_;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t largest_ = kLargestReadableFile;
};

// What a replacement does to the file in the target's place.
enum class Replacement {
  // Car files and the season file: the result is what writing the file in place would
  // give. A symbolic link there is written through, every hard-linked name of the file
  // sees the new bytes, and the file keeps its owner and group.
  SameFile,
  // The icon: the name gets a new file, as deleting and copying would give. A symbolic
  // link there is itself replaced, never written through; other names keep the old file.
  NewFile,
};

// Replaces (or creates) the file with exactly `bytes`: a temporary file beside it is
// written, synced and renamed over the target, keeping the target's permission bits,
// owner and group (on Windows: its attributes). A file that a rename would part from its other names (hard links), or
// whose owner or group this user cannot give to a new file, is rewritten in place behind
// a synced backup instead (SameFile only). A read-only target, a directory and a file
// this user may not write are refused. On failure the target is as it was and no
// temporary is left; after a kill it is old or new once recoverInterruptedReplacements
// has run. Durable when it returns, or, inside a ReplaceBatch, when the batch ends.
Status replaceFile(std::string_view path, std::string_view bytes, Replacement kind = Replacement::SameFile);

// A file a command is about to replace, create or delete (a deletion is checked as a
// NewFile replacement: a link there goes itself).
struct PlannedWrite {
  std::string path;
  Replacement kind = Replacement::SameFile;
};

// Whether replaceFile (or removeFile) could make these changes now, found without changing
// anything, so that a command refuses before its first write rather than stop half-way.
// Each folder, asked once and before the files, must let this user create files, as a
// replacement does beside its file: else FailureKind::protectedFolder, with the reason in
// the user's terms (Program Files, the folder's permissions, a read-only file system). A
// file that is there must be one replaceFile takes (not a folder, not read-only, writable
// by this user) and, on Windows, not held open by another program, asked again while the
// sharing patience lasts: else FailureKind::notReplaceable. A missing file or folder, and
// what is not a regular file, is left to the command, which reads such a car file as
// unreadable and goes on.
Status checkReplaceable(const std::vector<PlannedWrite>& files);

// The folder part alone: whether this user may create files in `folder`. What stops it is
// worded as checkReplaceable words it.
Status checkFolderWritable(std::string_view folder);

// How long an operation on a file that another program holds open keeps trying before it
// fails (Windows; a virus scanner opens a new file for a moment). Tests shorten it.
constexpr std::chrono::milliseconds kSharingPatience{1000};
void setSharingPatience(std::chrono::milliseconds patience);
std::chrono::milliseconds sharingPatience();

// What a replacement killed part-way leaves in `dir` (temporaries, the backup of a file
// rewritten in place) is cleared: a backup is written back over its file, which may be
// half rewritten, and removed; temporaries are removed. A command calls it, holding the
// InstallationLock, for every folder it will write in, before it reads any file there.
Status recoverInterruptedReplacements(std::string_view dir);
// The same for each folder, in order, stopping at the first failure.
Status recoverInterruptedReplacements(const std::set<std::string>& dirs);

// One command that writes game files at a time per installation: an advisory lock on
// GameData\.quorvane.lock (a record lock over the whole file on POSIX, LockFileEx on
// Windows, which Wine makes a record lock too, so the Linux program and the Windows one
// under Wine exclude each other), held for the whole command and released when the lock
// is destroyed (or the process ends). Acquiring fails at once with FailureKind::busy when
// another command, in any process, holds it, and with FailureKind::protectedFolder when
// this user may not create files in GameData (checkFolderWritable).
class InstallationLock {
 public:
  static Result<InstallationLock> acquire(std::string_view gameDataDir);

 private:
  explicit InstallationLock(FileLock lock) : lock_(std::move(lock)) {}
  FileLock lock_;
};
constexpr std::string_view kLockFileName = ".quorvane.lock";

// The name of the temporary a replacement of `fileName` writes beside it: short and of
// fixed length, so that a name near the system's limit can still be replaced, and the
// same for every run, so that one left by a killed run is replaced by the next.
std::string temporaryNameFor(std::string_view fileName);

// True for the name of the backup a file rewritten in place keeps beside it (replaceFile).
bool isReplacementBackup(std::string_view name);

// Which scope to hold for durable writes:
// - one file on its own (the undo journal's entry): neither; replaceFile syncs it.
// - many files, each old or new at every instant and none new before all are written (the
//   car files and the season file of a Generate; what Remove and Undo write after their
//   journal entry, season/file_writes.h): a ReplaceStage (replace_stage.h), which defers
//   the renames to its commit(), so that two syncs serve them all;
// - a file replaced after those, which may become new at once (the icon): a ReplaceBatch,
//   which only defers the directory syncs to its end.
// Generate holds both: a stage for the car files and the season file, and around it a
// batch for the icon it installs afterwards.
//
// Syncing the directory after each rename costs a second journal commit and a disk cache
// flush for every file. A run that replaces many files holds a batch instead: while it
// lives, replaceFile leaves those syncs to its end, where one sync of each file system
// concerned (each directory, where there is no such call) makes every rename durable. An
// inner batch leaves everything to the outer one.
class ReplaceBatch {
 public:
  ReplaceBatch();
  ~ReplaceBatch();
  ReplaceBatch(const ReplaceBatch&) = delete;
  ReplaceBatch& operator=(const ReplaceBatch&) = delete;

 private:
  bool outermost_ = false;
};

// A name's length as the file system counts it: bytes on POSIX, UTF-16 units on Windows.
// Both allow kLongestFileName of them.
std::size_t fileNameLength(std::string_view name);
constexpr std::size_t kLongestFileName = 255;

// Opens an existing file for reading and writing, sharing nothing, and closes it at once:
// fails when it is missing, is not a regular file (or a link to one) or is read-only.
// Never waits.
Status probeExclusive(std::string_view path);

// True when both path texts name the same existing file (through links or letter case).
bool sameFile(std::string_view a, std::string_view b);

// Tests only: when set, every operation above asks it first; a returned text makes that
// step fail with the text as its reason. `step` names the system call ("open", "write",
// "fsync", "rename"; in an in-place rewrite also "rewrite" and "truncate"; "lock"; at a
// ReplaceStage's commit "syncfs", with the first file's folder; "probe" when a folder is
// checked for new files, which then refuses them as a protected folder does),
// `nativePath` the resolved path.
using FaultHook = bool (*)(std::string_view step, std::string_view nativePath, std::string* reason);
void setFaultHook(FaultHook hook);

}  // namespace quorvane::platform
