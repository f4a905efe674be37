// The sweep test's cross products answer as the rule by angles does.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/gdi/ellipse.h"

namespace {

using gdi::Box;
using gdi::SweepTest;

TEST(GdiSweepTest, CrossProductsAgreeWithTheAngles) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double sweeps[] = {M_PI, M_PI / 2, 2 * M_PI, 1e-6, M_PI - 1e-9, M_PI + 1e-9, 2 * M_PI - 1e-9};
  for (int round = 0; round < 2000; ++round) {
    int64_t left = int64_t(random() % 200) - 100, top = int64_t(random() % 200) - 100;
    Box box{left, top, left + 1 + int64_t(random() % 120), top + 1 + int64_t(random() % 120)};
    double start = (unit(random) * 2 - 1) * M_PI;
    double sweep = round % 3 == 0 ? sweeps[random() % std::size(sweeps)] : unit(random) * 2 * M_PI + 1e-12;
    SweepTest test(box, start, sweep);
    double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    for (int64_t y = box.top - 2; y < box.bottom + 2; ++y)
      for (int64_t x = box.left - 2; x < box.right + 2; ++x)
        ASSERT_EQ(test.Within(double(x), double(y)), test.WithinPlain(double(x), double(y)))
            << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom << " start " << start
            << " sweep " << sweep << " at " << x << "," << y;
    // Points on the radials themselves, where only the angles can tell.
    double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    for (double a : {start, start + sweep})
      for (double r = 0.25; r < 3; r += 0.25) {
        double x = cx + r * rx * std::cos(a), y = cy - r * ry * std::sin(a);
        ASSERT_EQ(test.Within(x, y), test.WithinPlain(x, y)) << "radial " << a << " r " << r;
      }
  }
}

}  // namespace
