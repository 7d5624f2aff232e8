#pragma once
// A day box: an editable drop-down of the day names whose text may also be typed freely.
// Its own class, so screen readers can be told its name: Qt on Linux names an editable
// combo box by its value ("Friday"), and the form's six day boxes would all sound alike.
#include <QComboBox>

namespace quorvane::qt {

class DayBox final : public QComboBox {
  Q_OBJECT

 public:
  explicit DayBox(QWidget* parent);
};

}  // namespace quorvane::qt
