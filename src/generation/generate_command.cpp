#include "generation/generate_command.h"

#include <set>

#include "catalogue/installation_layout.h"
#include "generation/season_file.h"
#include "generation/season_icon.h"
#include "platform/filesystem.h"
#include "platform/replace_stage.h"
#include "platform/text.h"

namespace quorvane {

namespace {

constexpr std::string_view kCodeCaption = "GDB Code Entry Error";
constexpr std::string_view kForbidden = "\\/:*?\"<>|,";

bool isControlOrLineBreak(char32_t c) { return platform::isControl(c) || c == 0x2028 || c == 0x2029; }

// Windows opens CON, PRN, AUX, NUL, CONIN$, CONOUT$, CLOCK$, COM0-COM9 and LPT0-LPT9
// (also with a superscript 1, 2 or 3) as devices, whatever their letter case and whatever
// follows a dot ("con.txt", "Nul.GDB"), blanks before the dot ignored.
bool isDeviceName(std::string_view code, std::string* base) {
  std::string_view stem = code.substr(0, code.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  *base = platform::toUpper(stem);
  const std::string_view b = *base;
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
    if (b == device) return true;
  if (!b.starts_with("COM") && !b.starts_with("LPT")) return false;
  const std::string_view number = b.substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\u00B9" || number == "\u00B2" ||
         number == "\u00B3";
}

}  // namespace

std::optional<Message> checkCode(std::string_view code) {
  if (platform::trimWhiteSpace(code).empty())  // blanks only count as nothing typed
    return Message{"You must enter a season code.", std::string(kCodeCaption)};
  for (std::size_t i = 0; i < code.size();) {
    const platform::Decoded d = platform::decodeUtf8(code, i);
    if (d.length == 0) {  // not UTF-8: nothing a text box hands over, but no control either
      ++i;
      continue;
    }
    if (isControlOrLineBreak(d.codePoint))
      return Message{"The season code cannot contain a tab, a line break or another control character.",
                     std::string(kCodeCaption)};
    if (d.length == 1 && kForbidden.find(static_cast<char>(d.codePoint)) != std::string_view::npos)
      return Message{"The season code cannot contain \"" + std::string(1, static_cast<char>(d.codePoint)) +
                         "\". It names the season's files and joins the cars' class lists, so none of "
                         "\\ / : * ? \" < > | and no comma can be part of it.",
                     std::string(kCodeCaption)};
    // Invisible, and some reorder how the name is shown (U+202E shows it reversed).
    if (platform::isFormatCharacter(d.codePoint))
      return Message{
          "The season code cannot contain an invisible format character, such as a zero-width "
          "space, a byte-order mark or a text direction control.",
          std::string(kCodeCaption)};
    i += d.length;
  }
  const std::string_view trimmed = platform::trimWhiteSpace(code);
  // The longest name made from the code is the icon's; the file system measures it.
  if (platform::fileNameLength(std::string(trimmed) + "Icon.tga") > platform::kLongestFileName)
    return Message{
        "The season code is too long for a file name: the season icon is named after it, as the "
        "code followed by \"Icon.tga\", and that name would be longer than the file system allows.",
        std::string(kCodeCaption)};
  if (std::string base; isDeviceName(trimmed, &base))
    return Message{"The season code cannot be \"" + std::string(trimmed) + "\": Windows reserves the name " + base +
                       " for a device, so no season file could be named after it.",
                   std::string(kCodeCaption)};
  return std::nullopt;
}

std::optional<Message> checkEntries(std::string_view code, std::string_view seasonName, std::string_view iconPath) {
  if (auto refused = checkCode(code)) return refused;
  if (seasonName.empty()) return Message{"You must enter a season name.", "Season Name Entry Error"};
  if (iconPath.empty()) return Message{"You must choose a season icon.", "Season Icon Selection Error"};
  return std::nullopt;
}

std::optional<Message> checkSelection(std::size_t trackCount, std::size_t carCount) {
  if (trackCount < 2) return Message{"You must add at least two tracks.", "Track Selection Error"};
  if (carCount < 3) return Message{"You must select at least three cars.", "Car Selection Error"};
  return std::nullopt;
}

std::string trimmedCode(std::string_view code) { return std::string(platform::trimWhiteSpace(code)); }

Result<CarFilesOutcome> tagCarFiles(const std::vector<std::string>& carFiles, const std::string& seasonCode,
                                    Diagnostics& d, const CarFileUpdater& update, CarFilesOutcome* beforeStop) {
  CarFilesOutcome outcome;
  for (const auto& file : carFiles) {
    Result<CarFileUpdate> updated = update(file, seasonCode, d);
    if (!updated) {
      if (beforeStop) *beforeStop = std::move(outcome);
      return updated.failure();
    }
    if (updated.value() == CarFileUpdate::Unreadable) outcome.unreadable.push_back(file);
    if (updated.value() == CarFileUpdate::NoClassLine) outcome.untagged.push_back(file);
  }
  return outcome;
}

namespace {

// Every file the run may replace, the icon only where it is not its own source.
std::vector<platform::PlannedWrite> plannedWrites(const GenerateInput& in, const std::string& code) {
  std::vector<platform::PlannedWrite> writes;
  for (const std::string& car : in.carFiles) writes.push_back({car});
  writes.push_back({seasonFilePath(in.installDir, code)});
  const std::string icon = iconDestination(in.installDir, code);
  if (!platform::sameFile(in.iconPath, icon)) writes.push_back({icon, platform::Replacement::NewFile});
  return writes;
}

}  // namespace

Result<GenerateReport> generateSeason(const GenerateInput& in, Diagnostics& d, const CarFileUpdater& update,
                                      const BeforeWrites& beforeWrites, CarFilesOutcome* beforeStop) {
  const std::string gameData = gameDataFolder(in.installDir);
  if (!platform::isDirectory(gameData))
    return Failure{FailureKind::directoryNotFound, "find", gameData, "the directory does not exist", __func__};

  // Two runs at once would collide on the fixed temporary names.
  Result<platform::InstallationLock> lock = platform::InstallationLock::acquire(gameData);
  if (!lock) return lock.failure();
  // What a killed run left is put right before any file of these folders is read.
  std::set<std::string> folders{gameData};
  for (const std::string& file : in.carFiles) folders.insert(file.substr(0, file.find_last_of("\\/")));
  if (Status recovered = platform::recoverInterruptedReplacements(folders); !recovered) return recovered.failure();

  // Every stage takes the trimmed code, the season file too, so the season's filter names
  // exactly the code its cars carry.
  const std::string code = trimmedCode(in.seasonCode);
  // A read-only car file, or one the game holds open, stops the run here, before anything
  // is written, rather than half-way through the season.
  if (Status replaceable = platform::checkReplaceable(plannedWrites(in, code)); !replaceable)
    return replaceable.failure();
  if (beforeWrites)
    if (Status ready = beforeWrites(); !ready) return ready.failure();
  // Every rename of the run is durable when it returns, through one sync at its end.
  const platform::ReplaceBatch batch;
  GenerateReport report;
  {
    // The car files and the season file are made durable together, one sync for all their
    // temporaries and one for the renames. A stage that fails still makes what was written
    // before it, as a run without the stage would have; a failed commit comes first, as
    // its file came first.
    platform::ReplaceStage stage;
    const auto stop = [&](const Failure& failure) -> Result<GenerateReport> {
      if (Status committed = stage.commit(); !committed) return committed.failure();
      return failure;
    };
    Result<CarFilesOutcome> cars = tagCarFiles(in.carFiles, code, d, update, beforeStop);
    if (!cars) return stop(cars.failure());
    report.carFiles = std::move(cars.value());

    Status written = writeSeasonFile(in.installDir, in.tracks, code, in.seasonName, in.settings);
    if (!written) {
      if (beforeStop) *beforeStop = report.carFiles;
      return stop(written.failure());
    }
    if (Status committed = stage.commit(); !committed) {
      if (beforeStop) *beforeStop = report.carFiles;
      return committed.failure();
    }
  }

  // The icon copy reports its own failures, so it is made by itself, after the stage.
  if (Status icon = installSeasonIcon(in.iconPath, in.installDir, code, d); !icon) report.icon = icon.failure();
  return report;
}

namespace {

// The two lists of car files that were not tagged, each under its heading.
void appendShortfalls(std::string& text, const CarFilesOutcome& cars, std::string_view unreadableHeading) {
  const auto list = [&](const std::vector<std::string>& files, std::string_view heading) {
    if (files.empty()) return;
    text.append("\n\n").append(heading);
    for (const auto& file : files) text.append("\n").append(file);
  };
  list(cars.unreadable, unreadableHeading);
  list(cars.untagged, "These ticked car files have no class line, so they were not tagged:");
}

}  // namespace

Message writeFailureMessage(const Failure& f, const CarFilesOutcome& beforeStop) {
  if (f.kind == FailureKind::busy)
    return {
        "Another generate is running for this installation. Nothing was written: press \"Generate GDB\" "
        "again when it has finished.",
        "GDB Generation Error"};
  if (f.kind == FailureKind::protectedFolder)
    return {"Quorvane may not change the game's files in " + f.path + ", as " + f.reason + ".\n\nNothing was written.",
            "GDB Generation Error"};
  if (f.kind == FailureKind::notReplaceable)
    return {f.message() + "\n\nNothing was written. Press \"Generate GDB\" again once the file can be changed.",
            "GDB Generation Error"};
  if (f.kind == FailureKind::notJournaled)
    return {f.message() +
                "\n\nNothing was written: the undo journal could not keep the old bytes of the files this "
                "Generate would change, so Undo could not have taken it back.",
            "GDB Generation Error"};
  std::string text = f.message() + "\n\nGeneration stopped at this point.";
  appendShortfalls(text, beforeStop, "Before it, these ticked car files could not be read, so they were not tagged:");
  return {std::move(text), "GDB Generation Error"};
}

std::optional<Message> summaryWarning(const GenerateReport& report) {
  const auto& cars = report.carFiles;
  if (cars.unreadable.empty() && cars.untagged.empty() && !report.icon) return std::nullopt;
  std::string text = "The season was written, but not everything went as asked.";
  appendShortfalls(text, cars, "These ticked car files could not be read, so they were not tagged:");
  if (report.icon) text.append("\n\nThe season icon could not be copied: ").append(report.icon->message());
  return Message{std::move(text), "GDB Generation Warning"};
}

}  // namespace quorvane
