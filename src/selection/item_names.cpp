#include "selection/item_names.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

namespace quorvane::selection {

namespace {
constexpr int kExactNameRole = Qt::UserRole;

QString label(const std::string& name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Only names that the label cannot carry exactly need their bytes kept aside. ASCII, as
// nearly every name is, always comes back exactly, so it is not converted back to see.
QVariant exactBytes(const std::string& name, const QString& shown) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return {};
  QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
  if (shown.toUtf8() == bytes) return {};
  return bytes;
}

// An item keeps no data for the role while there is nothing to keep: a tree of tens of
// thousands of names would otherwise carry as many empty entries.
template <class Item, class... Column>
void keepExact(Item& item, const QVariant& exact, Column... column) {
  if (exact.isValid() || item.data(column..., kExactNameRole).isValid()) item.setData(column..., kExactNameRole, exact);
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
  keepExact(item, exactBytes(name, shown), 0);
}

void setName(QListWidgetItem& item, const std::string& name) {
  const QString shown = label(name);
  item.setText(shown);
  keepExact(item, exactBytes(name, shown));
}

std::string nameOf(const QTreeWidgetItem& item) {
  return fromItem(item.data(0, kExactNameRole), item.text(0));
}

std::string nameOf(const QListWidgetItem& item) { return fromItem(item.data(kExactNameRole), item.text()); }

}  // namespace quorvane::selection
