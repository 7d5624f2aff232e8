#include "qt/number_box.h"

#include "form/text_entry.h"

namespace quorvane::qt {

namespace {
// A sign alone, or a sign and digits: an entry still being typed or to be brought into range.
bool signedDigits(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
  for (; i < t.size(); ++i)
    if (t.at(i) < u'0' || t.at(i) > u'9') return false;
  return !t.isEmpty();
}
}  // namespace

NumberBox::NumberBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(1);
  setValue(minimum);
}

int NumberBox::readValue() {
  interpretText();
  return value();
}

QValidator::State NumberBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  // A number beyond either limit is an entry still to be brought into range, not a typo.
  if (state == QValidator::Invalid && signedDigits(input)) return QValidator::Intermediate;
  return state;
}

void NumberBox::fixup(QString& input) const {
  const std::optional<int> value = form::numberEntry(input.toStdString(), minimum(), maximum());
  if (value) input = QString::number(*value);  // not a number: the value stays as it was
}

}  // namespace quorvane::qt
