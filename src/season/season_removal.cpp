/*
 * Plans the removal of a season code and carries it out, and wraps a Generate so that it can be
 * undone. The planning functions only read: they fill a RemovalPlan with the bytes each file holds
 * now and those it will hold, and removalText turns that into the question for the user.
 * removeSeason then takes the installation's lock, has readyToWrite compare the files with the
 * plan, journals the plan and writes. generateJournaled hands generateSeason a step that records
 * the old bytes. In both, a journal entry that cannot be kept ends the run.
 */
#include "season/season_removal.h"

#include <set>

#include "catalogue/installation_layout.h"
#include "generation/season_file.h"
#include "generation/season_icon.h"
#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "season/command_text.h"
#include "season/file_writes.h"
#include "season/generate_plan.h"
#include "season/season_code_in_cars.h"

namespace quorvane {

namespace {

// Each callback writes only to its own slot, looked[i], in a vector sized beforehand, so the order
// in which the reads finish does not matter. The second loop then walks the slots by index.
void addCarFiles(RemovalPlan& plan, const std::vector<std::string>& carFiles) {
  // Read and looked at side by side, put in the plan in the files' order; only the
  // files that change keep their bytes.
  struct Looked {
    // Stays false when the read failed. That tells an unreadable file, which is reported, from one
    // without the code, which is read but has no removal and is passed over silently.
    bool read = false;
    std::optional<CodeRemoval> removal;
    std::string before;
  };
  std::vector<Looked> looked(carFiles.size());
  platform::readFiles(carFiles, [&](std::size_t i, Result<std::string> bytes) {
    if (!bytes) return;
    looked[i].read = true;
    CodeRemoval removed = removeCodeFromClassLines(bytes.value(), plan.code);
    // The old bytes are moved out only after the code has been looked for in them, so this line
    // must stay below the call.
    if (removed.changed) looked[i].before = std::move(bytes.value());
    // A UTF-16 file is kept here even when unchanged, so that it can be listed for the user.
    if (removed.changed || removed.utf16) looked[i].removal = std::move(removed);
  });
  for (std::size_t i = 0; i < carFiles.size(); ++i) {
    const std::string& car = carFiles[i];
    Looked& l = looked[i];
    if (!l.read) {
      plan.unreadable.push_back(car);
      continue;
    }
    if (!l.removal) continue;
    if (l.removal->utf16) plan.utf16Files.push_back(car);
    if (l.removal->changed) plan.files.push_back({car, std::move(l.before), std::move(l.removal->bytes)});
  }
}

// Plans a deletion, which is a FileChange without new bytes. The old bytes are read now because
// the journal needs them to bring the file back. A file that does not exist adds nothing, so a
// season without an icon is no problem; one that cannot be read is reported and not deleted.
void addDeletion(RemovalPlan& plan, const std::string& path) {
  Result<std::string> bytes = platform::readFile(path);
  if (bytes) {
    // NewFile because an undo has to create the file again: the journal stores this kind and uses
    // it when putting the bytes back.
    plan.files.push_back({path, std::move(bytes.value()), std::nullopt, platform::Replacement::NewFile});
  } else if (bytes.failure().kind != FailureKind::fileNotFound) {
    plan.unreadable.push_back(path);
  }
}

}  // namespace

Status readyToWrite(const std::vector<FileChange>& files) {
  std::set<std::string> folders;
  for (const FileChange& f : files) folders.insert(f.path.substr(0, f.path.find_last_of("\\/")));
  // Must come before the comparison below, since recovery can change the very files that are
  // compared.
  if (Status recovered = platform::recoverInterruptedReplacements(folders); !recovered) return recovered;
  std::vector<std::string> paths;
  for (const FileChange& f : files) paths.push_back(f.path);
  const std::vector<Result<std::string>> read = platform::readFiles(paths);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileChange& f = files[i];
    const Result<std::string>& now = read[i];
    // A file planned as present must hold exactly the same bytes. One planned as absent must still
    // be missing: if it exists now, or the read fails for another reason than fileNotFound, it
    // counts as changed.
    const bool same = now ? f.before == now.value() : (!f.before && now.failure().kind == FailureKind::fileNotFound);
    if (!same)
      return Failure{FailureKind::changed, "change", f.path,
                     "it changed after the list of changes was made; nothing was changed", __func__};
  }
  std::vector<platform::PlannedWrite> writes;
  // A deletion has no new bytes and is checked as NewFile, whatever kind the change carries.
  for (const FileChange& f : files) writes.push_back({f.path, f.after ? f.kind : platform::Replacement::NewFile});
  return platform::checkReplaceable(writes);
}

RemovalPlan planCodeRemoval(const std::string& installDir, const std::string& code,
                            const std::vector<std::string>& carFiles) {
  // The code is trimmed once, here; the callers go on with plan.code.
  RemovalPlan plan{gameDataFolder(installDir), trimmedCode(code), {}, {}, {}};
  addCarFiles(plan, carFiles);
  return plan;
}

