#pragma once
// The debug log: one growing text the user can read. Callers give their exact texts,
// line breaks included; nothing is added between appends.
#include <string>
#include <string_view>
#include <utility>

namespace quorvane {

class DebugLog {
 public:
  virtual ~DebugLog() = default;
  virtual void set(std::string_view text) = 0;
  virtual void append(std::string_view text) = 0;
};

// The log held as plain text, for the core and its tests.
class TextDebugLog final : public DebugLog {
 public:
  void set(std::string_view text) override { text_.assign(text); }
  void append(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }
  // The text handed over; the log is empty afterwards.
  std::string release() { return std::exchange(text_, std::string()); }

 private:
  std::string text_;
};

}  // namespace quorvane
