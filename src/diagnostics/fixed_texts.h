#pragma once
// The program's own texts for the debug log and the console trace, gathered here so a
// reader sees at once that they are fixed: users, their scripts and the tests know them
// byte for byte, odd spellings, blanks and Scandinavian words included ("prosess",
// "streng", "starten av"). Never correct them. What the season commands write is in
// season/command_text.h and is ours to word.
#include <string_view>

namespace quorvane::fixed {

// Start-up: the installation lookup, first in the debug log, followed by the directory and "\n".
inline constexpr std::string_view kInstalledIn = "installed in ";

// The car and track scans, in the console trace.
inline constexpr std::string_view kListedName = "streng = ";                        // + a folder's name
inline constexpr std::string_view kListingFailed = "The process failed: {0}";       // {0}: the failure
inline constexpr std::string_view kTeamFolder = "s = ";                             // + the team folder scanned
inline constexpr std::string_view kTeamFolderFailed = "The prosess failed : ";      // + the failure
inline constexpr std::string_view kFileUnreadable = "The file could not be read:";  // the reason follows
// The GT cars' paths, in the debug log.
inline constexpr std::string_view kCarFileKey = "key = ";      // + car file name + "\n"
inline constexpr std::string_view kCarFileValue = "value = ";  // + its path + "\n"

// The track lists, in the debug log.
inline constexpr std::string_view kRefreshed = "\nrefreshed";
inline constexpr std::string_view kShown = "\nshow";
inline constexpr std::string_view kSelectedTrack = "\naddedTracks->Items[addedTracks->SelectedIndex]->ToString() = ";
inline constexpr std::string_view kRaceOrderStart = "\nstarten av writeArrayList()";

// The car file class rewrite: in the console trace the class line read, in the debug log
// each name of it.
inline constexpr std::string_view kClassLineRead = "line = ";
inline constexpr std::string_view kNameRead = "\ntempostring[i] == ',' ts = ";
inline constexpr std::string_view kNameAdded = "\nin for loop";
inline constexpr std::string_view kCodeAdded = "\nadded to filter at start";
inline constexpr std::string_view kCarFileReadError = "\nError reading file = ";
inline constexpr std::string_view kCarFileErrorMessage = "\nErrormessage = ";

// The season icon.
inline constexpr std::string_view kIconErrorMessage = "\nerrormessage = ";
inline constexpr std::string_view kIconCopied = "The second Copy operation succeeded, which was expected.";
inline constexpr std::string_view kIconNotCopied = "Double copy is not allowed, which was not expected.";

}  // namespace quorvane::fixed
