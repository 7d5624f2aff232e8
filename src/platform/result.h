#pragma once
// What went wrong at the system's edge, carried back as a value so each caller
// words it as its own texts require.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane {

// What kind of failure it was, for callers that act on it; its name is printed in traces.
enum class FailureKind {
  fileNotFound,        // the file or a folder on its way is not there
  directoryNotFound,   // a folder the command needs is not there
  unauthorizedAccess,  // no permission, a read-only file or file system
  ioError,             // anything else the system reported
  notAFile,            // a folder, device or pipe where a file was expected
  fileTooLarge,        // larger than anything of its kind can be
  invalidName,         // a name the system cannot take
  invalidData,         // the file's content cannot be what it should be
  busy,                // another command, in any process, holds the lock
  changed,             // changed by someone else since it was looked at
  damaged,             // an undo journal entry that fails its check
  nothingToUndo,       // the journal holds no change to the installation
  journalFull,         // the change is larger than the undo journal takes
  notJournaled,        // Generate stopped before its first write: the old bytes could not be kept
  notReplaceable,      // a file a command would replace is read-only or open in another program
  protectedFolder,     // this user may not create files in a folder a command would write in
};

// "FileNotFound", "IOError", ...: the names traces print.
constexpr std::string_view nameOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::fileNotFound:
      return "FileNotFound";
    case FailureKind::directoryNotFound:
      return "DirectoryNotFound";
    case FailureKind::unauthorizedAccess:
      return "UnauthorizedAccess";
    case FailureKind::ioError:
      return "IOError";
    case FailureKind::notAFile:
      return "NotAFile";
    case FailureKind::fileTooLarge:
      return "FileTooLarge";
    case FailureKind::invalidName:
      return "InvalidName";
    case FailureKind::invalidData:
      return "InvalidData";
    case FailureKind::busy:
      return "Busy";
    case FailureKind::changed:
      return "Changed";
    case FailureKind::damaged:
      return "Damaged";
    case FailureKind::nothingToUndo:
      return "NothingToUndo";
    case FailureKind::journalFull:
      return "JournalFull";
    case FailureKind::notJournaled:
      return "NotJournaled";
    case FailureKind::notReplaceable:
      return "NotReplaceable";
    case FailureKind::protectedFolder:
      return "ProtectedFolder";
  }
  return "Failure";
}

struct Failure {
  FailureKind kind;
  std::string action;  // what was attempted, e.g. "open", "read", "list", "rename"
  std::string path;    // the path text as the core built it
  std::string reason;  // the system's own words, e.g. "No such file or directory"
  std::string origin;  // the function that failed, always its __func__, e.g. "listDirectories"

  // "Could not open 'C:\x.car': No such file or directory"
  std::string message() const { return "Could not " + action + " '" + path + "': " + reason; }
  // The message with its kind and origin, for traces that want the whole story.
  std::string fullDescription() const { return std::string(nameOf(kind)) + ": " + message() + " (in " + origin + ")"; }
};

struct Done {};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT: implicit by design
  Result(Failure failure) : state_(std::move(failure)) {}  // NOLINT: implicit by design

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

using Status = Result<Done>;

}  // namespace quorvane
