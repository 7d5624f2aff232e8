#pragma once
// A whole-number box from its minimum to its maximum. Unlike a plain QSpinBox it lets the
// user type a number beyond the range, either side, and brings it to the nearer limit
// (form::numberEntry) when the entry is taken (Enter, leaving the box, or readValue()).
#include <QSpinBox>

namespace quorvane::qt {

class NumberBox : public QSpinBox {
  Q_OBJECT
 public:
  NumberBox(int minimum, int maximum, QWidget* parent);

  // Takes a pending typed entry first, so a value read never ignores what is shown.
  int readValue();

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};

}  // namespace quorvane::qt
