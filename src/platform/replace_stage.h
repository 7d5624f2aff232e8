#pragma once
// Many replacements made durable together. A sync costs a journal commit and a flush of
// the disk's cache, so a run that replaces a thousand files pays far more for one sync per
// file than for writing them. While a stage lives, replaceFile writes each temporary
// without syncing it and leaves its rename to commit(): one sync makes every temporary
// durable, then each is renamed over its file, in the order they were written, and one
// more sync makes the renames durable. Each file holds its old or its new content at every
// instant, as without the stage; until commit() the files still read as they were.
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvane::platform {

// What a commit does when a rename fails: stop there (the files must become new in their
// order: a Generate's, a Remove's), or go on with the next (each file stands alone: an Undo's).
enum class RenameFailure { stops, skipsItsFile };

class ReplaceStage {
 public:
  explicit ReplaceStage(RenameFailure onRenameFailure = RenameFailure::stops);
  // Commits what is still staged; a failure then goes unreported, so call commit().
  ~ReplaceStage();
  ReplaceStage(const ReplaceStage&) = delete;
  ReplaceStage& operator=(const ReplaceStage&) = delete;

  // Makes the staged replacements, as described above. A sync that fails renames nothing;
  // a rename that fails stops there, or leaves only its own file as it was. Either way the
  // files not renamed stay as they were, their temporaries are removed, and the failure
  // names the first of them. A stage inside another leaves everything to the outer one.
  Status commit();

  // After a commit: the replacements it could not make, by the path text each was written
  // with, and why; those files are as they were.
  struct NotMade {
    std::string pathText;
    Failure why;
  };
  const std::vector<NotMade>& notMade() const { return notMade_; }

 private:
  bool outermost_ = false;
  RenameFailure onRenameFailure_;
  std::vector<NotMade> notMade_;
};

// For the file layer: whether a stage lives on this thread.
bool replacementsStaged();
// For the file layer: while a stage lives, takes the written and closed `temp` to be
// renamed over `target` (native paths; `pathText` as the core built it) at its commit, and
// says so. A later temporary for the same target supersedes the earlier one, whichever
// path (through a linked folder, say) it was written by.
bool stageReplacement(const std::string& temp, const std::string& target, const std::string& pathText);

}  // namespace quorvane::platform
