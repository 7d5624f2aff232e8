/*
 * Keeps one entry file per change to an installation, with the old bytes of each file and a
 * fingerprint of the new ones, and uses the newest to take the change back. record writes an entry
 * and prunes old ones; plan walks the entries from the newest, takes the first undamaged one of
 * the installation and sorts its files by what they hold now. undo plans again under both locks
 * and goes on only if the result equals the plan it was given. An entry undone without a failed
 * write is removed, so the next undo reaches the one before. The folder is the shared state:
 * journal.lock guards recording and undoing, while planning alone takes no lock.
 */
#include "season/undo_journal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include "platform/file_lock.h"
#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "platform/paths.h"
#include "season/command_text.h"
#include "season/file_writes.h"

namespace quorvane {

namespace {

// Version 1 entries carried no checksum: they are refused, as nothing could vouch for them.
constexpr std::string_view kMagic = "QUORVANE UNDO 2\n";
// entries() lists the folder by this extension, so the lock file, which lies in the same folder,
// is not taken for an entry.
constexpr std::string_view kExtension = ".qvj";
constexpr std::string_view kLockName = "journal.lock";
// Starts the last line of an entry. checked() works out that line's length from this text, so both
// sides must use the same constant.
constexpr std::string_view kCheck = "check ";
// Another process writes an entry of a few megabytes at most in that time.
constexpr std::chrono::milliseconds kLockPatience{10000};
// The fields before the list of files are short: reading this much tells whose an entry is.
constexpr std::size_t kHeaderBytes = 1 << 16;

// 64-bit FNV-1a: each step is a bijection of the running value for a given byte, so a
// change of any one byte always changes the result.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  // Taken as unsigned char: where char is signed, a byte from 0x80 up would be sign-extended and
  // flip the high bits of the hash as well.
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Pads to 16 digits, so 255 gives "00000000000000ff". The check lines rely on that fixed width to
// be found from the end.
std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Size and hash of the bytes: enough to tell "as the run left it" from "changed since".
std::string fingerprint(std::string_view bytes) { return std::to_string(bytes.size()) + " " + hex(fnv1a(bytes)); }

// Writes "label 3", a newline, "ATR" and a newline for the label "ATR". Because the length comes
// first, the bytes may themselves contain newlines or text that looks like another field.
void field(std::string& out, std::string_view name, std::string_view bytes) {
  out.append(name).append(" ").append(std::to_string(bytes.size())).append("\n").append(bytes).append("\n");
}

// An entry's file name: its number in the run order, its size (so pruning reads no
// entry) and a part of its own, so two processes can never pick one name.
struct EntryName {
  std::uint64_t number = 0;
  // Taken from the name and not measured on disk; prune() adds these up.
  std::uint64_t size = 0;
  std::string name;
};

// Takes the digits at the front off `text` and returns their value: "12-34" in base 10 gives 12
// and leaves "-34". At most 19 are taken, which in base 10 cannot overflow 64 bits; a 20th stays
// in the text, where the caller's check of the next character refuses it. Without any digit the
// text is left as it was.
std::optional<std::uint64_t> digits(std::string_view& text, int base) {
  std::uint64_t n = 0;
  std::size_t i = 0;
  for (; i < text.size() && i < 19; ++i) {
    const char c = text[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) break;
    n = n * base + d;
  }
  if (i == 0) return std::nullopt;
  text.remove_prefix(i);
  return n;
}

// "<number>-<size>-<unique>.qvj"; names without the unique part, as earlier versions gave them, too.
std::optional<EntryName> parseName(const std::string& name) {
  // "000000000007-2048-00000000000000ff.qvj" gives number 7 and size 2048. The unique part is only
  // checked for being hexadecimal, and its value is dropped. Anything left over at the end refuses
  // the name.
  std::string_view rest(name);
  if (!rest.ends_with(kExtension)) return std::nullopt;
  rest.remove_suffix(kExtension.size());
  const auto number = digits(rest, 10);
  if (!number || !rest.starts_with('-')) return std::nullopt;
  rest.remove_prefix(1);
  const auto size = digits(rest, 10);
  if (!size) return std::nullopt;
  if (rest.starts_with('-')) {
    rest.remove_prefix(1);
    if (!digits(rest, 16)) return std::nullopt;
  }
  if (!rest.empty()) return std::nullopt;
  return EntryName{*number, *size, name};
}

// Oldest first; plan() walks the result backwards and record() takes its last number. A folder
// that cannot be listed gives no entries, and files whose names do not parse are skipped, so
// pruning leaves them alone.
std::vector<EntryName> entries(const std::string& folder) {
  std::vector<EntryName> found;
  if (auto names = platform::listFilesWithExtension(folder, kExtension))
    for (const std::string& n : names.value())
      if (auto e = parseName(n)) found.push_back(*e);
  // Compared as numbers, since names would sort wrongly as text once a number outgrows its
  // padding.
  std::sort(found.begin(), found.end(), [](const EntryName& a, const EntryName& b) { return a.number < b.number; });
  return found;
}

std::uint64_t uniquePart() {
  std::random_device device;
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Two random draws are joined into 64 bits (the shift binds tighter than ^). The clock is mixed
  // in so that the name does not rest on the random device alone.
  return (std::uint64_t{device()} << 32 ^ device()) ^ now * 0x9e3779b97f4a7c15ull;
}

// Reads an entry back; any damage makes it unreadable as a whole.
class Parser {
 public:
  // Holds only a view, so the bytes must outlive the parser. Each method takes what it matched off
  // the front. A failed field() may already have taken its name, so after a failure the caller has
  // to give up on the entry.
  explicit Parser(std::string_view bytes) : rest_(bytes) {}
  bool word(std::string_view w) {
    if (!rest_.starts_with(w)) return false;
    rest_.remove_prefix(w.size());
    return true;
  }
  // The digits must be followed directly by `end`, which is taken off too.
  std::optional<std::uint64_t> number(char end) {
    const auto n = digits(rest_, 10);
    if (!n || rest_.empty() || rest_[0] != end) return std::nullopt;
    rest_.remove_prefix(1);
    return n;
  }
  std::optional<std::string> field(std::string_view name) {
    if (!word(name) || !word(" ")) return std::nullopt;
    const auto size = number('\n');
    // The size must be smaller than what is left, as the closing newline needs a byte as well:
    // with "ATR" and a newline left, size 3 passes and size 4 does not. This also keeps a huge
    // size from a damaged entry from reading past the end.
    if (!size || *size >= rest_.size() || rest_[*size] != '\n') return std::nullopt;
    std::string bytes(rest_.substr(0, *size));
    rest_.remove_prefix(*size + 1);
    return bytes;
  }
  // "name -" for nothing, else the field.
  std::optional<std::optional<std::string>> maybeField(std::string_view name) {
    // Two levels of optional: an empty outer one means damage, an empty inner one means the entry
    // says there is nothing. The marker is tried as one piece, so when it does not match, nothing
    // has been taken and field() can start afresh.
    if (word(std::string(name) + " -\n")) return std::optional<std::string>{};
    auto f = field(name);
    if (!f) return std::nullopt;
    return std::optional<std::string>(std::move(*f));
  }
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Whose an entry is: the fields at its start, with a check of their own, so a damaged one
// is told from another installation's without reading the whole entry.
struct Header {
  std::string command, label, gameData, installation;
  std::string text() const {
    std::string out(kMagic);
    field(out, "command", command);
    field(out, "label", label);
    field(out, "gamedata", gameData);
    field(out, "installation", installation);
    // Covers everything from the magic line to the installation, so it has to be computed before
    // its own line is added.
    const std::string check = hex(fnv1a(out));
    return out.append("head ").append(check).append("\n");
  }
  static std::optional<Header> parse(Parser& p) {
    if (!p.word(kMagic)) return std::nullopt;
    auto command = p.field("command"), label = p.field("label"), gameData = p.field("gamedata");
    auto installation = gameData ? p.field("installation") : std::nullopt;
    if (!installation) return std::nullopt;
    Header h{std::move(*command), std::move(*label), std::move(*gameData), std::move(*installation)};
    // The header is written out again from the parsed fields, and its last line must be what comes
    // next in the entry. Writing and checking thus share text() and cannot drift apart.
    const std::string expected = h.text();
    // Length of the "head" line: 5 + 16 + 1 = 22 bytes. The search runs from the end because a
    // label or path could contain "head " too.
    const std::size_t checkLine = expected.size() - expected.rfind("head ");
    if (!p.word(std::string_view(expected).substr(expected.size() - checkLine))) return std::nullopt;
    return h;
  }
};

// The bytes before the check line, when the check line vouches for them.
std::optional<std::string_view> checked(std::string_view bytes) {
  // 6 + 16 + 1 = 23 bytes, so an entry of 100 bytes has a body of 77. The size test below keeps
  // the subtraction from wrapping round on shorter input.
  constexpr std::size_t line = kCheck.size() + 16 + 1;
  if (bytes.size() < line || !bytes.ends_with('\n')) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - line);
  if (bytes.substr(body.size(), line) != std::string(kCheck) + hex(fnv1a(body)) + "\n") return std::nullopt;
  return body;
}

// The installation an entry belongs to, as this process names it natively.
std::string installationOf(std::string_view gameData) { return platform::resolvePath(gameData); }

// Equal resolved paths settle it; otherwise platform::sameFile decides, so a folder recorded under
// another spelling can still match.
bool sameInstallation(const Header& h, std::string_view gameData, const std::string& native) {
  return h.installation == native || platform::sameFile(h.installation, gameData);
}

std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

}  // namespace

struct UndoJournal::Stored {
  Header header;
  struct File {
    std::string path;
    // Empty when the file did not exist before the run; undoing then means deleting it.
    std::optional<std::string> before;
    // Only a fingerprint, since the new bytes have to be recognised and not restored. Empty when
    // the run deleted the file.
    std::optional<std::string> afterFingerprint;
    platform::Replacement kind;
  };
  // In the order the change listed them; planning and undoing go through them backwards.
  std::vector<File> files;

