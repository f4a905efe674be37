#include "platform/gdi/ellipse.h"

#include <algorithm>
#include <cmath>

namespace gdi {

// In doubled coordinates X = 2x - (l + r - 1), Y = 2y - (t + b - 1) the
// ellipse is X^2 / A^2 + Y^2 / B^2 <= 1 with A = r - l, B = b - t, X having
// the parity of A - 1. With 27-bit coordinates every product fits 128 bits.
// Thin figures would miss their box's sides, so the middle rows always span
// the whole width and no row of the box is empty.
EllipseRow EllipseShape::Row(int64_t y) const {
  size_t slot = size_t(y % 3 + 3) % 3;
  if (cached_y_[slot] != y) {
    cached_[slot] = ComputeRow(y);
    cached_y_[slot] = y;
  }
  return cached_[slot];
}

namespace {

// The largest X >= 0 with X^2 b^2 <= limit, searched from a guess; Int is
// wide enough for the products.
template <class Int>
int64_t LargestOffset(int64_t guess, Int b, Int limit) {
  int64_t x = guess;
  while (Int(x + 1) * (x + 1) * b * b <= limit) ++x;
  while (x > 0 && Int(x) * x * b * b > limit) --x;
  return x;
}

// The same search allowed a few steps only; false when they do not reach it.
bool NearbyOffset(int64_t* x, int64_t b, int64_t limit) {
  int64_t v = *x;
  for (int step = 0; step < 8; ++step) {
    if ((v + 1) * (v + 1) * b * b <= limit) {
      ++v;
    } else if (v > 0 && v * v * b * b > limit) {
      --v;
    } else {
      *x = v;
      return true;
    }
  }
  return false;
}

}  // namespace

EllipseRow EllipseShape::ComputeRow(int64_t y) const {
  if (y < box_.top || y >= box_.bottom) return EllipseRow{1, 0};
  int64_t sum_x = box_.left + box_.right - 1;
  int64_t width = box_.right - box_.left, height = box_.bottom - box_.top;
  int64_t dy = 2 * y - (box_.top + box_.bottom - 1);
  int64_t yy = dy < 0 ? -dy : dy;
  int64_t parity = (width - 1) & 1;
  int64_t x = width - 1;
  if (yy > 1) {
    // Rows come in order and neighbours differ little, so the last row's
    // offset is tried first; otherwise the square root in doubles is within
    // a step of the answer. The integer test decides either way.
    int64_t rest = height * height - yy * yy;
    auto root = [&] { return int64_t(double(width) * std::sqrt(double(rest)) / double(height)); };
    if (width < (1 << 15) && height < (1 << 15)) {
      int64_t limit = width * width * rest;
      x = last_offset_;
      bool near = (last_row_ == y - 1 || last_row_ == y + 1) && NearbyOffset(&x, height, limit);
      if (!near) x = LargestOffset<int64_t>(root(), height, limit);
    } else {
      __int128 a = width;
      x = LargestOffset<__int128>(root(), __int128(height), a * a * rest);
    }
    last_offset_ = x;
    last_row_ = y;
    if (((x - parity) & 1) != 0) --x;
    x = std::clamp<int64_t>(x, parity, width - 1);
  }
  return EllipseRow{(sum_x - x) / 2, (sum_x + x) / 2};
}

void EllipseShape::Boundary(int64_t y, EllipseRow* left_run, EllipseRow* right_run) const {
  EllipseRow row = Row(y), up = Row(y - 1), down = Row(y + 1);
  if (up.left > up.right || down.left > down.right) {
    *left_run = row;
    *right_run = EllipseRow{1, 0};
    return;
  }
  int64_t left_end = std::max(row.left, std::max(up.left, down.left) - 1);
  int64_t right_start = std::min(row.right, std::min(up.right, down.right) + 1);
  if (left_end + 1 >= right_start) {
    *left_run = row;
    *right_run = EllipseRow{1, 0};
    return;
  }
  *left_run = EllipseRow{row.left, left_end};
  *right_run = EllipseRow{right_start, row.right};
}

double ParametricAngle(const Box& box, double x, double y) {
  double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  return std::atan2(-(y - cy) * rx, (x - cx) * ry);
}

namespace {

// How far, in radians, the angle of a point may lie from start counter-
// clockwise; sweep + 1e-9 at most is within.
double SweepOffset(const Box& box, double start, double x, double y) {
  double offset = std::remainder(ParametricAngle(box, x, y) - start, 2 * M_PI);
  return offset < 0 ? offset + 2 * M_PI : offset;
}

template <typename Visit>
void ForEachBoundaryPixel(const EllipseShape& shape, const Box& visible, Visit visit) {
  int64_t first = std::max(visible.top, shape.box().top), last = std::min(visible.bottom, shape.box().bottom);
  for (int64_t y = first; y < last; ++y) {
    EllipseRow runs[2];
    shape.Boundary(y, &runs[0], &runs[1]);
    for (const EllipseRow& run : runs)
      for (int64_t x = std::max(run.left, visible.left); x <= std::min(run.right, visible.right - 1); ++x)
        visit(x, y);
  }
}

}  // namespace

SweepTest::SweepTest(const Box& box, double start, double sweep)
    : box_(box),
      start_(start),
      sweep_(sweep),
      cx_((box.left + box.right - 1) / 2.0),
      cy_((box.top + box.bottom - 1) / 2.0),
      rx_((box.right - box.left) / 2.0),
      ry_((box.bottom - box.top) / 2.0),
      su_(std::cos(start)),
      sv_(std::sin(start)),
      eu_(std::cos(start + sweep)),
      ev_(std::sin(start + sweep)) {}

bool SweepTest::WithinPlain(double x, double y) const { return SweepOffset(box_, start_, x, y) <= sweep_ + 1e-9; }

bool SweepTest::Within(double x, double y) const {
  if (sweep_ >= 2 * M_PI) return true;
  // The plane of ParametricAngle, where the radials are unit vectors. A
  // cross product beyond the margin is an angle further from the radial
  // than the rule's rounding and its 1e-9 could turn around.
  double u = (x - cx_) * ry_, v = -(y - cy_) * rx_;
  double margin = 1e-7 * (std::abs(u) + std::abs(v));
  double after_start = su_ * v - sv_ * u, before_end = u * ev_ - v * eu_;
  if (sweep_ <= M_PI) {
    if (after_start > margin && before_end > margin) return true;
    if (after_start < -margin || before_end < -margin) return false;
  } else {
    if (after_start > margin || before_end > margin) return true;
    if (after_start < -margin && before_end < -margin) return false;
  }
  return WithinPlain(x, y);
}

std::vector<IntPoint> BoundaryByAngle(const EllipseShape& shape, const Box& visible, double start, double sweep) {
  std::vector<std::pair<double, IntPoint>> found;
  ForEachBoundaryPixel(shape, visible, [&](int64_t x, int64_t y) {
    double offset = SweepOffset(shape.box(), start, double(x), double(y));
    if (offset <= sweep + 1e-9) found.emplace_back(offset, IntPoint{x, y});
  });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<IntPoint> pixels;
  for (const auto& entry : found) pixels.push_back(entry.second);
  return pixels;
}

std::vector<IntPoint> BoundaryInSweep(const EllipseShape& shape, const Box& visible, double start, double sweep) {
  SweepTest test(shape.box(), start, sweep);
  std::vector<IntPoint> pixels;
  ForEachBoundaryPixel(shape, visible, [&](int64_t x, int64_t y) {
    if (test.Within(double(x), double(y))) pixels.push_back(IntPoint{x, y});
  });
  return pixels;
}

std::vector<PathPoint> EllipsePath(double cx, double cy, double rx, double ry, double start, double sweep) {
  // About one point per pixel of arc, bounded for huge figures.
  double length = std::abs(sweep) * std::max(rx, ry);
  int count = int(std::clamp(length, 8.0, 4096.0));
  std::vector<PathPoint> points;
  for (int k = 0; k <= count; ++k) {
    double a = start + sweep * k / count;
    points.push_back(PathPoint{cx + rx * std::cos(a), cy - ry * std::sin(a), true});
  }
  // A partial arc's ends are corners where radii or a chord meet it.
  if (std::abs(sweep) < 2 * M_PI) points.front().smooth = points.back().smooth = false;
  return points;
}

}  // namespace gdi
