/*
 * Puts the outcome of an action into one sentence for the status line. The functions only read the
 * reports they are given, and share count for singular and plural and oneLine for dropping line
 * breaks.
 */
#include "form/status_texts.h"

namespace quorvane::form {

namespace {

// Only 1 takes the singular; 0 reads as "0 files".
std::string count(std::size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A run of line breaks gives one blank and leading ones give none: "a\n\nb" becomes "a b".
std::string oneLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != '\n')
      out.push_back(c);
    else if (!out.empty() && out.back() != ' ')
      out.push_back(' ');
  }
  return out;
}

}  // namespace

std::string generatedStatus(const GenerateInput& input, const GenerateReport& report) {
  const std::string code = trimmedCode(input.seasonCode);
  const std::size_t left = report.carFiles.unreadable.size() + report.carFiles.untagged.size();
  // The sizes are unsigned, so a plain subtraction would wrap if more files were left than ticked.
  // With 5 ticked, 1 unreadable and 1 untagged, left is 2 and tagged is 3.
  const std::size_t tagged = input.carFiles.size() >= left ? input.carFiles.size() - left : 0;
  std::string text = "Season " + code + " generated: " + count(tagged, "car file", "car files") + " tagged";
  if (left) text += " (" + count(left, "ticked car file", "ticked car files") + " not)";
  text += ", " + code + ".GDB written, ";
  // A set report.icon means the icon was not installed.
  text += report.icon ? "icon not installed." : "icon installed.";
  return text;
}

std::string generateFailedStatus(const Failure& f) {
  // A failure kind missing from this list is worded as a run that stopped part way, so a new kind
  // that occurs before the first write has to be added here.
  const bool beforeAnyWrite = f.kind == FailureKind::busy || f.kind == FailureKind::notJournaled ||
                              f.kind == FailureKind::directoryNotFound || f.kind == FailureKind::protectedFolder ||
                              f.kind == FailureKind::notReplaceable;
  return (beforeAnyWrite ? "Nothing was written: " : "Generation stopped: ") + f.message();
}

std::string undoneStatus(const UndoReport& r) {
  std::string text = "Undone: " + r.command + " " + r.label + ", " +
                     count(r.restored.size(), "file put back", "files put back") + ", " +
                     std::to_string(r.deleted.size()) + " deleted";
  if (!r.changedSince.empty() || !r.failed.empty())
    text += ", " + count(r.changedSince.size() + r.failed.size(), "file", "files") + " left as they are";
  return text + ".";
}

std::string tickedCountStatus(std::size_t carFiles, std::size_t teams) {
  return count(carFiles, "car file", "car files") + " ticked in " + count(teams, "team", "teams");
}

// Without a blank line find gives npos, and substr then takes the whole text.
std::string statusOf(const Message& message) { return oneLine(message.text.substr(0, message.text.find("\n\n"))); }

}  // namespace quorvane::form
