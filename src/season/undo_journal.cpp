#include "season/undo_journal.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "platform/paths.h"
#include "season/command_text.h"

namespace quorvane {

namespace {

constexpr std::string_view kMagic = "QUORVANE UNDO 1\n";
constexpr std::string_view kExtension = ".qvj";

// Size and FNV-1a of the bytes: enough to tell "as the run left it" from "changed since".
std::string fingerprint(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(hash));
  return text;
}

void field(std::string& out, std::string_view name, std::string_view bytes) {
  out.append(name).append(" ").append(std::to_string(bytes.size())).append("\n").append(bytes).append("\n");
}

// An entry's file name: its number in the run order and its size, so pruning reads no entry.
struct EntryName {
  std::uint64_t number = 0;
  std::uint64_t size = 0;
  std::string name;
};

std::optional<EntryName> parseName(const std::string& name) {
  unsigned long long number = 0, size = 0;
  char tail[8] = {};
  if (std::sscanf(name.c_str(), "%12llu-%llu%5s", &number, &size, tail) != 3 || kExtension != tail) return std::nullopt;
  return EntryName{number, size, name};
}

std::vector<EntryName> entries(const std::string& folder) {
  std::vector<EntryName> found;
  if (auto names = platform::listFilesWithExtension(folder, kExtension))
    for (const std::string& n : names.value())
      if (auto e = parseName(n)) found.push_back(*e);
  std::sort(found.begin(), found.end(), [](const EntryName& a, const EntryName& b) { return a.number < b.number; });
  return found;
}

// Reads an entry back; any damage makes it unreadable as a whole.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : rest_(bytes) {}
  bool word(std::string_view w) {
    if (!rest_.starts_with(w)) return false;
    rest_.remove_prefix(w.size());
    return true;
  }
  std::optional<std::uint64_t> number(char end) {
    std::uint64_t n = 0;
    std::size_t i = 0;
    for (; i < rest_.size() && i < 19 && rest_[i] >= '0' && rest_[i] <= '9'; ++i) n = n * 10 + (rest_[i] - '0');
    if (i == 0 || i >= rest_.size() || rest_[i] != end) return std::nullopt;
    rest_.remove_prefix(i + 1);
    return n;
  }
  std::optional<std::string> field(std::string_view name) {
    if (!word(name) || !word(" ")) return std::nullopt;
    const auto size = number('\n');
    if (!size || *size >= rest_.size() || rest_[*size] != '\n') return std::nullopt;
    std::string bytes(rest_.substr(0, *size));
    rest_.remove_prefix(*size + 1);
    return bytes;
  }
  // "name -" for nothing, else the field.
  std::optional<std::optional<std::string>> maybeField(std::string_view name) {
    if (word(std::string(name) + " -\n")) return std::optional<std::string>{};
    auto f = field(name);
    if (!f) return std::nullopt;
    return std::optional<std::string>(std::move(*f));
  }
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

struct UndoJournal::Stored {
  std::string command, label, gameData;
  struct File {
    std::string path;
    std::string where;  // the native path it had: Undo works there, whatever Wine prefix is set then
    std::optional<std::string> before;
    std::optional<std::string> afterFingerprint;
    platform::Replacement kind;
  };
  std::vector<File> files;

  static std::optional<Stored> parse(std::string_view bytes) {
    Parser p(bytes);
    Stored s;
    if (!p.word(kMagic)) return std::nullopt;
    auto command = p.field("command"), label = p.field("label"), gameData = p.field("gamedata");
    if (!command || !label || !gameData || !p.word("files ")) return std::nullopt;
    s.command = std::move(*command), s.label = std::move(*label), s.gameData = std::move(*gameData);
    const auto count = p.number('\n');
    if (!count) return std::nullopt;
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto path = p.field("path");
      auto where = path ? p.field("where") : std::nullopt;
      auto kind = where ? p.field("kind") : std::nullopt;
      auto before = kind ? p.maybeField("before") : std::nullopt;
      auto after = before ? p.maybeField("after") : std::nullopt;
      if (!after || (*kind != "same" && *kind != "new")) return std::nullopt;
      s.files.push_back({std::move(*path), std::move(*where), std::move(*before), std::move(*after),
                         *kind == "new" ? platform::Replacement::NewFile : platform::Replacement::SameFile});
    }
    if (!p.word("end\n") || !p.atEnd()) return std::nullopt;
    return s;
  }
};

UndoJournal::UndoJournal(std::string folder, JournalLimits limits) : folder_(std::move(folder)), limits_(limits) {}

Result<UndoJournal> UndoJournal::inStateFolder(JournalLimits limits) {
  Result<std::string> folder = platform::stateFolder();
  if (!folder) return folder.failure();
  return UndoJournal(std::move(folder.value()), limits);
}

