#include "app/number_box.h"

#include <algorithm>

namespace quorvane {

namespace {
bool allDigits(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
}  // namespace

NumberBox::NumberBox(int maximum, QWidget* parent) : QSpinBox(parent) {
  setRange(0, maximum);
  setSingleStep(1);
  setValue(0);
}

int NumberBox::readValue() {
  interpretText();
  return value();
}

QValidator::State NumberBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  // Digits beyond the maximum are an entry still to be brought into range, not a typo.
  if (state == QValidator::Invalid && allDigits(input.trimmed())) return QValidator::Intermediate;
  return state;
}

void NumberBox::fixup(QString& input) const {
  const QString digits = input.trimmed();
  if (!allDigits(digits)) return;  // not a number: the value stays as it was
  bool ok = false;
  const qlonglong typed = digits.toLongLong(&ok);  // fails only by overflow: beyond any maximum
  const qlonglong clamped = ok ? std::clamp<qlonglong>(typed, minimum(), maximum()) : maximum();
  input = QString::number(clamped);
}

}  // namespace quorvane
