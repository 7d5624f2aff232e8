#pragma once
// Single-line boxes feed file contents (the season name and code, the day names), so no
// line break may get into them: typing cannot insert one, but pasting or dropping text
// can. The validator removes CR and LF from whatever arrives.
#include <QValidator>

namespace quorvane {

class SingleLineValidator : public QValidator {
 public:
  explicit SingleLineValidator(QObject* parent) : QValidator(parent) {}
  State validate(QString& input, int& pos) const override;
};

}  // namespace quorvane
