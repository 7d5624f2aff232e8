#pragma once
// What a Generate would do, worked out before anything is written: for the preview, and
// for the undo journal, which keeps the old bytes of every file the run is about to touch.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "generation/generate_command.h"
#include "season/file_change.h"
#include "season/line_diff.h"

namespace quorvane {

struct GeneratePlan {
  // In the order Generate writes them: the ticked car files, the season file, the icon.
  // A car file Generate rewrites to the same bytes is here with before == after.
  std::vector<FileChange> files;
  std::vector<std::string> unreadableCars;  // Generate leaves them as they are
  // Files Generate would replace that are there but cannot be read: their old bytes
  // cannot be kept for an undo.
  std::vector<std::string> unreadableOld;
};

// Reads what the run would read and builds what it would write; writes nothing.
GeneratePlan planGenerate(const GenerateInput& in);

struct CarFilePreview {
  std::string path;
  std::vector<std::string> classLinesBefore, classLinesAfter;
  bool changes = false;  // its bytes would change
  bool tagged = false;   // it has a class line to carry the code
};

struct Preview {
  std::vector<CarFilePreview> cars;
  std::vector<std::string> unreadableCars;
  std::string seasonFile;
  bool seasonFileExists = false;
  std::vector<DiffLine> seasonFileDiff;  // the existing text beside the new one
  std::string iconDestination;
  bool iconReplaced = false;   // an icon is there and would be replaced
  bool iconInstalled = false;  // the chosen icon would be copied there
  bool iconChanges = false;    // and its bytes differ from the icon there now
  // Car files of the installation that carry the code but are not ticked: they stay in
  // the season after the run.
  std::vector<std::string> carriersNotTicked;
  // Every file the run would change, in the order it writes them.
  std::vector<std::string> changedFiles;
};

// How the car files are read: as platform::readFiles reads them, each file's bytes handed
// to the second argument with its index; a command may put back first what killed runs
// left (ReadingAfterRecovery).
using CarFileReading =
    std::function<void(const std::vector<std::string>&, const std::function<void(std::size_t, Result<std::string>)>&)>;

// `allCarFiles`: every car file of the installation (see carFilePaths). The ticked car
// files and the others are read together, in one `read`; the season file and the icon after.
Preview previewGenerate(const GenerateInput& in, const std::vector<std::string>& allCarFiles);
Preview previewGenerate(const GenerateInput& in, const std::vector<std::string>& allCarFiles,
                        const CarFileReading& read);

// The preview as plain text, for the window to show.
std::string previewText(const Preview& preview);

// The car files of `allCarFiles` that carry `seasonCode` and are not among `ticked`.
std::vector<std::string> carriersNotTicked(const std::vector<std::string>& allCarFiles,
                                           const std::vector<std::string>& ticked, const std::string& seasonCode);

}  // namespace quorvane
