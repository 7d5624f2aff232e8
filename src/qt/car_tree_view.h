#pragma once
// The car tree's view: a QTreeView that opens many branches at once without laying its
// rows out again for each one.
#include <QTreeView>
#include <span>

namespace quorvane::qt {

class CarTreeView final : public QTreeView {
 public:
  using QTreeView::QTreeView;

  // Opens each branch, telling `expanded` for each as expand() does. Opened one by one,
  // every branch would lay out the rows below it at once; here the rows are laid out
  // once, when next shown.
  void expandBranches(std::span<const QModelIndex> branches) {
    scheduleDelayedItemsLayout();
    for (const QModelIndex& branch : branches) expand(branch);
  }
};

}  // namespace quorvane::qt
