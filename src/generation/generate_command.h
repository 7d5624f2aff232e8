#pragma once
// "Generate GDB": the entry checks, then the three writes (car files, season file, icon).
// The window shows the messages; everything it needs to decide and to say is here.
//
// From a click handler:
//   auto refused = checkEntries(code, name, icon);      // show *refused, if any
//   ...collect tracks and cars (always)...
//   if (!refused) refused = checkSelection(tracks.size(), cars.size());
//   if (refused) return;                                  // after showing it
//   CarFilesOutcome beforeStop;
//   auto run = generateSeason({installDir, cars, code, tracks, name, settings, icon},
//                             diagnostics, tagCarFile, &beforeStop);
//   if (!run) show(writeFailureMessage(run.failure(), beforeStop));
//   else if (auto w = summaryWarning(run.value())) show(*w);
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "generation/car_class_rewrite.h"
#include "generation/season_settings.h"
#include "platform/result.h"

namespace quorvane {

// The text and caption of one message box (OK button, exclamation icon).
struct Message {
  std::string text;
  std::string caption;
  bool operator==(const Message&) const = default;
};

// The checks on the three boxes, in order (code, name, icon): the first that fails, or
// nothing. A code that is empty or white space only, that holds a character a file name
// or a class list cannot carry, or that is a Windows device name is refused.
std::optional<Message> checkEntries(std::string_view code, std::string_view seasonName, std::string_view iconPath);
// The first of those checks alone: whether `code` could name a season's files.
std::optional<Message> checkCode(std::string_view code);

// The checks on the collected lists: at least two tracks, then at least three cars.
std::optional<Message> checkSelection(std::size_t trackCount, std::size_t carCount);

// The code as every stage gets it: without white space at either end.
std::string trimmedCode(std::string_view code);

// What the ticked car files came to, beyond those that were tagged.
struct CarFilesOutcome {
  std::vector<std::string> unreadable;  // left as they were
  std::vector<std::string> untagged;    // written back, but without a class line to tag
};

using CarFileUpdater =
    std::function<Result<CarFileUpdate>(const std::string& file, const std::string& seasonCode, Diagnostics&)>;

// Tags each car file in order; the first file that cannot be written back stops it, and
// what the files before it came to goes to `beforeStop` when given.
Result<CarFilesOutcome> tagCarFiles(const std::vector<std::string>& carFiles, const std::string& seasonCode,
                                    Diagnostics& d, const CarFileUpdater& update = tagCarFile,
                                    CarFilesOutcome* beforeStop = nullptr);

struct GenerateInput {
  std::string installDir;             // as looked up; paths are built from it
  std::vector<std::string> carFiles;  // the ticked car files, full paths, in tree order
  std::string seasonCode;             // as typed or trimmed: the run trims it for every stage
  std::vector<std::string> tracks;    // race order
  std::string seasonName;
  SeasonSettings settings;
  std::string iconPath;
};

// What went unsaid in the logs' own texts, for one warning after a run that finished.
struct GenerateReport {
  CarFilesOutcome carFiles;
  std::optional<Failure> icon;  // the icon could not be installed
};

// The three writes, holding the installation's lock for the whole run, after clearing
// what a killed run left in the folders it writes in (platform/filesystem.h). A missing
// GameData directory, another run holding the lock (FailureKind::busy), a folder this user
// may not change (FailureKind::protectedFolder) and a file that cannot be replaced now
// (FailureKind::notReplaceable: read-only, open in another program; checkReplaceable) are
// reported before anything is written;
// a car file or the season file that cannot be written ends the run with that Failure
// (what was written before stays written; `beforeStop`, when given, gets what the car
// files before the write that failed came to). Otherwise the report of the run.
// `beforeWrites`, when given, runs under the lock once the run is sure to write, before
// the first file is touched (the undo journal keeps the old bytes there); its Failure
// ends the run with nothing written.
using BeforeWrites = std::function<Status()>;
Result<GenerateReport> generateSeason(const GenerateInput& in, Diagnostics& d,
                                      const CarFileUpdater& update = tagCarFile,
                                      const BeforeWrites& beforeWrites = {}, CarFilesOutcome* beforeStop = nullptr);

// The box for a run that stopped at a write that failed: names the file and the reason,
// and the ticked car files before it that could not be read or had no class line, which
// the stop leaves no other box to tell.
Message writeFailureMessage(const Failure& f, const CarFilesOutcome& beforeStop = {});

// The one warning after a finished run, or nothing when everything went as asked.
std::optional<Message> summaryWarning(const GenerateReport& report);

}  // namespace quorvane
