// The ellipse of a bounding box (right and bottom exclusive): the path
// through the centres of the box's outer pixels, and the pixels a one-pixel
// pen lights along it (RASTER.md): wherever the path crosses a row or a
// column through pixel centres, the pixel nearest the crossing. Exact
// integer arithmetic, so the figure is symmetric in both axes and reaches
// columns l and r - 1, rows t and b - 1.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/shapes.h"

namespace gdi {

struct EllipseRow {
  int64_t left, right;  // inclusive; left > right for a row with no pixel
};

// One half of a row of the outline in doubled coordinates about the centre:
// the outline's pixels of the row lie at |X| = inner, inner + 2, .. outer.
struct EllipseHalfRow {
  int64_t inner, outer;
};

class EllipseShape {
 public:
  explicit EllipseShape(const Box& box) : box_(box) {}
  // The figure's pixels of row y: from the outline's leftmost to its
  // rightmost pixel.
  EllipseRow Row(int64_t y) const;
  // The outline's pixels of row y: a left and a right run; when they meet,
  // the left run is the whole row and the right one is empty.
  void Boundary(int64_t y, EllipseRow* left_run, EllipseRow* right_run) const;
  const Box& box() const { return box_; }
  double CentreX() const { return (box_.left + box_.right - 1) / 2.0; }
  double CentreY() const { return (box_.top + box_.bottom - 1) / 2.0; }
  // Radii of the path through the outer pixels' centres.
  double PathRadiusX() const { return (box_.right - 1 - box_.left) / 2.0; }
  double PathRadiusY() const { return (box_.bottom - 1 - box_.top) / 2.0; }

  // The half row at doubled distance dy (>= 0, of the parity of the box's
  // height - 1) from the centre row. HalfRowPlain is the rule itself, every
  // column's crossing tried in turn; HalfRow gives the same, for boxes of up
  // to about a thousand pixels a side from one walk over the whole box that
  // its first call makes, for larger ones by searches that start from the
  // last row's answers or a square root, checked exactly.
  EllipseHalfRow HalfRow(int64_t dy) const;
  EllipseHalfRow HalfRowPlain(int64_t dy) const;

 private:
  EllipseHalfRow CachedHalfRow(int64_t y) const;
  // Whether the box is small enough for every half row to be worked out at
  // once, which the first call does.
  bool Walked() const;
  // The outermost column whose pixel lies dy or further from the centre.
  int64_t Reach(int64_t dy) const;

  Box box_;
  mutable int64_t cached_dy_[2] = {-1, -1};
  mutable EllipseHalfRow cached_[2] = {};
  mutable int next_slot_ = 0;
  mutable int64_t reach_dy_[2] = {-1, -1};
  mutable int64_t reach_[2] = {};
  mutable int next_reach_slot_ = 0;
  mutable int64_t crossing_guess_ = 0, reach_guess_ = 0;  // the searches' last answers
  mutable std::vector<EllipseHalfRow> halves_;            // walked, by dy / 2
};

// The pixels whose centres lie within the ellipse through the box's outer
// pixel edges, the fill rule's figure; the brush of a Pie and a Chord. The
// middle row (two for an even height) spans the whole width and no row of
// the box is empty, so thin figures still reach all four sides.
class EllipseInterior {
 public:
  explicit EllipseInterior(const Box& box) : box_(box) {}
  EllipseRow Row(int64_t y) const;

 private:
  Box box_;
  mutable int64_t guess_ = 0;  // the last row's answer
};

// The boundary pixels within the visible columns and rows whose angle lies
// within sweep radians counter-clockwise of start, in that order. Angles are
// those of the ellipse's parametric form (RASTER.md).
std::vector<IntPoint> BoundaryByAngle(const EllipseShape& shape, const Box& visible, double start, double sweep);

// The boundary pixels that BoundaryByAngle gives, in row order: for pens
// whose output does not depend on the order of their pixels (solid ones).
std::vector<IntPoint> BoundaryInSweep(const EllipseShape& shape, const Box& visible, double start, double sweep);

// The parametric angle of a point seen from the box centre.
double ParametricAngle(const Box& box, double x, double y);

// How far, in radians, the angle of a point lies counter-clockwise from
// start, in [0, 2 pi); within a sweep when at most sweep + 1e-9.
double SweepOffset(const Box& box, double start, double x, double y);

// Whether a point's parametric angle lies within sweep radians counter-
// clockwise of start (sweep in (0, 2 pi]). WithinPlain is the rule by
// angles; Within gives the same answer from cross products with the two
// radials where they are clear, and asks the rule only where they are not.
class SweepTest {
 public:
  SweepTest(const Box& box, double start, double sweep);
  bool WithinPlain(double x, double y) const;
  bool Within(double x, double y) const;

 private:
  Box box_;
  double start_, sweep_;
  double cx_, cy_, rx_, ry_;
  double su_, sv_, eu_, ev_;
};

// Points along the ellipse of radii (rx, ry) about (cx, cy), counter-
// clockwise on the screen from parametric angle start over sweep radians.
std::vector<PathPoint> EllipsePath(double cx, double cy, double rx, double ry, double start, double sweep);

}  // namespace gdi
