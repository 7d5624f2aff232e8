#pragma once
// Edge anchoring for absolutely placed widgets: a widget keeps its distance to each edge
// of its parent that it is anchored to. Anchored to both left and right it stretches;
// to the right only it moves. Same for top and bottom.
#include <QObject>
#include <QWidget>
#include <vector>

namespace quorvane {

enum class Edge : unsigned { Top = 1, Bottom = 2, Left = 4, Right = 8 };
constexpr unsigned operator|(Edge a, Edge b) { return static_cast<unsigned>(a) | static_cast<unsigned>(b); }
constexpr unsigned operator|(unsigned a, Edge b) { return a | static_cast<unsigned>(b); }

class Anchors : public QObject {
 public:
  // Watches `root` for resizes; every anchored widget must lie inside it.
  explicit Anchors(QWidget& root);

  // Records the widget's present distances to its parent's edges. Anchor a container
  // before the widgets inside it, so one pass in order settles everything.
  void anchor(QWidget& widget, unsigned edges);

  // Re-places every anchored widget for its parent's present size.
  void apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QWidget* widget;
    unsigned edges;
    QRect start;
    int rightGap;
    int bottomGap;
  };
  QWidget& root_;
  std::vector<Entry> entries_;
};

}  // namespace quorvane