  static std::optional<Stored> parse(std::string_view bytes) {
    // The check over the whole entry comes first, so an entry damaged or cut short is refused
    // before its fields are read.
    const std::optional<std::string_view> body = checked(bytes);
    if (!body) return std::nullopt;
    Parser p(*body);
    auto header = Header::parse(p);
    if (!header || !p.word("files ")) return std::nullopt;
    Stored s{std::move(*header), {}};
    const auto count = p.number('\n');
    if (!count) return std::nullopt;
    // Nothing is reserved from the count, so a count that is too high simply fails at the first
    // missing path; one that is too low fails at "end" below.
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto path = p.field("path");
      auto kind = path ? p.field("kind") : std::nullopt;
      auto before = kind ? p.maybeField("before") : std::nullopt;
      auto after = before ? p.maybeField("after") : std::nullopt;
      // Each field is read only if the one before it was, so testing the last covers all four.
      if (!after || (*kind != "same" && *kind != "new")) return std::nullopt;
      s.files.push_back({std::move(*path), std::move(*before), std::move(*after),
                         *kind == "new" ? platform::Replacement::NewFile : platform::Replacement::SameFile});
    }
    if (!p.word("end\n") || !p.atEnd()) return std::nullopt;
    return s;
  }
};

// undo() uses this to see whether anything moved between the question and the answer. Order counts
// within the lists, and failures are compared by their message text.
bool UndoPlan::operator==(const UndoPlan& o) const {
  const auto failures = [](const std::vector<Failure>& fs) {
    std::vector<std::string> m;
    for (const Failure& f : fs) m.push_back(f.message());
    return m;
  };
  return entry == o.entry && command == o.command && label == o.label && gameData == o.gameData &&
         changedBack == o.changedBack && putBack == o.putBack && deleted == o.deleted &&
         changedSince == o.changedSince && failures(unreadable) == failures(o.unreadable) && damaged == o.damaged;
}

