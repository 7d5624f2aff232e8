#include "diagnostics/console_trace.h"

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

void ConsoleTrace::error(std::string_view format, std::string_view description) {
  std::string text(format);
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, description);
  line(text);
}

void ConsoleTrace::flush() {
  if (pending_.empty()) return;
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  out_.flush();
  pending_.clear();
}

}  // namespace quorvane
