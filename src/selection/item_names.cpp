#include "selection/item_names.h"

#include <QByteArray>
#include <QString>

namespace quorvane::selection {

namespace {
constexpr int kExactNameRole = Qt::UserRole;

QString label(const std::string& name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Only names that the label cannot carry exactly need their bytes kept aside.
QVariant exactBytes(const std::string& name, const QString& shown) {
  QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
  if (shown.toUtf8() == bytes) return {};
  return bytes;
}

std::string fromItem(const QVariant& exact, const QString& shown) {
  if (exact.isValid()) {
    const QByteArray bytes = exact.toByteArray();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
  }
  return shown.toStdString();
}
}  // namespace

void setName(QTreeWidgetItem& item, const std::string& name) {
  const QString shown = label(name);
  item.setText(0, shown);
  item.setData(0, kExactNameRole, exactBytes(name, shown));
}

void setName(QListWidgetItem& item, const std::string& name) {
  const QString shown = label(name);
  item.setText(shown);
  item.setData(kExactNameRole, exactBytes(name, shown));
}

std::string nameOf(const QTreeWidgetItem& item) {
  return fromItem(item.data(0, kExactNameRole), item.text(0));
}

std::string nameOf(const QListWidgetItem& item) { return fromItem(item.data(kExactNameRole), item.text()); }

}  // namespace quorvane::selection
