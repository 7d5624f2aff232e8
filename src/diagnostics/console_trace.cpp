#include "diagnostics/console_trace.h"

#include "diagnostics/broken_pipe.h"

namespace quorvane {

namespace {
constexpr std::size_t kFlushThreshold = 1 << 16;
}

ConsoleTrace::ConsoleTrace(std::ostream& out) : out_(out) {}

ConsoleTrace::~ConsoleTrace() { flush(); }

void ConsoleTrace::line(std::string_view text) {
  pending_.append(text);
  pending_.push_back('\n');
  if (pending_.size() >= kFlushThreshold) flush();
}

void ConsoleTrace::lines(std::string_view text) {
  if (pending_.size() + text.size() < kFlushThreshold) {
    pending_.append(text);
    return;
  }
  // Large enough to be written by itself: not copied first.
  flush();
  write(text);
}

void ConsoleTrace::error(std::string_view format, std::string_view description) {
  std::string text(format);
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, description);
  line(text);
}

void ConsoleTrace::flush() {
  if (pending_.empty()) return;
  write(pending_);
  pending_.clear();
}

void ConsoleTrace::write(std::string_view text) {
  withoutBrokenPipeSignal([&] {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
  });
  // A trace that could not be written is dropped; the stream is kept ready for the next
  // one, so a passing failure does not silence the rest of the run.
  out_.clear();
}

}  // namespace quorvane
