/*
 * Connects the reading of seasons and car files with the texts the window shows. Opening a season
 * takes two steps: classNamesAfterRecovery collects the names on the class lines before the code
 * is known, and carriersOf matches them against it afterwards, so the car files need not be read
 * again. The removal and undo functions only put plans, reports and failures into words and write
 * no file. Their sections are built by `list`, which leaves out the empty ones.
 */
#include "season/season_commands.h"

#include <algorithm>

#include "season/command_text.h"
#include "season/interrupted_rewrites.h"
#include "season/season_code_in_cars.h"

namespace quorvane {

namespace {

// An empty list adds nothing, not even its heading, so callers can pass every list they have
// without testing it first.
void list(std::string& text, const std::vector<std::string>& items, std::string_view heading) {
  if (items.empty()) return;
  text.append("\n\n").append(heading);
  for (const std::string& item : items) text.append("\n").append(item);
}

void list(std::string& text, const std::vector<Failure>& failures, std::string_view heading) {
  std::vector<std::string> messages;
  for (const Failure& f : failures) messages.push_back(f.message());
  list(text, messages, heading);
}

}  // namespace

namespace {
// To be called after the last read: the lock's failure is known from the start, but a folder that
// cannot be put back shows only while files are being read.
void sayWhyNotPutBack(const ReadingAfterRecovery& reading, Diagnostics& d) {
  if (reading.failure()) say(d, "errormessage = " + reading.failure()->message());
}
}  // namespace

std::vector<std::vector<std::string>> classNamesAfterRecovery(const std::string& installDir,
                                                              const std::vector<std::string>& carFiles,
                                                              Diagnostics& d) {
  // Sized before reading, so that each list stays at its file's index. A file that cannot be read
  // keeps an empty list, and carriersOf leaves it unticked.
  std::vector<std::vector<std::string>> names(carFiles.size());
  // Holds the installation's lock until this function returns, so it is free again by the time the
  // season file is opened.
  ReadingAfterRecovery reading(installDir);
  reading.read(carFiles, [&](std::size_t i, Result<std::string> bytes) {
    if (bytes) names[i] = comparedNamesOnClassLines(bytes.value());
  });
  sayWhyNotPutBack(reading, d);
  return names;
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
  // Done before the logging loop, so that the tracks dropped here are logged with the problems the
  // reader found.
  r.season.tracks = installedTracksOnly(r.season.tracks, installedTracks, r.problems);
  for (const std::string& problem : r.problems) say(d, "not understood = " + problem);
  return opened;
}

std::vector<bool> carriersOf(const SeasonDocument& season, const std::vector<std::vector<std::string>>& names) {
  // Brought to the same form as the names, which makes plain equality enough below. An empty code
  // ticks no car, since the name lists hold no empty names.
  const std::string code = comparedForm(trimmedCode(season.code));
  std::vector<bool> carriers(names.size(), false);
  for (std::size_t i = 0; i < names.size(); ++i)
    carriers[i] = std::find(names[i].begin(), names[i].end(), code) != names[i].end();
  return carriers;
}

std::optional<Message> problemsMessage(const SeasonReading& reading) {
  if (reading.problems.empty()) return std::nullopt;
  std::string text = "The season file was read as far as it goes. Not everything in it could be understood:";
  for (const std::string& problem : reading.problems) text.append("\n\n").append(problem);
  return Message{std::move(text), "Season File Warning"};
}

Preview previewCommand(const GenerateInput& in, const std::vector<std::string>& allCarFiles, Diagnostics& d) {
  // Declared outside the callback so that one lock covers the whole preview: no other run that
  // takes the lock can write between two of its reads.
  ReadingAfterRecovery reading(in.installDir);
  Preview preview =
      previewGenerate(in, allCarFiles, [&](const auto& paths, const auto& each) { reading.read(paths, each); });
  sayWhyNotPutBack(reading, d);
  say(d, "preview = " + in.seasonCode);
  for (const std::string& file : preview.changedFiles) say(d, "would change = " + file);
  return preview;
}

Message removalQuestion(const RemovalPlan& plan) {
  return {removalText(plan) + "\nRemove the season " + plan.code + "? Undo last change brings it back.",
          "Remove Season"};
}

namespace {
constexpr std::string_view kUndoCaption = "Undo Last Change";
}  // namespace

Message undoQuestion(const UndoPlan& plan) {
  std::string text = "Undo the last change to this installation: " + plan.command + " " + plan.label + ".";
  list(text, plan.changedBack, "These files are changed back to what they were:");
  list(text, plan.putBack, "These files are put back, as the change deleted them:");
  list(text, plan.deleted, "These files are deleted, as the change created them:");
  list(text, plan.changedSince, "These files were changed by someone else since, so they are left as they are:");
  list(text, plan.unreadable, "These files cannot be read, so they are left as they are:");
  list(text, plan.damaged, "These newer journal entries are damaged, so they are skipped; they are kept:");
  // Only these three lists stand for files that will be written. Files left as they are do not
  // count, so the sentence can follow a list of files changed since.
  if (plan.changedBack.empty() && plan.putBack.empty() && plan.deleted.empty())
    text.append("\n\nNo file needs to be written: Undo only drops this change from the journal.");
  text.append("\n\nUndo this change?");
  return {std::move(text), std::string(kUndoCaption)};
}

Message nothingToUndoMessage(const Failure& why) {
  // For this kind of failure `path` is shown as the installation's directory; other kinds go
  // through their own message below.
  if (why.kind == FailureKind::nothingToUndo)
    return {"There is no change to undo.\n\nUndo acts only on the installation this window shows (" + why.path +
                "), and the undo journal holds no change to it.",
            std::string(kUndoCaption)};
  return {"Nothing was undone: " + why.message(), std::string(kUndoCaption)};
}

Message undoMessage(const Result<UndoReport>& undone) {
  const std::string caption(kUndoCaption);
  if (!undone) {
    // Caught before the general case because it has its own remedy: the plan the user agreed to no
    // longer fits, so a new question has to be asked.
    if (undone.failure().kind == FailureKind::changed)
      return {
          "Nothing was undone: the files or the undo journal changed after the question. Choose Undo last "
          "change again to see what it would do now.",
          caption};
    return nothingToUndoMessage(undone.failure());
  }
  const UndoReport& r = undone.value();
  std::string text = "Undone: " + r.command + " " + r.label + ".";
  list(text, r.restored, "Put back as they were:");
  list(text, r.deleted, "Deleted, as the change had created them:");
  list(text, r.changedSince, "Changed by someone else since, so left as they are:");
  list(text, r.failed, "Could not be put back (Undo can be tried again):");
  // The files are already back at this point; only dropping the entry failed. The text says so,
  // because the same change will still be offered by the next Undo.
  if (r.entryKept)
    text.append("\n\nEverything was put back, but the change could not be dropped from the undo journal (")
        .append(r.entryKept->message())
        .append("). A second Undo would find nothing left to put back for it.");
  return {std::move(text), caption};
}

}  // namespace quorvane
