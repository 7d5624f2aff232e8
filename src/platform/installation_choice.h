#pragma once
// The installation the user chose, the one setting Quorvane keeps: remembered between runs
// in the configuration folder, and followed by the lookup (registry.h) instead of the
// system's own records until it is forgotten.
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvane::platform {

struct InstallationChoice {
  enum class Kind {
    prefix,        // POSIX: a Wine prefix, whose system.reg records the installation
    registryView,  // Windows: the registry's 32-bit or 64-bit view
    folder,        // a game folder of the user's own
  };
  Kind kind;
  // The prefix (an absolute native path); kView32 or kView64; the folder (a native path on
  // POSIX, a Windows path on Windows).
  std::string where;
  bool operator==(const InstallationChoice&) const = default;
};
inline constexpr const char* kView32 = "32-bit";
inline constexpr const char* kView64 = "64-bit";

// An installation the system's records hold, as the Installation menu offers it.
struct FoundInstallation {
  InstallationChoice choice;  // what choosing it records
  std::string installDir;     // as recorded
  std::string foundIn;        // the system.reg or the registry key that records it
};

// Every installation the system's records hold, in the lookup's order: on POSIX the one in
// $WINEPREFIX's prefix, then one for each prefix of the discovery order that records one
// (prefix_discovery.h); on Windows the registry's 32-bit view, then its 64-bit view where
// it records another directory.
std::vector<FoundInstallation> listInstallations();

// The choice the lookup follows now: the one made in this process, else the remembered
// one. On POSIX a set $WINEPREFIX names the prefix for the run instead of a remembered
// choice (not of one made in this run). Read anew at every call.
std::optional<InstallationChoice> choiceInUse();

// The file the choice is remembered in: <configuration folder>/installation.
Result<std::string> choiceFile();

// True when a choice is remembered, or was made in this process and not forgotten.
bool choiceMade();

// `choice` is in use from now on and remembered for the next start. On failure it is in
// use all the same, for this process; the failure says why it is not remembered.
Status chooseInstallation(const InstallationChoice& choice);

// Nothing is chosen any more: the remembered choice is removed and the lookup follows the
// system's records again. On failure (the file cannot be removed) this process follows
// them all the same.
Status forgetInstallationChoice();

// The remembered form of a choice, and back; nothing for a text that is no such form.
std::string choiceText(const InstallationChoice& choice);
std::optional<InstallationChoice> parseChoice(std::string_view text);

}  // namespace quorvane::platform
