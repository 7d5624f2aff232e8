/*
 * Keeps anchored widgets in place as the root widget changes size. Each resize event seen by the
 * filter runs through the entries in the order they were added.
 */
#include "qt/anchors.h"

#include <QEvent>

#include "form/layout.h"

namespace quorvane::qt {

Anchors::Anchors(QWidget& root) : QObject(&root), root_(root) { root_.installEventFilter(this); }

void Anchors::anchor(QWidget& widget, unsigned anchors, QRect start, QSize startContainer) {
  // The entry keeps a bare pointer, so the widget must still exist whenever apply runs.
  entries_.push_back({&widget, anchors, start, startContainer});
}

void Anchors::apply() {
  for (const Entry& e : entries_) {
    const QSize now = e.widget->parentWidget()->size();
    // Working from the start place, not the present one, keeps rounding from adding up over many
    // resizes.
    const form::Rect r =
        form::anchoredPlace({e.start.x(), e.start.y(), e.start.width(), e.start.height()}, e.anchors,
                            {e.startContainer.width(), e.startContainer.height()}, {now.width(), now.height()});
    // Unchanged places are left alone: setting one again would have Qt resend a resize.
    const QRect place(r.x, r.y, r.width, r.height);
    if (e.widget->geometry() != place) e.widget->setGeometry(place);
  }
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &root_ && event->type() == QEvent::Resize) apply();
  // The event is passed on, so the root still handles its own resize.
  return QObject::eventFilter(watched, event);
}

}  // namespace quorvane::qt
