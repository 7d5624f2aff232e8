#pragma once
// The undo journal: before a command replaces or deletes game files, their old bytes go
// into an entry in the user's state folder, written and synced before the first game file
// is touched, so even a run that was killed half-way can be undone. One file per run;
// the oldest are dropped beyond a number of runs and a total size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "platform/result.h"
#include "season/file_change.h"

namespace quorvane {

struct JournalLimits {
  std::size_t runs = 20;
  std::uint64_t bytes = 256ull << 20;  // the newest entry is kept whatever its size
};

struct UndoReport {
  std::string command, label;           // of the run that was undone
  std::vector<std::string> restored;    // put back byte for byte
  std::vector<std::string> deleted;     // the run had created them
  std::vector<std::string> changedSince;  // changed by someone else since: left as they are
  std::vector<Failure> failed;          // could not be put back; the entry stays for another try
};

class UndoJournal {
 public:
  // `folder` is a native path; inStateFolder() uses the user's state folder.
  explicit UndoJournal(std::string folder, JournalLimits limits = {});
  static Result<UndoJournal> inStateFolder(JournalLimits limits = {});

  // Keeps the old bytes of every file in `files` that will change, and what each will be
  // afterwards (by size and fingerprint), for the command `command` ("Generate") on
  // `label` (the season code) in the installation whose GameData is `gameData` (a path
  // text; an undo holds its lock). Synced when it returns. Writes no text: the command
  // it serves keeps its own texts exactly.
  Status record(std::string_view command, std::string_view label, std::string_view gameData,
                const std::vector<FileChange>& files);

  struct Entry {
    std::string command, label;
    std::size_t files = 0;
  };
  // The newest entry, or nothing when there is none or it cannot be read.
  std::optional<Entry> last() const;

  // Puts back every file of the newest entry that is still as the run left it (or that the
  // run was killed before reaching), deletes the files it created, and drops the entry.
  // A file changed since is left alone and named. Nothing to undo: a Failure.
  Result<UndoReport> undoLast(Diagnostics& d);

  const std::string& folder() const { return folder_; }

 private:
  struct Stored;
  std::optional<std::string> newestEntry() const;
  void prune() const;

  std::string folder_;
  JournalLimits limits_;
};

}  // namespace quorvane
