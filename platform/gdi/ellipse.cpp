#include "platform/gdi/ellipse.h"

#include <algorithm>
#include <cmath>

namespace gdi {

// In doubled coordinates X = 2x - (l + r - 1), Y = 2y - (t + b - 1) about the
// box's centre, the path is X^2 B^2 + Y^2 A^2 = A^2 B^2 with A = r - 1 - l and
// B = b - 1 - t; X has the parity of A, Y that of B. The path crosses the
// row at doubled distance Y where |X| = A sqrt(1 - Y^2 / B^2); the nearest
// pixel, halves going towards the centre, is the largest X of the parity
// with X - 1 below that, or the innermost one. The same holds for columns
// with the axes swapped. With 27-bit coordinates every product fits 128 bits.
namespace {

template <class Int>
struct Axes {
  Int a, b;      // A and B
  int64_t p, q;  // their parities
};

// The largest k in [0, cap] with k^2 b^2 <= limit, or -1 when there is
// none. Neighbouring rows differ little, so the search starts from the last
// answer (guess) and turns to the square root in doubles only when that is
// more than a few steps off; either way the integer test decides.
template <class Int>
int64_t LargestRoot(Int limit, Int b, int64_t cap, int64_t* guess) {
  if (limit < 0) return -1;
  if (b == 0) return cap;
  auto fits = [&](int64_t k) { return Int(k) * Int(k) * b * b <= limit; };
  int64_t k = std::clamp<int64_t>(*guess, 0, cap);
  for (int step = 0; step < 8; ++step) {
    if (k < cap && fits(k + 1)) {
      ++k;
    } else if (k >= 0 && !fits(k)) {
      --k;
    } else {
      return *guess = k;
    }
  }
  k = std::clamp<int64_t>(int64_t(std::sqrt(double(limit)) / double(b)), 0, cap);
  while (k < cap && fits(k + 1)) ++k;
  while (k >= 0 && !fits(k)) --k;
  return *guess = k;
}

int64_t DownToParity(int64_t v, int64_t parity) { return v - ((v - parity) & 1); }

// The nearest pixel to where the path crosses the row at dy: |X| there.
template <class Int>
int64_t RowCrossing(const Axes<Int>& e, int64_t dy, int64_t* guess) {
  int64_t k = LargestRoot<Int>(e.a * e.a * (e.b * e.b - Int(dy) * dy) - 1, e.b, int64_t(e.a) - 1, guess);
  if (k < 0) return e.p;
  return std::max(DownToParity(k + 1, e.p), e.p);
}

// The outermost column whose crossing's nearest pixel lies at dy or
// further out, or p - 2 when none does. A column's pixel moves inwards as
// the column moves out, so the columns that end at dy run between this for
// dy and for dy + 2.
template <class Int>
int64_t OutermostColumnReaching(const Axes<Int>& e, int64_t dy, int64_t* guess) {
  if (dy == e.q) return int64_t(e.a);
  if (dy > int64_t(e.b)) return e.p - 2;
  int64_t k = LargestRoot<Int>(e.a * e.a * (e.b * e.b - Int(dy - 1) * (dy - 1)) - 1, e.b, int64_t(e.a), guess);
  if (k < 0) return e.p - 2;
  int64_t x = DownToParity(k, e.p);
  return x < e.p ? e.p - 2 : x;
}

template <class Int>
Axes<Int> AxesOf(const Box& box) {
  Int a = box.right - 1 - box.left, b = box.bottom - 1 - box.top;
  return Axes<Int>{a, b, int64_t(a & 1), int64_t(b & 1)};
}

bool Narrow(const Box& box) { return box.right - 1 - box.left < (1 << 15) && box.bottom - 1 - box.top < (1 << 15); }

// Boxes up to this A + B have their crossings worked out for every row at
// once, in a walk whose cost is about A + B cheap steps whatever part of the
// box is drawn, a few microseconds at most; larger ones, which are more
// often drawn in part, search row by row.
constexpr int64_t kWalkedSpan = 2048;
static_assert((kWalkedSpan / 2) * (kWalkedSpan / 2) < (int64_t(1) << 31), "A^2 B^2 fits 64 bits");

// A walk down an integer root: value v, square the tested quantity of v,
// and gap that of v less that of v - 1, which falls by twice_unit with each
// step down. Step keeps v where the test holds for it and moves down one
// where it holds only for v - 1; where it holds for neither, a fall the walk
// cannot take in one step, it changes nothing and gives false.
struct RootWalk {
  int64_t value, square, gap, twice_unit;
  bool Step(int64_t limit) {
    const bool stays = square < limit;
    if (!stays && !(square - gap < limit)) return false;
    value = stays ? value : value - 1;
    square = stays ? square : square - gap;
    gap = stays ? gap : gap - twice_unit;
    return true;
  }
};

// roots[m] for m in [0, B]: the largest k with k^2 B^2 < A^2 (B^2 - m^2), or
// -1 where there is none. Near the
// middle row the path is steep and k falls at most one a row as m grows;
// near the top and bottom it is flat and m falls at most one a column as k
// grows. The first walk stops at the first row m1 whose root falls by two.
// The path falls more than one column a row from there on, since it bends
// ever flatter, so every row from m1 out has a smaller root than the row
// before, and no column whose reach is m1 or more falls by two rows to the
// next: the second walk, from the top down to m1, always steps.
std::vector<int32_t> WalkedRoots(int64_t a, int64_t b) {
  const int64_t a2 = a * a, b2 = b * b;
  std::vector<int32_t> roots(size_t(b + 1), -1);
  // Rows out from the middle: T = A^2 (B^2 - m^2) falls by A^2 (2m - 1).
  RootWalk k{a - 1, (a - 1) * (a - 1) * b2, (2 * a - 3) * b2, 2 * b2};
  int64_t t = a2 * b2, steep_end = 1;
  roots[0] = int32_t(k.value);
  for (; steep_end < b; ++steep_end) {
    t -= a2 * (2 * steep_end - 1);
    if (!k.Step(t)) break;
    roots[size_t(steep_end)] = int32_t(k.value);
  }
  // Columns out from the middle column: the reach m, the largest with
  // m^2 A^2 < U = B^2 (A^2 - k^2), falls, and a row's root is the last
  // column written at it.
  RootWalk m{b - 1, (b - 1) * (b - 1) * a2, (2 * b - 3) * a2, 2 * a2};
  int64_t u = a2 * b2;
  for (int64_t column = 0; column < a && m.value >= steep_end; ++column) {
    roots[size_t(m.value)] = int32_t(column);
    u -= b2 * (2 * column + 1);
    m.Step(u);
  }
  return roots;
}

// Every half row of the box from the walked roots: the same as RowCrossing
// and OutermostColumnReaching give, indexed by dy / 2.
std::vector<EllipseHalfRow> WalkedHalfRows(int64_t a, int64_t b) {
  const std::vector<int32_t> roots = WalkedRoots(a, b);
  const int64_t p = a & 1, q = b & 1;
  auto reach = [&](int64_t dy) {
    if (dy == q) return a;
    if (dy > b) return p - 2;
    const int64_t x = DownToParity(roots[size_t(dy - 1)], p);
    return x < p ? p - 2 : x;
  };
  std::vector<EllipseHalfRow> halves(size_t(b / 2 + 1));
  for (int64_t dy = q; dy <= b; dy += 2) {
    const int64_t k = roots[size_t(dy)];
    const int64_t crossing = k < 0 ? p : std::max(DownToParity(k + 1, p), p);
    const int64_t inner = reach(dy + 2) + 2, outer = reach(dy);
    halves[size_t(dy / 2)] = inner <= outer ? EllipseHalfRow{std::min(crossing, inner), std::max(crossing, outer)}
                                            : EllipseHalfRow{crossing, crossing};
  }
  return halves;
}

}  // namespace

bool EllipseShape::Walked() const {
  if (!halves_.empty()) return true;
  const int64_t a = box_.right - 1 - box_.left, b = box_.bottom - 1 - box_.top;
  if (a < 1 || b < 1 || a + b > kWalkedSpan) return false;
  halves_ = WalkedHalfRows(a, b);
  return true;
}

// Rows come from the top or the bottom in towards the middle, and where
// one row's columns end the next one's begin, so the last two are kept.
int64_t EllipseShape::Reach(int64_t dy) const {
  for (int slot = 0; slot < 2; ++slot)
    if (reach_dy_[slot] == dy) return reach_[slot];
  int slot = next_reach_slot_;
  next_reach_slot_ ^= 1;
  reach_dy_[slot] = dy;
  reach_[slot] = Narrow(box_) ? OutermostColumnReaching(AxesOf<int64_t>(box_), dy, &reach_guess_)
                              : OutermostColumnReaching(AxesOf<__int128>(box_), dy, &reach_guess_);
  return reach_[slot];
}

EllipseHalfRow EllipseShape::HalfRow(int64_t dy) const {
  if (Walked() && dy >= 0 && size_t(dy / 2) < halves_.size()) return halves_[size_t(dy / 2)];
  int64_t crossing = Narrow(box_) ? RowCrossing(AxesOf<int64_t>(box_), dy, &crossing_guess_)
                                  : RowCrossing(AxesOf<__int128>(box_), dy, &crossing_guess_);
  EllipseHalfRow half{crossing, crossing};
  // The row further out first: it is the one the last row asked for.
  int64_t inner = Reach(dy + 2) + 2, outer = Reach(dy);
  if (inner <= outer) half = EllipseHalfRow{std::min(crossing, inner), std::max(crossing, outer)};
  return half;
}

EllipseHalfRow EllipseShape::HalfRowPlain(int64_t dy) const {
  const __int128 a = box_.right - 1 - box_.left, b = box_.bottom - 1 - box_.top;
  const int64_t p = int64_t(a & 1), q = int64_t(b & 1);
  EllipseHalfRow half{INT64_MAX, INT64_MIN};
  auto take = [&](int64_t x) { half = EllipseHalfRow{std::min(half.inner, x), std::max(half.outer, x)}; };
  // Columns from the middle out: each one's pixel, the nearest to its
  // crossing with halves going inwards, lies no further out than the last.
  int64_t y = int64_t(b);
  int64_t row_crossing = p;
  for (int64_t x = p; x <= int64_t(a); x += 2) {
    while (y > q && !(__int128(y - 1) * (y - 1) * a * a < b * b * (a * a - __int128(x) * x))) y -= 2;
    if (y == dy) take(x);
    if (x == p || __int128(x - 1) * (x - 1) * b * b < a * a * (b * b - __int128(dy) * dy)) row_crossing = x;
  }
  take(row_crossing);
  return half;
}

inline EllipseHalfRow EllipseShape::CachedHalfRow(int64_t y) const {
  int64_t dy = 2 * y - (box_.top + box_.bottom - 1);
  if (dy < 0) dy = -dy;
  if (!halves_.empty() || Walked()) return halves_[size_t(dy / 2)];
  for (int slot = 0; slot < 2; ++slot)
    if (cached_dy_[slot] == dy) return cached_[slot];
  // The mirror rows share a half row, and a row is asked for up to three
  // times in a row; two slots keep both.
  int slot = next_slot_;
  next_slot_ ^= 1;
  cached_dy_[slot] = dy;
  cached_[slot] = HalfRow(dy);
  return cached_[slot];
}

EllipseRow EllipseShape::Row(int64_t y) const {
  if (y < box_.top || y >= box_.bottom) return EllipseRow{1, 0};
  const int64_t sum_x = box_.left + box_.right - 1;
  const EllipseHalfRow half = CachedHalfRow(y);
  return EllipseRow{(sum_x - half.outer) / 2, (sum_x + half.outer) / 2};
}

void EllipseShape::Boundary(int64_t y, EllipseRow* left_run, EllipseRow* right_run) const {
  *right_run = EllipseRow{1, 0};
  if (y < box_.top || y >= box_.bottom) {
    *left_run = EllipseRow{1, 0};
    return;
  }
  const int64_t sum_x = box_.left + box_.right - 1;
  const EllipseHalfRow half = CachedHalfRow(y);
  if (half.inner <= 1) {
    *left_run = EllipseRow{(sum_x - half.outer) / 2, (sum_x + half.outer) / 2};
    return;
  }
  *left_run = EllipseRow{(sum_x - half.outer) / 2, (sum_x - half.inner) / 2};
  *right_run = EllipseRow{(sum_x + half.inner) / 2, (sum_x + half.outer) / 2};
}

// In the doubled coordinates the ellipse through the outer edges is
// X^2 H^2 + Y^2 W^2 <= W^2 H^2 with W = r - l and H = b - t.
EllipseRow EllipseInterior::Row(int64_t y) const {
  if (y < box_.top || y >= box_.bottom) return EllipseRow{1, 0};
  const int64_t sum_x = box_.left + box_.right - 1;
  const int64_t w = box_.right - box_.left, h = box_.bottom - box_.top, p = (w - 1) & 1;
  int64_t dy = 2 * y - (box_.top + box_.bottom - 1);
  if (dy < 0) dy = -dy;
  int64_t x = w - 1;
  if (dy > 1) {
    const bool narrow = w < (1 << 15) && h < (1 << 15);
    x = narrow ? LargestRoot<int64_t>(w * w * (h * h - dy * dy), h, w - 1, &guess_)
               : LargestRoot<__int128>(__int128(w) * w * (__int128(h) * h - __int128(dy) * dy), h, w - 1, &guess_);
    x = std::max(DownToParity(x, p), p);
  }
  return EllipseRow{(sum_x - x) / 2, (sum_x + x) / 2};
}

double ParametricAngle(const Box& box, double x, double y) {
  double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  return std::atan2(-(y - cy) * rx, (x - cx) * ry);
}

double SweepOffset(const Box& box, double start, double x, double y) {
  double offset = std::remainder(ParametricAngle(box, x, y) - start, 2 * M_PI);
  return offset < 0 ? offset + 2 * M_PI : offset;
}

namespace {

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
