#pragma once
// The status line's sentences: the outcome of the last action, said without a modal box,
// so a Generate that went well is confirmed too.
#include <string>

#include "generation/generate_command.h"
#include "platform/result.h"
#include "season/undo_journal.h"

namespace quorvane::form {

// "Season ATR generated: 3 car files tagged, ATR.GDB written, icon installed."
std::string generatedStatus(const GenerateInput& input, const GenerateReport& report);
// "Nothing was written: ..." when the run stopped before its first write, else
// "Generation stopped: ...".
std::string generateFailedStatus(const Failure& failure);
// "Undone: Generate ATR, 4 files put back, 2 deleted."
std::string undoneStatus(const UndoReport& report);
// Beside the outcome, kept up to date as the user ticks: "312 car files ticked in 41 teams".
std::string tickedCountStatus(std::size_t carFiles, std::size_t teams);
// A box's first paragraph as the line's sentence: its line breaks become blanks.
std::string statusOf(const Message& message);

}  // namespace quorvane::form
