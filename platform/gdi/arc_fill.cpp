#include "platform/gdi/arc_fill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gdi {

FillTest::FillTest(const ArcFigure& f, ArcKind k)
    : figure_(f),
      kind_(k),
      cx_((f.box.left + f.box.right - 1) / 2.0),
      cy_((f.box.top + f.box.bottom - 1) / 2.0),
      rx_((f.box.right - f.box.left) / 2.0),
      ry_((f.box.bottom - f.box.top) / 2.0),
      su_(std::cos(f.start)),
      sv_(std::sin(f.start)),
      eu_(std::cos(f.start + f.sweep)),
      ev_(std::sin(f.start + f.sweep)) {}

double FillTest::FirstEdgeNear(int64_t y) const {
  double v = V(y);
  if (kind_ == ArcKind::Chord) {
    double len = rx_ * ry_;
    return XOf(su_ * len + (eu_ - su_) * (v - sv_ * len) / (ev_ - sv_));
  }
  return XOf(su_ * v / sv_);
}

double FillTest::SecondEdgeNear(int64_t y) const {
  if (kind_ == ArcKind::Chord) return 0;
  return XOf(V(y) * eu_ / ev_);
}

bool FillTest::Inside(int64_t x, int64_t y) const {
  if (figure_.full) return true;
  bool first = FirstEdge(x, y), second = SecondEdge(x, y);
  if (kind_ == ArcKind::Chord) return first;
  if (figure_.sweep <= M_PI) return first && second;
  return first || second;
}

void InsideRunsPlain(const FillTest& test, int64_t y, int64_t left, int64_t right, const RunSink& emit) {
  int64_t run = -1;
  bool open = false;
  for (int64_t x = left; x <= right + 1; ++x) {
    bool in = x <= right && test.Inside(x, y);
    if (in && !open) run = x, open = true;
    if (!in && open) {
      emit(run, x);
      open = false;
    }
  }
}

namespace {

// The first x in (left, right] where a test monotone along the row gives
// another answer than at left, or right + 1 when it never does. Any guess
// gives that x: the walks stop on either side of it only there.
template <class Test>
int64_t Crossing(Test test, double guess, int64_t left, int64_t right) {
  const bool at_left = test(left);
  if (test(right) == at_left) return right + 1;  // monotone: no change between
  int64_t x = right + 1;
  if (guess >= double(left + 1) && guess <= double(right + 1)) x = int64_t(std::ceil(guess));
  if (guess < double(left + 1)) x = left + 1;
  while (x > left + 1 && test(x - 1) != at_left) --x;
  while (x <= right && test(x) == at_left) ++x;
  return x;
}

}  // namespace

void InsideRuns(const FillTest& test, int64_t y, int64_t left, int64_t right, const RunSink& emit) {
  if (left > right) return;
  const int64_t first = Crossing([&](int64_t x) { return test.FirstEdge(x, y); }, test.FirstEdgeNear(y), left, right);
  const int64_t second =
      Crossing([&](int64_t x) { return test.SecondEdge(x, y); }, test.SecondEdgeNear(y), left, right);
  // Both crossings lie in (left, right + 1].
  const std::array<int64_t, 4> cuts{left, std::min(first, second), std::max(first, second), right + 1};
  // Inside is the same all along each piece between cuts.
  int64_t run = 0;
  bool open = false;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    if (cuts[k] == cuts[k + 1]) continue;
    bool in = test.Inside(cuts[k], y);
    if (in && !open) run = cuts[k], open = true;
    if (!in && open) {
      emit(run, cuts[k]);
      open = false;
    }
  }
  if (open) emit(run, right + 1);
}

}  // namespace gdi
