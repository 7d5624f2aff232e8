#pragma once
// Taking a season out of an installation: the code off every car file that carries it,
// the season file and the icon deleted; and the same for only some car files, for the
// cars a Generate left out of the season. Journaled, so Undo brings it all back.
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "generation/generate_command.h"
#include "platform/result.h"
#include "season/file_change.h"
#include "season/undo_journal.h"

namespace quorvane {

struct RemovalPlan {
  std::string gameData;                 // the installation's GameData, whose lock the removal holds
  std::string code;                     // trimmed, as the car files carry it
  std::vector<FileChange> files;        // car files first, then the season file and the icon
  std::vector<std::string> utf16Files;  // carry the code but are UTF-16 text: left alone
  std::vector<std::string> unreadable;  // could not be read: not looked at
};

// The whole season: `code` as the season file gives it (trimmed for every file; a file
// named with the untrimmed code goes too); `allCarFiles` every car file of the installation.
RemovalPlan planSeasonRemoval(const std::string& installDir, const std::string& code,
                              const std::vector<std::string>& allCarFiles);

// Only the code off `carFiles` (those that carry it).
RemovalPlan planCodeRemoval(const std::string& installDir, const std::string& code,
                            const std::vector<std::string>& carFiles);

// What will change, for the confirmation the user is asked first.
std::string removalText(const RemovalPlan& plan);

// Under the installation's lock: when every file is still as the plan found it, journals
// the plan, then makes it, file by file; the first file that cannot be written or deleted
// stops it (what was done before stays done, and Undo takes it back). A file changed
// since the plan was made stops it before anything is written. `wroteAny`, when given,
// says whether any game file may have been touched, so a failure can say what to do.
Status removeSeason(const RemovalPlan& plan, UndoJournal& journal, Diagnostics& d, bool* wroteAny = nullptr);

// Puts right what a killed run left in the files' folders (the caller holds the
// installation's lock), then checks that every file is still as `files` found it and can
// be replaced or deleted now (platform::checkReplaceable).
Status readyToWrite(const std::vector<FileChange>& files);

// Generate, journaled first: the old bytes of every file it will touch are kept before it
// touches one. When they cannot be kept, nothing is written and the Failure, of kind
// FailureKind::notJournaled, says why.
// `beforeStop` as for generateSeason.
Result<GenerateReport> generateJournaled(const GenerateInput& in, UndoJournal& journal, Diagnostics& d,
                                         CarFilesOutcome* beforeStop = nullptr);

// The box after a Generate that left car files carrying the code unticked, asking whether
// to take the code off them; nothing when there are none.
std::optional<Message> droppedCarsQuestion(const std::vector<std::string>& dropped, const std::string& code);

}  // namespace quorvane
