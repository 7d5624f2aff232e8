#include "qt/day_box.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "form/controls.h"
#include "qt/single_line.h"
#include "qt/utf8_text.h"

namespace quorvane::qt {

namespace {

// Read as its accessible name, with the day as its value.
class DayBoxAccessible final : public QAccessibleWidget {
 public:
  explicit DayBoxAccessible(DayBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    const auto* box = static_cast<const DayBox*>(widget());
    if (t == QAccessible::Name) return box->accessibleName();
    if (t == QAccessible::Value) return box->currentText();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* dayBoxFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(DayBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<DayBox*>(object);
  return box ? new DayBoxAccessible(box) : nullptr;
}

}  // namespace

DayBox::DayBox(QWidget* parent) : QComboBox(parent) {
  static const bool installed = (QAccessible::installFactory(dayBoxFactory), true);
  (void)installed;
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);  // typed text is the value, not a new item
  setCompleter(nullptr);                 // and is kept as typed, not completed to a day
  for (std::string_view day : form::dayNames()) addItem(qs(day));
  setValidator(new SingleLineValidator(this));
  setCurrentIndex(-1);
  setEditText(QString());
}

}  // namespace quorvane::qt
