// The choice is held here for the process and in one small file for the next start; the
// lookup asks choiceInUse() before it reads the system's records.
#include "platform/installation_choice.h"

#include <cstdlib>
#include <mutex>

#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "platform/registry_system.h"

namespace quorvane::platform {
namespace {

// What this process did about the choice; `none` follows the remembered one.
enum class Made { none, chosen, forgotten };

struct State {
  std::mutex mutex;
  Made made = Made::none;
  InstallationChoice chosen;
};

State& state() {
  static State s;
  return s;
}

// A remembered choice is a line or two: anything larger is no file of ours.
constexpr std::uint64_t kLargestChoiceFile = 64 << 10;

std::optional<InstallationChoice> remembered() {
  const Result<std::string> file = choiceFile();
  if (!file) return std::nullopt;
  const Result<std::string> text = readFile(file.value(), kLargestChoiceFile);
  return text ? parseChoice(text.value()) : std::nullopt;
}

constexpr std::string_view kindName(InstallationChoice::Kind kind) {
  switch (kind) {
    case InstallationChoice::Kind::prefix:
      return "prefix";
    case InstallationChoice::Kind::registryView:
      return "registry view";
    case InstallationChoice::Kind::folder:
      return "folder";
  }
  return "";
}

}  // namespace

Result<std::string> choiceFile() {
  Result<std::string> folder = configFolder(false);
  if (!folder) return folder;
  return folder.value() + separator + "installation";
}

std::optional<InstallationChoice> choiceInUse() {
  {
    std::lock_guard lock(state().mutex);
    if (state().made == Made::chosen) return state().chosen;
    if (state().made == Made::forgotten) return std::nullopt;
  }
#ifndef _WIN32
  if (const char* named = std::getenv("WINEPREFIX"); named && *named) return std::nullopt;
#endif
  return remembered();
}

bool choiceMade() {
  {
    std::lock_guard lock(state().mutex);
    if (state().made != Made::none) return state().made == Made::chosen;
  }
  return remembered().has_value();
}

Status chooseInstallation(const InstallationChoice& choice) {
  {
    std::lock_guard lock(state().mutex);
    state().made = Made::chosen;
    state().chosen = choice;
  }
  // Outside the lock above: a lookup holds the scope's lock while it asks choiceInUse().
  dropHeldLookup();
  Result<std::string> folder = configFolder(true);
  if (!folder) return folder.failure();
  return replaceFile(folder.value() + separator + "installation", choiceText(choice));
}

Status forgetInstallationChoice() {
  Status removed = Done{};
  if (const Result<std::string> file = choiceFile()) {
    removed = removeFile(file.value());
    // Not there (or a folder on its way is none): there was nothing to forget.
    if (!removed && !readFile(file.value(), kLargestChoiceFile)) removed = Done{};
  }
  {
    std::lock_guard lock(state().mutex);
    state().made = removed ? Made::none : Made::forgotten;
  }
  dropHeldLookup();
  return removed;
}

std::string choiceText(const InstallationChoice& choice) {
  return std::string(kindName(choice.kind)) + "\n" + choice.where + "\n";
}

std::optional<InstallationChoice> parseChoice(std::string_view text) {
  const std::size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  std::string_view kind = text.substr(0, lineEnd);
  std::string_view where = text.substr(lineEnd + 1);
  // Edited by hand on Windows, the lines may end in CR LF.
  if (kind.ends_with('\r')) kind.remove_suffix(1);
  if (where.ends_with('\n')) where.remove_suffix(1);
  if (where.ends_with('\r')) where.remove_suffix(1);
  if (where.empty()) return std::nullopt;
#ifdef _WIN32
  constexpr InstallationChoice::Kind kinds[] = {InstallationChoice::Kind::registryView,
                                                InstallationChoice::Kind::folder};
#else
  constexpr InstallationChoice::Kind kinds[] = {InstallationChoice::Kind::prefix, InstallationChoice::Kind::folder};
  if (where.front() != '/') return std::nullopt;  // what is not absolute depends on where Quorvane starts
#endif
  for (InstallationChoice::Kind k : kinds) {
    if (kind != kindName(k)) continue;
    if (k == InstallationChoice::Kind::registryView && where != kView32 && where != kView64) return std::nullopt;
    return InstallationChoice{k, std::string(where)};
  }
  return std::nullopt;
}

}  // namespace quorvane::platform
