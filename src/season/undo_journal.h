#pragma once
// The undo journal: before a command replaces or deletes game files, their old bytes go
// into an entry in the user's state folder, written and synced before the first game file
// is touched, so even a run that was killed half-way can be undone. One file per run;
// the oldest are dropped beyond a number of runs and a total size.
//
// One journal serves every installation and every process of the user: entries are
// written, pruned and undone under a lock of the journal's own, under names that cannot
// collide; each records its installation, and a checksum over all its bytes, so that an
// Undo writes back nothing that was damaged on the way. Undo acts only on the newest entry
// of the installation it is asked about, and in two steps, so the user can be asked first:
//
//   Result<UndoPlan> plan = journal.planUndo(installDir + "\\GameData", d);
//   if (plan && the user agrees to undoQuestion(*plan)) show(undoMessage(journal.undo(*plan, d)));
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

// The largest entry: what one command may change and still be undone.
constexpr std::uint64_t kLargestJournalEntry = std::uint64_t{256} << 20;

// What an Undo of the newest change to one installation will do, found before anything
// is written.
struct UndoPlan {
  std::string entry;                      // its file in the journal
  std::string command, label, gameData;   // of the change; gameData as the window's path text
  std::vector<std::string> changedBack;   // there as the change left them: their old bytes written back
  std::vector<std::string> putBack;       // the change deleted them: written again
  std::vector<std::string> deleted;       // the change created them
  std::vector<std::string> changedSince;  // changed by someone else since: left as they are
  std::vector<Failure> unreadable;        // cannot be read now: left as they are
  std::vector<std::string> damaged;       // newer entries that fail their check: skipped and kept
  bool operator==(const UndoPlan&) const;
};

struct UndoReport {
  std::string command, label;             // of the run that was undone
  std::vector<std::string> restored;      // put back byte for byte
  std::vector<std::string> deleted;       // the run had created them
  std::vector<std::string> changedSince;  // changed by someone else since: left as they are
  std::vector<Failure> failed;            // could not be put back; the entry stays for another try
  std::optional<Failure> entryKept;       // all was put back, but the entry could not be deleted
};

class UndoJournal {
 public:
  // `folder` is a native path; inStateFolder() uses the user's state folder.
  explicit UndoJournal(std::string folder, JournalLimits limits = {});
  static Result<UndoJournal> inStateFolder(JournalLimits limits = {});

  // Keeps the old bytes of every file in `files` that will change, and what each will be
  // afterwards (by size and fingerprint), for the command `command` ("Generate") on
  // `label` (the season code) in the installation whose GameData is `gameData` (a path
  // text, whose lock the caller holds). Synced when it returns. Writes no text: the
  // command it serves keeps its own texts exactly.
  Status record(std::string_view command, std::string_view label, std::string_view gameData,
                const std::vector<FileChange>& files);

  struct Entry {
    std::string command, label;
    std::size_t files = 0;
  };
  // The newest sound entry of the installation whose GameData is `gameData`, or nothing.
  std::optional<Entry> last(std::string_view gameData) const;

  // What undoing the newest change to that installation would do; writes nothing. No
  // entry of that installation: FailureKind::nothingToUndo, or FailureKind::damaged when the
  // only ones that could be its fail their check.
  Result<UndoPlan> planUndo(std::string_view gameData, Diagnostics& d) const;

  // Under the installation's lock and the journal's: when the entry and every file are
  // still as `plan` found them, puts back every file that is still as the run left it (or
  // that the run was killed before reaching), deletes the files it created, and drops the
  // entry. Anything else changed since the plan: nothing is written (kind "Changed"); nor
  // is it when a file to write cannot be replaced now (platform::checkReplaceable).
  Result<UndoReport> undo(const UndoPlan& plan, Diagnostics& d);

  // planUndo, then undo: for a caller that has nobody to ask.
  Result<UndoReport> undoLast(std::string_view gameData, Diagnostics& d);

  const std::string& folder() const { return folder_; }

 private:
  struct Stored;
  Result<UndoPlan> plan(std::string_view gameData, std::optional<Stored>* stored) const;
  void prune() const;

  std::string folder_;
  JournalLimits limits_;
};

}  // namespace quorvane
