#pragma once
// Single-line boxes feed file contents (the season name and code, the day names), so no
// line break or other control character may get into them: typing cannot insert most of
// them, but pasting or dropping text can. The validator removes whatever the layer's
// single-line rule drops from whatever arrives.
#include <QValidator>

namespace quorvane::qt {

class SingleLineValidator : public QValidator {
 public:
  explicit SingleLineValidator(QObject* parent) : QValidator(parent) {}
  State validate(QString& input, int& pos) const override;
};

}  // namespace quorvane::qt
