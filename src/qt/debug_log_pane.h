#pragma once
// The debug log's pane in the Qt window. The layer hands it the log in large pieces at
// the end of each action; the pane puts each in with one insertion.
#include <QPlainTextEdit>
#include <string>
#include <string_view>

#include "form/seams.h"

namespace quorvane::qt {

class PlainTextLogPane final : public form::DebugLogPane {
 public:
  explicit PlainTextLogPane(QPlainTextEdit& pane) : pane_(pane) {}

  void replace(std::string_view utf8) override;
  void append(std::string_view utf8) override;
  std::string text() override;

 private:
  void put(std::string_view utf8, bool replace);
  QPlainTextEdit& pane_;
};

}  // namespace quorvane::qt
