#pragma once
// A whole-number box from 0 to its maximum. Unlike a plain QSpinBox it lets the user
// type a number beyond the range and brings it to the nearer limit when the entry is
// taken (Enter, leaving the box, or reading the value with readValue()).
#include <QSpinBox>

namespace quorvane {

class NumberBox : public QSpinBox {
  Q_OBJECT
 public:
  NumberBox(int maximum, QWidget* parent);

  // Takes a pending typed entry first, so a value read never ignores what is shown.
  int readValue();

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};

}  // namespace quorvane
