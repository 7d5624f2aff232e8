/*
 * Judges one run by comparing two snapshots of the tree with the boxes shown. The captions first
 * sort the run into refused, failed or neither, which decides how much may differ. Then the
 * expected content of the ticked files is worked out, each path of either snapshot is compared,
 * and lastly the messages are held against what was written. Findings are gathered as text, and a
 * refused or failed run returns early because the later demands do not apply to it.
 */
#include "hostile/run_check.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <utility>

#include "diagnostics/diagnostics.h"
#include "generation/car_class_rewrite.h"
#include "hostile/reference_rewrite.h"
#include "platform/filesystem.h"

namespace quorvane::hostile {

namespace {

namespace fs = std::filesystem;

// Captions that mean the entry was refused. In run() another caption ending in "Error" counts as a
// failure instead: a refusal permits no change to car or season files, while a failure may leave
// some of them written.
const std::set<std::string> kRefusals = {"GDB Code Entry Error", "Season Name Entry Error",
                                         "Season Icon Selection Error", "Track Selection Error", "Car Selection Error"};

// An excerpt for a problem line: each LF becomes a blank, and "..." is added only when bytes
// beyond the limit were cut off.
std::string printable(std::string_view s, std::size_t limit) {
  std::string out;
  for (char c : s.substr(0, limit)) out += (c == '\n' ? ' ' : c);
  return s.size() > limit ? out + "..." : out;
}

// Keeps a reference to the facts, so they must outlive the object; checkRun uses it within a
// single expression. Problems pile up in the object, so one instance serves one call of run().
class RunCheck {
 public:
  explicit RunCheck(const RunFacts& facts) : f_(facts) {}

  // Gives the content a target must have once tagged. The path must be in the before snapshot, as
  // at() throws otherwise; run() tests that first.
  std::string expectedOf(const std::string& rel) {
    const EntryState& b = f_.before.at(rel);
    if (!S_ISREG(b.mode) || !b.whole) return b.content;  // cannot be tagged: must stay
    if (auto expected = referenceRewrite(b.content, trimmedCode(f_.seasonCode))) return *expected;
    // A UTF-16 file is decoded by the program; its own rewrite is the reference here.
    quorvane::TextDebugLog log;
    std::ostringstream sink;
    quorvane::ConsoleTrace trace(sink);
    quorvane::Diagnostics d{log, trace};
    return quorvane::rewriteClassLines(b.content, trimmedCode(f_.seasonCode), d).bytes;
  }

