#pragma once
// Edge anchoring for the absolutely placed widgets of the form: on every resize of the
// form area each anchored widget is placed again by form::anchoredPlace, from its place
// and its container's size at the start.
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace quorvane::qt {

class Anchors : public QObject {
 public:
  // Watches `root` (the form area) for resizes; every anchored widget lies inside it.
  explicit Anchors(QWidget& root);

  // `start` is the widget's place in a container of size `startContainer`. Anchor a
  // container before the widgets inside it, so one pass in order settles everything.
  void anchor(QWidget& widget, unsigned anchors, QRect start, QSize startContainer);

  // Re-places every anchored widget for its container's present size.
  void apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QWidget* widget;
    unsigned anchors;
    QRect start;
    QSize startContainer;
  };
  QWidget& root_;
  std::vector<Entry> entries_;
};

}  // namespace quorvane::qt
