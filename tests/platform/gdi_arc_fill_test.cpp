// The runs of a Pie's or Chord's interior found from the edges' crossings
// are the runs the per-pixel rule gives.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "platform/gdi/arc_fill.h"

namespace {

using gdi::ArcFigure;
using gdi::ArcKind;
using gdi::Box;
using gdi::FillTest;
using Runs = std::vector<std::pair<int64_t, int64_t>>;

TEST(GdiArcFill, CrossingsGiveThePlainRuns) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Quarters as the panels draw them, half turns and near-full turns, where
  // the interior is one run, two runs or all but a sliver.
  const double sweeps[] = {M_PI / 2, M_PI, 2 * M_PI, 1e-6, M_PI - 1e-9, M_PI + 1e-9, 2 * M_PI - 1e-9};
  for (int round = 0; round < 3000; ++round) {
    int64_t left = int64_t(random() % 200) - 100, top = int64_t(random() % 200) - 100;
    Box box{left, top, left + 1 + int64_t(random() % 120), top + 1 + int64_t(random() % 120)};
    double start = round % 5 == 0 ? (random() % 4) * M_PI / 2 : (unit(random) * 2 - 1) * M_PI;
    double sweep = round % 3 == 0 ? sweeps[random() % std::size(sweeps)] : unit(random) * 2 * M_PI + 1e-12;
    ArcKind kind = round % 2 ? ArcKind::Pie : ArcKind::Chord;
    FillTest test(ArcFigure{box, start, sweep, round % 97 == 0}, kind);
    for (int64_t y = box.top - 1; y <= box.bottom; ++y) {
      int64_t from = box.left - int64_t(random() % 3), to = box.right - 1 + int64_t(random() % 3);
      Runs plain, fast;
      gdi::InsideRunsPlain(test, y, from, to, [&](int64_t a, int64_t b) { plain.emplace_back(a, b); });
      gdi::InsideRuns(test, y, from, to, [&](int64_t a, int64_t b) { fast.emplace_back(a, b); });
      ASSERT_EQ(fast, plain) << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom
                             << " start " << start << " sweep " << sweep << " row " << y;
    }
  }
}

}  // namespace
