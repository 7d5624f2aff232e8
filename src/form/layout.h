#pragma once
// Places, sizes and edge anchoring in plain numbers, shared by both windows. The form is
// drawn in pixels for a default font whose average character cell is 6 x 13; a window
// whose font measures differently scales every place by the same factors.
namespace quorvane::form {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// A control's place in its container: the top-left corner and the size. A width and
// height of 0 mean "fits its text" (labels).
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// The edges of its container that a control keeps its distance to when the container
// is resized. Anchored to both left and right it stretches, to the right only it moves;
// the same for top and bottom.
enum Anchor : unsigned {
  anchorTop = 1,
  anchorBottom = 2,
  anchorLeft = 4,
  anchorRight = 8,
  anchorTopLeft = anchorTop | anchorLeft,  // the usual: keeps place and size
};

struct Scale {
  double x = 1.0;
  double y = 1.0;

  // The factors for a font whose average character cell measures `cellWidth` x
  // `cellHeight` pixels; 1:1 for a cell that cannot be measured (0 or less).
  static Scale forCell(double cellWidth, double cellHeight);

  // Edges are scaled, not sizes, so controls that touch at 1:1 still touch when scaled.
  Rect rect(Rect r) const;
  Size size(Size s) const;
};

// Where a control anchored to `anchors` goes when its container, `startContainer` in
// size when `start` was its place, measures `container` now.
Rect anchoredPlace(Rect start, unsigned anchors, Size startContainer, Size container);

}  // namespace quorvane::form
