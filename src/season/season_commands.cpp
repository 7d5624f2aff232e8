#include "season/season_commands.h"

#include "season/command_text.h"
#include "season/interrupted_rewrites.h"
#include "season/season_code_in_cars.h"

namespace quorvane {

namespace {

void list(std::string& text, const std::vector<std::string>& items, std::string_view heading) {
  if (items.empty()) return;
  text.append("\n\n").append(heading);
  for (const std::string& item : items) text.append("\n").append(item);
}

}  // namespace

void putBackInterruptedRewrites(const std::string& installDir, const std::vector<std::string>& carFiles,
                                Diagnostics& d) {
  if (Status recovered = recoverBeforeReading(installDir, foldersToRecover(installDir, carFiles)); !recovered)
    say(d, "errormessage = " + recovered.failure().message());
}

Result<SeasonReading> openSeasonCommand(const std::string& installDir, const std::string& path,
                                        const std::vector<std::string>& installedTracks, Diagnostics& d) {
  say(d, "open season = " + path);
  Result<SeasonReading> opened = openSeason(installDir, path);
  if (!opened) {
    say(d, "errormessage = " + opened.failure().message());
    return opened;
  }
  SeasonReading& r = opened.value();
  r.season.tracks = installedTracksOnly(r.season.tracks, installedTracks, r.problems);
  for (const std::string& problem : r.problems) say(d, "not understood = " + problem);
  return opened;
}

std::vector<std::string> carriersOf(const SeasonDocument& season, const std::vector<std::string>& allCarFiles) {
  return carriersNotTicked(allCarFiles, {}, trimmedCode(season.code));
}

std::optional<Message> problemsMessage(const SeasonReading& reading) {
  if (reading.problems.empty()) return std::nullopt;
  std::string text = "The season file was read as far as it goes. Not everything in it could be understood:";
  for (const std::string& problem : reading.problems) text.append("\n\n").append(problem);
  return Message{std::move(text), "Season File Warning"};
}

Preview previewCommand(const GenerateInput& in, const std::vector<std::string>& allCarFiles, Diagnostics& d) {
  say(d, "preview = " + in.gdbCode);
  Preview preview = previewGenerate(in, allCarFiles);
  for (const std::string& file : preview.changedFiles) say(d, "would change = " + file);
  return preview;
}

Message removalQuestion(const RemovalPlan& plan) {
  return {removalText(plan) + "\nRemove the season " + plan.code + "? Undo last change brings it back.",
          "Remove Season"};
}

Message undoMessage(const Result<UndoReport>& undone) {
  const std::string caption = "Undo Last Change";
  if (!undone) {
    if (undone.failure().kind == "NothingToUndo") return {"There is no change to undo.", caption};
    return {"Nothing was undone: " + undone.failure().message(), caption};
  }
  const UndoReport& r = undone.value();
  std::string text = "Undone: " + r.command + " " + r.label + ".";
  list(text, r.restored, "Put back as they were:");
  list(text, r.deleted, "Deleted, as the change had created them:");
  list(text, r.changedSince, "Changed by someone else since, so left as they are:");
  std::vector<std::string> failed;
  for (const Failure& f : r.failed) failed.push_back(f.message());
  list(text, failed, "Could not be put back (Undo can be tried again):");
  return {std::move(text), caption};
}

}  // namespace quorvane
