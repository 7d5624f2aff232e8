#pragma once
// What the window's season menu runs: each command writes its own texts to the debug log
// and the console trace and hands back what the window shows. The window supplies the
// installation's car files and tracks (from its tree and lists) and asks the questions.
//
//   Open season...       auto names = classNamesAfterRecovery(dir, allCars, d);
//                        auto opened = openSeasonCommand(dir, chosenFile, tracks, d);
//                        fill the window from opened->season; tick carriersOf(season, names);
//                        show problemsMessage(*opened), if any
//   Preview changes...   show previewText(previewCommand(input, allCars, d))
//   Remove season...     auto plan = planSeasonRemoval(dir, code, allCars);
//                        if the user confirms removalQuestion(plan): removeSeason(plan, journal, d)
//   Undo last change     auto plan = journal.planUndo(installDir + "\\GameData", d);
//                        if the user confirms undoQuestion(*plan): show undoMessage(journal.undo(*plan, d))
//   Generate             generateJournaled(input, journal, d); then, for the cars it left
//                        carrying the code, droppedCarsQuestion and removeSeason(planCodeRemoval)
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "generation/generate_command.h"
#include "platform/result.h"
#include "season/generate_plan.h"
#include "season/season_reader.h"
#include "season/season_removal.h"
#include "season/undo_journal.h"

namespace quorvane {

// Before Open season reads its file: what a killed run left half rewritten in GameData and
// in the folders of `carFiles` is put back (ReadingAfterRecovery), and the car files are read
// for the names their class lines list (comparedNamesOnClassLines), one list for each, in
// the order of `carFiles`. When putting back cannot be done, another run holding the lock
// for one, the files are read as they are and the reason is logged.
std::vector<std::vector<std::string>> classNamesAfterRecovery(const std::string& installDir,
                                                              const std::vector<std::string>& carFiles, Diagnostics& d);

// Reads the season file, keeps the tracks this installation has (the others become
// problems) and logs what it read.
Result<SeasonReading> openSeasonCommand(const std::string& installDir, const std::string& path,
                                        const std::vector<std::string>& installedTracks, Diagnostics& d);

// The car files to tick for an opened season, those whose class lines carry its code: a
// mark for each list of `names` (classNamesAfterRecovery), in its order.
std::vector<bool> carriersOf(const SeasonDocument& season, const std::vector<std::vector<std::string>>& names);

// The box naming what could not be understood; nothing when everything was.
std::optional<Message> problemsMessage(const SeasonReading& reading);

// Preview changes: what a killed run left half rewritten is put back as the car files are
// read (ReadingAfterRecovery; when it cannot be, the reason is logged first), then the preview.
Preview previewCommand(const GenerateInput& in, const std::vector<std::string>& allCarFiles, Diagnostics& d);

// The confirmation before Remove season, listing what will change.
Message removalQuestion(const RemovalPlan& plan);

// The confirmation before Undo, listing what it will put back, change and delete.
Message undoQuestion(const UndoPlan& plan);

// Why there is nothing to undo, when planUndo found nothing or could not read the journal.
Message nothingToUndoMessage(const Failure& why);

// What Undo did, or why it did nothing.
Message undoMessage(const Result<UndoReport>& undone);

}  // namespace quorvane
