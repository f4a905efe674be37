// The pixels of the ellipse inscribed in a bounding box (right and bottom
// exclusive): those whose centres lie within the ellipse through the box's
// outer pixel edges (RASTER.md). Exact integer arithmetic, so the figure is
// symmetric in both axes and reaches columns l and r - 1, rows t and b - 1.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/shapes.h"

namespace gdi {

struct EllipseRow {
  int64_t left, right;  // inclusive; left > right for a row with no pixel
};

class EllipseShape {
 public:
  explicit EllipseShape(const Box& box) : box_(box) {}
  // Rows are asked for in order, each up to three times by Boundary; the
  // last three are kept.
  EllipseRow Row(int64_t y) const;
  // The boundary pixels of row y, those with a 4-neighbour outside: a left
  // and a right run; when they meet, the left run is the whole row and the
  // right one is empty.
  void Boundary(int64_t y, EllipseRow* left_run, EllipseRow* right_run) const;
  const Box& box() const { return box_; }
  double CentreX() const { return (box_.left + box_.right - 1) / 2.0; }
  double CentreY() const { return (box_.top + box_.bottom - 1) / 2.0; }
  // Radii of the path through the outer pixels' centres.
  double PathRadiusX() const { return (box_.right - 1 - box_.left) / 2.0; }
  double PathRadiusY() const { return (box_.bottom - 1 - box_.top) / 2.0; }

 private:
  EllipseRow ComputeRow(int64_t y) const;

  Box box_;
  mutable int64_t cached_y_[3] = {INT64_MIN, INT64_MIN, INT64_MIN};
  mutable EllipseRow cached_[3] = {};
  mutable int64_t last_offset_ = 0;
  mutable int64_t last_row_ = INT64_MIN;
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