UndoJournal::UndoJournal(std::string folder, JournalLimits limits) : folder_(std::move(folder)), limits_(limits) {}

Result<UndoJournal> UndoJournal::inStateFolder(JournalLimits limits) {
  Result<std::string> folder = platform::stateFolder();
  if (!folder) return folder.failure();
  return UndoJournal(std::move(folder.value()), limits);
}

Status UndoJournal::record(std::string_view command, std::string_view label, std::string_view gameData,
                           const std::vector<FileChange>& files) {
  std::string bytes =
      Header{std::string(command), std::string(label), std::string(gameData), installationOf(gameData)}.text();
  std::size_t count = 0;
  // Must count exactly the files the loop below writes, or Stored::parse refuses the entry.
  for (const FileChange& f : files) count += f.changes();
  bytes.append("files ").append(std::to_string(count)).append("\n");
  for (const FileChange& f : files) {
    if (!f.changes()) continue;
    field(bytes, "path", f.path);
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
  const std::string check = hex(fnv1a(bytes));
  bytes.append(kCheck).append(check).append("\n");

  // plan() opens and reads entries with the same limit, so a larger one could be written but not
  // read back. Tested before the lock is taken and before anything is written.
  if (bytes.size() > kLargestJournalEntry)
    return Failure{FailureKind::journalFull, "keep the old bytes in", folder_,
                   "this change would need " + std::to_string(bytes.size() >> 20) +
                       " MiB in the undo journal, which takes at most " + std::to_string(kLargestJournalEntry >> 20) +
                       " MiB for one change",
                   __func__};
  // Held until the return, over numbering, writing and pruning, so two processes do not give out
  // the same number.
  Result<platform::FileLock> lock =
      platform::FileLock::acquire(folder_ + platform::separator + std::string(kLockName), kLockPatience);
  if (!lock) return lock.failure();
  const std::vector<EntryName> existing = entries(folder_);
  char name[96];
  // After entry 7, one of 2048 bytes is named "000000000008-2048-", then 16 hex digits and the
  // extension. Removing the newest entry frees its number for the next one, which the unique part
  // still keeps apart.
  std::snprintf(name, sizeof name, "%012llu-%llu-%s%s",
                static_cast<unsigned long long>(existing.empty() ? 1 : existing.back().number + 1),
                static_cast<unsigned long long>(bytes.size()), hex(uniquePart()).c_str(),
                std::string(kExtension).c_str());
  // Synced (file and folder) before it returns: no batch may be open around this call.
  if (Status written = platform::replaceFile(folder_ + platform::separator + name, bytes); !written) return written;
  // Pruned after the write, so the new entry counts towards the limits and older ones make room
  // for it.
  prune();
  return Done{};
}

void UndoJournal::prune() const {
  std::vector<EntryName> all = entries(folder_);
  std::uint64_t total = 0;
  for (const EntryName& e : all) total += e.size;
  // Removes the oldest first while there are too many entries or too many bytes. With 5 entries
  // and a limit of 3 runs, the first two go. The condition i + 1 < size spares the newest, even
  // when it alone exceeds the byte limit. The limits apply to the whole folder, across
  // installations.
  for (std::size_t i = 0; i + 1 < all.size() && (all.size() - i > limits_.runs || total > limits_.bytes); ++i) {
    // The total falls only when the file is really gone; otherwise its bytes still count and the
    // next entry is tried.
    if (platform::removeFile(folder_ + platform::separator + all[i].name)) total -= all[i].size;
  }
}

// `stored` also receives the parsed entry when the caller wants it. It is set only on success, so
// after a failure it still holds whatever it held before.
Result<UndoPlan> UndoJournal::plan(std::string_view gameData, std::optional<Stored>* stored) const {
  const std::string native = installationOf(gameData);
  UndoPlan plan;
  const std::vector<EntryName> all = entries(folder_);
  for (auto e = all.rbegin(); e != all.rend(); ++e) {
    const std::string path = folder_ + platform::separator + e->name;
    // Whose it is first, from its start, so the entries of other installations are not read whole.
    std::string start(kHeaderBytes, '\0');
    std::size_t got = 0;
    if (Result<platform::InputFile> file = platform::InputFile::open(path, kLargestJournalEntry)) {
      // A read may give fewer bytes than asked for, so it is repeated until the buffer is full,
      // the file ends or the read fails.
      while (got < start.size()) {
        Result<std::size_t> n = file.value().read(start.data() + got, start.size() - got);
        if (!n || n.value() == 0) break;
        got += n.value();
      }
    }
    // Cut to what was read, so the parser does not see the zero filling.
    start.resize(got);
    Parser p(start);
    const std::optional<Header> header = Header::parse(p);
    // Skipped only when the header is sound and names another installation. Without a readable
    // header the entry could belong to this one, so it goes on and is listed as damaged.
    if (header && !sameInstallation(*header, gameData, native)) continue;
    Result<std::string> bytes = platform::readFile(path, kLargestJournalEntry);
    std::optional<Stored> s = bytes && header ? Stored::parse(bytes.value()) : std::nullopt;
    if (!s) {
      // Not to be trusted, so not used; kept for the user to look at, and older ones stay reachable.
      plan.damaged.push_back(path);
      continue;
    }
    plan.entry = path;
    plan.command = s->header.command;
    plan.label = s->header.label;
    plan.gameData = std::string(gameData);
    std::vector<std::string> paths;
    // The same backward order as the loop below, so that read[i] belongs to the i-th file from the
    // end.
    for (auto f = s->files.rbegin(); f != s->files.rend(); ++f) paths.push_back(f->path);
    std::vector<Result<std::string>> read = platform::readFiles(paths);
    for (auto f = s->files.rbegin(); f != s->files.rend(); ++f) {
      Result<std::string>& now = read[static_cast<std::size_t>(f - s->files.rbegin())];
      // A missing file is an ordinary state, but with any other failure the present bytes are
      // unknown, so the file is reported and left out of the undo.
      if (!now && now.failure().kind != FailureKind::fileNotFound) {
        plan.unreadable.push_back(now.failure());
        continue;
      }
      const std::optional<std::string> current =
          now ? std::optional<std::string>(std::move(now.value())) : std::nullopt;
      // Also true when both are empty: the run would have created the file and it is not there.
      if (current == f->before) continue;  // the run never reached it, or it is back already
      // A file that exists must match the recorded fingerprint. A missing one is as the run left
      // it only if the run deleted it.
      const bool asLeft = current ? f->afterFingerprint == fingerprint(*current) : !f->afterFingerprint;
      // Files altered since are left alone. Otherwise a file the run created is deleted, one it
      // rewrote gets its old bytes back, and one it deleted is created again.
      if (!asLeft)
        plan.changedSince.push_back(f->path);
      else if (!f->before)
        plan.deleted.push_back(f->path);
      else
        (current ? plan.changedBack : plan.putBack).push_back(f->path);
    }
    if (stored) *stored = std::move(s);
    return plan;
  }
  // Kept apart from nothingToUndo, so the user learns that entries exist but cannot be used.
  if (!plan.damaged.empty()) {
    std::string names;
    for (const std::string& e : plan.damaged) names.append(names.empty() ? "" : ", ").append(e);
    return Failure{FailureKind::damaged, "undo", std::string(gameData),
                   "the undo journal's entries that could belong to it are damaged, so none can be trusted; they are "
                   "kept: " +
                       names,
                   __func__};
  }
  return Failure{FailureKind::nothingToUndo, "undo", std::string(gameData),
                 "the journal holds no change to this installation", __func__};
}

std::optional<UndoJournal::Entry> UndoJournal::last(std::string_view gameData) const {
  std::optional<Stored> stored;
  Result<UndoPlan> found = plan(gameData, &stored);
  if (!found || !stored) return std::nullopt;
  // Counts the files in the entry, including any that are already back as they were.
  return Entry{stored->header.command, stored->header.label, stored->files.size()};
}

Result<UndoPlan> UndoJournal::planUndo(std::string_view gameData, Diagnostics& d) const {
  Result<UndoPlan> found = plan(gameData, nullptr);
  // Only this outcome is logged here; other failures are just returned.
  if (!found && found.failure().kind == FailureKind::nothingToUndo) say(d, "undo = nothing to undo");
  return found;
}

Result<UndoReport> UndoJournal::undo(const UndoPlan& asked, Diagnostics& d) {
  say(d, "undo = " + asked.command + " " + asked.label);
  // Used for each refusal before the undo's own writes begin, so the reason is logged and the
  // journal entry stays.
  const auto refuse = [&](const Failure& f) -> Result<UndoReport> {
    say(d, "errormessage = " + f.message());
    return f;
  };
  // One command at a time per installation, and the journal to ourselves: the locks in
  // the order Generate and Remove take them.
  Result<platform::InstallationLock> lock = platform::InstallationLock::acquire(asked.gameData);
  if (!lock) return refuse(lock.failure());
  Result<platform::FileLock> journalLock =
      platform::FileLock::acquire(folder_ + platform::separator + std::string(kLockName), kLockPatience);
  if (!journalLock) return refuse(journalLock.failure());

  std::optional<Stored> stored;
  // This first plan serves to learn which folders the entry touches; the comparison with `asked`
  // waits until those folders have been recovered.
  Result<UndoPlan> now = plan(asked.gameData, &stored);
  std::set<std::string> folders;
  if (now && stored)
    for (const Stored::File& f : stored->files) folders.insert(folderOf(f.path));
  // What a killed run left is put right before any file is compared, then compared anew.
  if (!folders.empty()) {
    if (Status recovered = platform::recoverInterruptedReplacements(folders); !recovered)
      return refuse(recovered.failure());
    // Recovery may have changed files, which would make the first plan outdated.
    now = plan(asked.gameData, &stored);
  }
  if (!now || !stored || !(now.value() == asked))
    return refuse(Failure{FailureKind::changed, "undo", asked.entry,
                          "the files or the journal changed after the question; nothing was undone",
                          __func__});

  // Files changed since or unreadable are not in this set, so the loops below pass them over.
  const std::set<std::string> toWrite = [&] {
    std::set<std::string> all(asked.changedBack.begin(), asked.changedBack.end());
    all.insert(asked.putBack.begin(), asked.putBack.end());
    all.insert(asked.deleted.begin(), asked.deleted.end());
    return all;
  }();
  // Nothing is put back unless everything can be: a file the game holds open now would
  // otherwise leave the installation half undone.
  std::vector<platform::PlannedWrite> writes;
  for (const Stored::File& f : stored->files)
    if (toWrite.count(f.path)) writes.push_back({f.path, f.before ? f.kind : platform::Replacement::NewFile});
  if (Status replaceable = platform::checkReplaceable(writes); !replaceable) return refuse(replaceable.failure());

  UndoReport report{stored->header.command, stored->header.label, {}, {}, asked.changedSince, asked.unreadable, {}};
  for (const std::string& f : asked.changedSince) say(d, "changed since, not undone = " + f);
  // Backwards, so that the last file the run wrote is the first put back.
  std::vector<const Stored::File*> files;
  std::vector<FileWrite> puts;
  for (auto f = stored->files.rbegin(); f != stored->files.rend(); ++f) {
    if (!toWrite.count(f->path)) continue;
    files.push_back(&*f);
    // Points into `stored`, which must not change until the writes are done. `files` and `puts`
    // grow together, so outcomes[i] belongs to files[i].
    puts.push_back({&f->path, f->before ? &*f->before : nullptr, f->kind});
  }
  // One failure does not stop the others, so as much as possible is put back. The loop below reads
  // an outcome for every file and so depends on carryOn; with stop, some could be empty.
  const std::vector<std::optional<Status>> outcomes = writeTogether(puts, OnFailure::carryOn);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Stored::File& f = *files[i];
    const Status& put = *outcomes[i];
    if (!put) {
      say(d, "errormessage = " + put.failure().message());
      report.failed.push_back(put.failure());
    } else if (f.before) {
      say(d, "restored = " + f.path);
      report.restored.push_back(f.path);
    } else {
      say(d, "deleted = " + f.path);
      report.deleted.push_back(f.path);
    }
  }
  // After a failure the entry stays, so the undo can be tried again; plan() then skips the files
  // that are already back. Files changed since do not keep it.
  if (report.failed.empty()) {
    if (Status dropped = platform::removeFile(asked.entry); !dropped) {
      say(d, "errormessage = " + dropped.failure().message());
      // The files are back by now, so an entry that cannot be removed is reported beside the
      // result and does not turn the undo into a failure.
      report.entryKept = dropped.failure();
    }
  }
  return report;
}

Result<UndoReport> UndoJournal::undoLast(std::string_view gameData, Diagnostics& d) {
  Result<UndoPlan> found = planUndo(gameData, d);
  if (!found) return found.failure();
  // No question is asked in between, but undo() still plans anew under the locks and refuses if
  // anything moved.
  return undo(found.value(), d);
}

}  // namespace quorvane