Status UndoJournal::record(std::string_view command, std::string_view label, std::string_view gameData,
                           const std::vector<FileChange>& files) {
  std::string bytes(kMagic);
  field(bytes, "command", command);
  field(bytes, "label", label);
  field(bytes, "gamedata", platform::resolvePath(gameData));
  std::size_t count = 0;
  for (const FileChange& f : files) count += f.changes();
  bytes.append("files ").append(std::to_string(count)).append("\n");
  for (const FileChange& f : files) {
    if (!f.changes()) continue;
    field(bytes, "path", f.path);
    field(bytes, "where", platform::resolvePath(f.path));
    field(bytes, "kind", f.kind == platform::Replacement::NewFile ? "new" : "same");
    if (f.before)
      field(bytes, "before", *f.before);
    else
      bytes.append("before -\n");
    if (f.after)
      field(bytes, "after", fingerprint(*f.after));
    else
      bytes.append("after -\n");
  }
  bytes.append("end\n");

  // An entry is read back whole, so it may be no larger than any file that is read.
  if (bytes.size() > platform::kLargestReadableFile)
    return Failure{"IOError", "keep", folder_,
                   "the change is too large for the undo journal (" + std::to_string(bytes.size() >> 20) +
                       " MiB; at most " + std::to_string(platform::kLargestReadableFile >> 20) + " MiB)",
                   "UndoJournal::record"};
  const std::vector<EntryName> existing = entries(folder_);
  char name[64];
  std::snprintf(name, sizeof name, "%012llu-%llu%s",
                static_cast<unsigned long long>(existing.empty() ? 1 : existing.back().number + 1),
                static_cast<unsigned long long>(bytes.size()), std::string(kExtension).c_str());
  const std::string path = folder_ + platform::separator + name;
  // Synced (file and folder) before it returns: no batch may be open around this call.
  if (Status written = platform::replaceFile(path, bytes); !written) return written;
  prune();
  return Done{};
}

void UndoJournal::prune() const {
  std::vector<EntryName> all = entries(folder_);
  std::uint64_t total = 0;
  for (const EntryName& e : all) total += e.size;
  for (std::size_t i = 0; i + 1 < all.size() && (all.size() - i > limits_.runs || total > limits_.bytes); ++i) {
    if (platform::removeFile(folder_ + platform::separator + all[i].name)) total -= all[i].size;
  }
}

std::optional<std::string> UndoJournal::newestEntry() const {
  const std::vector<EntryName> all = entries(folder_);
  if (all.empty()) return std::nullopt;
  return folder_ + platform::separator + all.back().name;
}

std::optional<UndoJournal::Entry> UndoJournal::last() const {
  const auto path = newestEntry();
  if (!path) return std::nullopt;
  Result<std::string> bytes = platform::readFile(*path);
  if (!bytes) return std::nullopt;
  const auto stored = Stored::parse(bytes.value());
  if (!stored) return std::nullopt;
  return Entry{stored->command, stored->label, stored->files.size()};
}

Result<UndoReport> UndoJournal::undoLast(Diagnostics& d) {
  const auto path = newestEntry();
  if (!path) {
    say(d, "undo = nothing to undo");
    return Failure{"NothingToUndo", "undo", folder_, "the journal holds no change", "undoLast"};
  }
  Result<std::string> bytes = platform::readFile(*path);
  if (!bytes) return bytes.failure();
  const auto stored = Stored::parse(bytes.value());
  if (!stored) return Failure{"IOError", "read", *path, "the journal entry is damaged", "undoLast"};

  UndoReport report{stored->command, stored->label, {}, {}, {}, {}};
  say(d, "undo = " + stored->command + " " + stored->label);
  // One command at a time per installation, and what a killed one left put right first.
  Result<platform::InstallationLock> lock = platform::InstallationLock::acquire(stored->gameData);
  if (!lock) {
    say(d, "errormessage = " + lock.failure().message());
    return lock.failure();
  }
  std::set<std::string> folders;
  for (const Stored::File& f : stored->files) folders.insert(f.where.substr(0, f.where.find_last_of("\\/")));
  if (Status recovered = platform::recoverInterruptedReplacements(folders); !recovered) {
    say(d, "errormessage = " + recovered.failure().message());
    return recovered.failure();
  }
  // Backwards, so that the last file the run wrote is the first put back.
  for (auto f = stored->files.rbegin(); f != stored->files.rend(); ++f) {
    Result<std::string> now = platform::readFile(f->where);
    if (!now && now.failure().kind != "FileNotFound") {
      say(d, "errormessage = " + now.failure().message());
      report.failed.push_back(now.failure());
      continue;
    }
    const std::optional<std::string> current = now ? std::optional<std::string>(std::move(now.value())) : std::nullopt;
    if (current == f->before) continue;  // the run never reached it, or it is back already
    const bool asLeft = current ? f->afterFingerprint == fingerprint(*current) : !f->afterFingerprint;
    if (!asLeft) {
      say(d, "changed since, not undone = " + f->path);
      report.changedSince.push_back(f->path);
      continue;
    }
    const Status put =
        f->before ? platform::replaceFile(f->where, *f->before, f->kind) : platform::removeFile(f->where);
    if (!put) {
      say(d, "errormessage = " + put.failure().message());
      report.failed.push_back(put.failure());
    } else if (f->before) {
      say(d, "restored = " + f->path);
      report.restored.push_back(f->path);
    } else {
      say(d, "deleted = " + f->path);
      report.deleted.push_back(f->path);
    }
  }
  if (report.failed.empty()) {
    if (Status dropped = platform::removeFile(*path); !dropped) return dropped.failure();
  }
  return report;
}

}  // namespace quorvane
