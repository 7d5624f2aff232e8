/*
 * Keeps widgets at set distances from their parents' edges. anchor() stores a widget's rectangle
 * and its right and bottom gaps; a resize of the root, seen through the event filter, makes
 * apply() place the entries again in the order they were added. Each pass starts from the stored
 * rectangle, so rounding or clamping never builds up.
 */
#include "app/anchors.h"

#include <QEvent>
#include <algorithm>

namespace quorvane {

namespace {
bool has(unsigned edges, Edge e) { return (edges & static_cast<unsigned>(e)) != 0; }

// One axis: anchored at both ends it stretches, at the far end only it moves.
void fit(bool nearEdge, bool farEdge, int parentExtent, int farGap, int& pos, int& extent) {
  // With pos 10, extent 80 and farGap 10, a parent of 150 gives extent 130 when stretching, or pos
  // 60 when moving.
  if (nearEdge && farEdge) extent = std::max(0, parentExtent - farGap - pos);
  else if (farEdge) pos = parentExtent - farGap - extent;
}
}  // namespace

Anchors::Anchors(QWidget& root) : QObject(&root), root_(root) { root_.installEventFilter(this); }

void Anchors::anchor(QWidget& widget, unsigned edges) {
  const QRect g = widget.geometry();
  const QSize parent = widget.parentWidget()->size();
  entries_.push_back({&widget, edges, g, parent.width() - (g.x() + g.width()),
                      parent.height() - (g.y() + g.height())});
}

void Anchors::apply() {
  for (const Entry& e : entries_) {
    const QSize parent = e.widget->parentWidget()->size();
    int x = e.start.x(), y = e.start.y(), w = e.start.width(), h = e.start.height();
    fit(has(e.edges, Edge::Left), has(e.edges, Edge::Right), parent.width(), e.rightGap, x, w);
    fit(has(e.edges, Edge::Top), has(e.edges, Edge::Bottom), parent.height(), e.bottomGap, y, h);
    e.widget->setGeometry(x, y, w, h);
  }
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &root_ && event->type() == QEvent::Resize) apply();
  return QObject::eventFilter(watched, event);
}

}  // namespace quorvane