RemovalPlan planSeasonRemoval(const std::string& installDir, const std::string& code,
                              const std::vector<std::string>& allCarFiles) {
  RemovalPlan plan = planCodeRemoval(installDir, code, allCarFiles);
  addDeletion(plan, seasonFilePath(installDir, plan.code));
  // A season file written before codes were trimmed for it is named with the blanks.
  if (code != plan.code) addDeletion(plan, seasonFilePath(installDir, code));
  // Deletions are added after the car files, and removeSeason hands the files over in this order.
  addDeletion(plan, iconDestination(installDir, plan.code));
  return plan;
}

std::string removalText(const RemovalPlan& plan) {
  std::string t;
  const auto list = [&](const std::vector<std::string>& files, std::string_view heading) {
    if (files.empty()) return;
    t.append(heading).append("\n");
    for (const std::string& f : files) t.append("  ").append(f).append("\n");
  };
  std::vector<std::string> cars, deleted;
  // New bytes mean a car file that is rewritten; without them the file is deleted.
  for (const FileChange& f : plan.files) (f.after ? cars : deleted).push_back(f.path);
  list(cars, "The code " + plan.code + " is taken off these car files:");
  list(deleted, "These files are deleted:");
  list(plan.utf16Files, "These car files carry the code but are UTF-16 text; they are left as they are:");
  list(plan.unreadable, "These files cannot be read; they are left as they are:");
  if (plan.files.empty()) t.append("Nothing carries the code " + plan.code + ".\n");
  return t;
}

Status removeSeason(const RemovalPlan& plan, UndoJournal& journal, Diagnostics& d, bool* wroteAny) {
  say(d, "remove season = " + plan.code);
  // Cleared before the first return, so a refusal by the lock, the check or the journal reports
  // that no write was begun.
  if (wroteAny) *wroteAny = false;
  Result<platform::InstallationLock> lock = platform::InstallationLock::acquire(plan.gameData);
  if (!lock) {
    say(d, "errormessage = " + lock.failure().message());
    return lock.failure();
  }
  // Checked under the lock and before journaling, so an outdated plan leaves no entry behind.
  if (Status ready = readyToWrite(plan.files); !ready) {
    say(d, "errormessage = " + ready.failure().message());
    return ready;
  }
  if (Status kept = journal.record("Remove", plan.code, plan.gameData, plan.files); !kept) {
    say(d, "errormessage = " + kept.failure().message());
    return kept;
  }
  // Set before the writes, not after, because a failure part of the way through may already have
  // touched files.
  if (wroteAny) *wroteAny = true;
  // After the journal, whose entry is synced on its own: the car files, then the deletions.
  std::vector<FileWrite> writes;
  // These are pointers into the plan, which must stay unchanged until writeTogether returns. A
  // null pointer for the bytes asks for a deletion.
  for (const FileChange& f : plan.files) writes.push_back({&f.path, f.after ? &*f.after : nullptr, f.kind});
  const std::vector<std::optional<Status>> outcomes = writeTogether(writes, OnFailure::stop);
  // An outcome without a value belongs to a file that was not attempted after a failure, so the
  // loop ends there.
  for (std::size_t i = 0; i < outcomes.size() && outcomes[i]; ++i) {
    const FileChange& f = plan.files[i];
    if (!*outcomes[i]) {
      say(d, "errormessage = " + outcomes[i]->failure().message());
      return *outcomes[i];
    }
    say(d, (f.after ? "taken off = " : "deleted = ") + f.path);
  }
  return Done{};
}

Result<GenerateReport> generateJournaled(const GenerateInput& in, UndoJournal& journal, Diagnostics& d,
                                         CarFilesOutcome* beforeStop) {
  // Planned under the run's lock, after what a killed run left was put right: the entry
  // holds the bytes the run will replace.
  return generateSeason(
      in, d, tagCarFile,
      [&]() -> Status {
        const GeneratePlan plan = planGenerate(in);
        // Refused before anything is recorded: an entry without this file's old bytes could not
        // undo the whole run. Only the first such file is named.
        if (!plan.unreadableOld.empty())
          return Failure{FailureKind::notJournaled, "read", plan.unreadableOld.front(),
                         "it cannot be read, so it could not be put back by an undo", __func__};
        Status kept = journal.record("Generate", trimmedCode(in.seasonCode), gameDataFolder(in.installDir), plan.files);
        if (!kept) {
          Failure f = kept.failure();
          // The kind is replaced while the rest of the failure is kept, so the caller can tell by
          // kind that the journal stopped the run and still show the reason.
          f.kind = FailureKind::notJournaled;
          return f;
        }
        return Done{};
      },
      beforeStop);
}

std::optional<Message> droppedCarsQuestion(const std::vector<std::string>& dropped, const std::string& code) {
  if (dropped.empty()) return std::nullopt;
  std::string text =
      "These car files are not ticked but still carry the code " + code + ", so they stay in the season:";
  for (const std::string& f : dropped) text.append("\n").append(f);
  text.append("\n\nTake the code off them?");
  return Message{std::move(text), "Cars Dropped From The Season"};
}

}  // namespace quorvane
