#pragma once
// What went wrong at the system's edge, carried back as a value so each caller
// words it as its own texts require.
#include <string>
#include <utility>
#include <variant>

namespace quorvane {

struct Failure {
  std::string kind;    // a short class of error, e.g. "FileNotFound", "AccessDenied", "IOError"
  std::string action;  // what was attempted, e.g. "open", "read", "list", "rename"
  std::string path;    // the path text as the core built it
  std::string reason;  // the system's own words, e.g. "No such file or directory"
  std::string origin;  // the operation that failed, e.g. "listDirectories"

  // "Could not open 'C:\x.car': No such file or directory"
  std::string message() const { return "Could not " + action + " '" + path + "': " + reason; }
  // The message with its kind and origin, for traces that want the whole story.
  std::string fullDescription() const { return kind + ": " + message() + " (in " + origin + ")"; }
};

struct Done {};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}        // NOLINT: implicit by design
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
