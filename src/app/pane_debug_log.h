#pragma once
// The debug log shown in the window's pane. Start-up on a large installation appends
// hundreds of thousands of texts, so appends collect in a plain buffer and reach the
// widget in one insertion at the end of each operation (flush) or when the text is read.
#include <QPlainTextEdit>
#include <string>
#include <string_view>

#include "diagnostics/debug_log.h"

namespace quorvane {

class PaneDebugLog final : public DebugLog {
 public:
  explicit PaneDebugLog(QPlainTextEdit& pane);

  void set(std::string_view text) override;
  void append(std::string_view text) override;

  // Pushes what is buffered into the pane and scrolls to the end. Appends go after
  // whatever the pane holds, so text the user typed stays in front of them.
  void flush();
  // The pane's whole content, buffered appends included.
  std::string text();

 private:
  QPlainTextEdit& pane_;
  std::string pending_;
  bool replace_ = false;
};

}  // namespace quorvane
