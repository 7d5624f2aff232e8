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
  pending_.append(text);
  if (pending_.size() >= kFlushThreshold) flush();
}

void ConsoleTrace::error(std::string_view format, std::string_view description) {
  std::string text(format);
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, description);
  line(text);
}

void ConsoleTrace::flush() {
  if (pending_.empty()) return;
  withoutBrokenPipeSignal([this] {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    out_.flush();
  });
  // A trace that could not be written is dropped; the stream is kept ready for the next
  // one, so a passing failure does not silence the rest of the run.
  out_.clear();
  pending_.clear();
}

}  // namespace quorvane
