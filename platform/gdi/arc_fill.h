// The interior of a Pie or Chord: which pixels of a row of the bounding
// box's ellipse lie on the figure's side of its radii or its chord. The
// plain rule tests every pixel; the fast form finds the same runs from where
// each of the figure's straight edges crosses the row.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gdi/shapes.h"

namespace gdi {

enum class ArcKind { Arc, Pie, Chord };

struct ArcFigure {
  Box box;
  double start;  // parametric angles
  double sweep;  // in (0, 2 pi]
  bool full;
};

// Which side of the chord or radii a pixel lies on, in the parametric
// plane: u, v scaled alike for both axes. Along a row u grows exactly with
// x, and every edge test is a rounded linear function of u, so each one
// changes its answer at most once along a row.
class FillTest {
 public:
  FillTest(const ArcFigure& figure, ArcKind kind);
  bool Inside(int64_t x, int64_t y) const;

  // The first edge test: the start radial, or the chord.
  bool FirstEdge(int64_t x, int64_t y) const {
    double u = U(x), v = V(y);
    if (kind_ == ArcKind::Chord) {
      double len = rx_ * ry_;  // the ellipse is the circle of this radius here
      return (eu_ - su_) * (v - sv_ * len) - (ev_ - sv_) * (u - su_ * len) <= 0;
    }
    return su_ * v - sv_ * u >= 0;
  }
  // The second edge test: the end radial (always true for a chord).
  bool SecondEdge(int64_t x, int64_t y) const {
    if (kind_ == ArcKind::Chord) return true;
    return U(x) * ev_ - V(y) * eu_ >= 0;
  }
  // Where along row y each edge's line crosses it, about: only a place to
  // start looking from (infinite or NaN when the edge runs along the row).
  double FirstEdgeNear(int64_t y) const;
  double SecondEdgeNear(int64_t y) const;

 private:
  double U(int64_t x) const { return (double(x) - cx_) * ry_; }
  double XOf(double u) const { return cx_ + u / ry_; }
  double V(int64_t y) const { return -(double(y) - cy_) * rx_; }

  ArcFigure figure_;
  ArcKind kind_;
  double cx_, cy_, rx_, ry_;
  double su_, sv_, eu_, ev_;
};

// Calls emit(x0, x1) for each maximal run [x0, x1) of pixels in
// [left, right] for which test.Inside(x, y) holds, from left to right.
using RunSink = std::function<void(int64_t, int64_t)>;
void InsideRunsPlain(const FillTest& test, int64_t y, int64_t left, int64_t right, const RunSink& emit);
// The same runs, testing a few pixels near where each edge crosses the row:
// Inside can only change where one of the two edge tests does.
void InsideRuns(const FillTest& test, int64_t y, int64_t left, int64_t right, const RunSink& emit);

}  // namespace gdi