  bool named(const std::string& text) const {
    for (const Box& b : f_.boxes)
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> run() {
    const TreeSnapshot& after = f_.after;
    bool refused = false, failed = false;
    for (const Box& b : f_.boxes) {
      if (kRefusals.count(b.caption))
        refused = true;
      else if (b.caption.ends_with("Error"))
        failed = true;
    }

    // The car files the generate may write, each with what it must end as; every name a
    // hard link gives one of them must end as the same file.
    std::map<std::string, std::string> mayBecome;
    // Filled only for targets with at least two links, and applied to mayBecome after all targets
    // are known. The emplace there leaves the entry of a name that was itself a target as it is.
    std::map<std::string, std::vector<std::string>> names;  // a target's other names
    if (!refused)
      for (const auto& list : f_.targets)
        for (const std::string& rel : list) {
          if (!f_.before.count(rel) || mayBecome.count(rel)) continue;
          mayBecome[rel] = expectedOf(rel);
          const EntryState& b = f_.before.at(rel);
          if (!S_ISREG(b.mode) || b.links < 2) continue;
          for (const auto& [other, e] : f_.before)
            if (other != rel && e.inode == b.inode && S_ISREG(e.mode)) names[rel].push_back(other);
        }
    for (const auto& [rel, others] : names)
      for (const std::string& other : others) mayBecome.emplace(other, mayBecome.at(rel));

    // The union of both snapshots' paths, so that a created entry (only in after) and a removed
    // one (only in before) both come up in the loop.
    std::set<std::string> keys;
    for (const auto& [k, e] : f_.before) keys.insert(k);
    for (const auto& [k, e] : after) keys.insert(k);
    for (const std::string& k : keys) {
      const auto b = std::as_const(f_.before).find(k);
      const auto a = after.find(k);
      // Outside a refused run, season files and the files their links lead to may appear, change
      // or vanish without a report here. A folder that already had such a name is still compared.
      if (!refused && (isSeasonFile(k, f_.gameData, f_.seasonCode) || f_.seasonTargets.count(k)) &&
          (b == f_.before.end() || !S_ISDIR(b->second.mode)))
        continue;
      // Only a new, empty, regular lock file passes. Reading a is valid here: a key absent from
      // before must have come from after.
      if (b == f_.before.end() && isLockFile(k, f_.gameData) && S_ISREG(a->second.mode) && a->second.content.empty())
        continue;
      if (b == f_.before.end()) {
        problem("created: " + k + " (" + describe(a->second) + ")");
        continue;
      }
      if (a == after.end()) {
        problem("removed: " + k + " (was " + describe(b->second) + ")");
        continue;
      }
      const EntryState &was = b->second, &now = a->second;
      // Inode and link count are not compared, so a car file swapped for a new file with the same
      // mode and owner passes. Names that no longer share an inode are reported after this loop.
      if (const auto m = mayBecome.find(k); m != mayBecome.end() && S_ISREG(was.mode)) {
        if (!S_ISREG(now.mode) || now.mode != was.mode || now.uid != was.uid || now.gid != was.gid)
          problem("car file changed its kind, mode or owner: " + k + ": " + describe(was) + " -> " + describe(now));
        else if (now.content != was.content && now.content != m->second)
          problem("car file is neither as it was nor its rewrite: " + k + " (" + printable(now.content, 120) + ")");
        continue;
      }
      if (was == now) continue;
      if (S_ISDIR(was.mode) && S_ISDIR(now.mode) && was.mode == now.mode && was.uid == now.uid && was.gid == now.gid &&
          was.inode == now.inode)
        continue;  // a folder's link count follows its subfolders, checked one by one
      problem("changed: " + k + ": " + describe(was) + " -> " + describe(now));
    }
    for (const auto& [rel, others] : names)
      for (const std::string& other : others)
        if (after.count(rel) && after.count(other) && after.at(rel).inode != after.at(other).inode)
          problem("hard link split: " + rel + " and " + other + " are no longer one file");
    if (refused) return problems_;

    // Every car file that did not end as its rewrite is named to the user, unless the run
    // stopped at an earlier one.
    std::size_t stop = f_.pathTexts.size();
    // Finds the first ticked file that a failure box names; the list's size stands for none. With
    // three files and an error naming the second, stop is 1, so only the first must be tagged or
    // named.
    for (std::size_t i = 0; i < f_.pathTexts.size() && stop == f_.pathTexts.size(); ++i)
      for (const Box& b : f_.boxes)
        if (!kRefusals.count(b.caption) && b.caption.ends_with("Error") &&
            b.text.find(f_.pathTexts[i]) != std::string::npos)
          stop = i;
    // A failure that names no car file came before them all (nothing was written) or
    // after them all (the season file); one that says nothing was written may name the
    // car file that could not be replaced.
    const auto untouched = [&](const std::string& rel) {
      return after.count(rel) && after.at(rel).content == f_.before.at(rel).content;
    };
    bool stoppedFirst = failed && (stop == f_.pathTexts.size() || named("Nothing was written"));
    // The message alone is not enough: one target whose content changed, or which is gone, clears
    // stoppedFirst, and the files before stop are then checked.
    for (const auto& list : f_.targets)
      for (const std::string& rel : list) stoppedFirst = stoppedFirst && untouched(rel);
    for (std::size_t i = 0; i < f_.pathTexts.size() && i < stop && !stoppedFirst; ++i) {
      // A ticked file that leads to no target counts as untagged, so some box has to name it.
      bool tagged = !f_.targets[i].empty();
      for (const std::string& rel : f_.targets[i])
        tagged =
            tagged && after.count(rel) && S_ISREG(after.at(rel).mode) && after.at(rel).content == mayBecome.at(rel);
      if (!tagged && !named(f_.pathTexts[i]))
        problem("car file not tagged and not named to the user: " + f_.pathTexts[i]);
    }
    if (failed) return problems_;

    bool seasonFile = false, icon = false;
    for (const auto& [k, e] : after) {
      if (f_.seasonTargets.count(k) && S_ISREG(e.mode) && e.content != f_.before.at(k).content) seasonFile = true;
      if (!isSeasonFile(k, f_.gameData, f_.seasonCode) || !S_ISREG(e.mode)) continue;
      const std::string n = lower(fs::path(k).filename().string());
      if (n.ends_with(".gdb"))
        seasonFile = true;
      else if (f_.iconBytes && e.content == *f_.iconBytes)
        icon = true;
    }
    if (!seasonFile) problem("no season file was written, and no failure was shown");
    bool iconNamed = false;
    for (const Box& b : f_.boxes) iconNamed = iconNamed || lower(b.text).find("icon") != std::string::npos;
    if (!icon && !iconNamed) problem("the icon was not installed, and no message says so");
    return problems_;
  }

 private:
  void problem(std::string text) { problems_.push_back(std::move(text)); }

  const RunFacts& f_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkRun(const RunFacts& facts) { return RunCheck(facts).run(); }

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Removes only blanks, and only at the ends: " Q 1 " has its first other character at 1 and its
// last at 3, which gives "Q 1". A code of nothing but blanks becomes empty.
std::string trimmedCode(const std::string& code) {
  const std::size_t first = code.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : code.substr(first, code.find_last_not_of(' ') - first + 1);
}

bool isLockFile(const std::string& rel, const std::string& gameData) {
  return rel == gameData + "/" + std::string(platform::kLockFileName);
}

// The folder part must match exactly; only the file name ignores letter case. With gameData "G"
// and code " ab ", "G/AB.gdb" matches through the trimmed form, while "G/x/ab.gdb" fails on its
// second slash.
bool isSeasonFile(const std::string& rel, const std::string& gameData, const std::string& code) {
  const std::string dir = gameData + "/";
  if (rel.rfind(dir, 0) != 0 || rel.find('/', dir.size()) != std::string::npos) return false;
  const std::string n = lower(rel.substr(dir.size()));
  return n == lower(code + ".GDB") || n == lower(trimmedCode(code) + ".GDB") ||
         n == lower(trimmedCode(code) + "Icon.tga");
}

}  // namespace quorvane::hostile
