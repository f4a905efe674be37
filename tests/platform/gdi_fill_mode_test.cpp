// The polygon fill mode: ALTERNATE fills between odd and even crossings,
// WINDING wherever the outline winds round.
#include <gtest/gtest.h>

#include <cmath>

#include "gdi_canvas.h"

namespace {

TEST(GdiFillMode, WindingFillsThePentagramsCentreAndAlternateLeavesIt) {
  POINT star[5];
  for (int k = 0; k < 5; ++k) {
    // Taking the fifths of the circle in the order 0, 2, 4, 1, 3 makes the edges cross, so the
    // outline winds twice round the centre (10, 10) but once round each arm. Alternate counts two
    // crossings there and leaves it bare.
    double angle = 2 * M_PI * ((k * 2) % 5) / 5;
    star[k] = POINT{LONG(std::lround(10 + 9 * std::sin(angle))), LONG(std::lround(10 - 9 * std::cos(angle)))};
  }
  for (int mode : {ALTERNATE, WINDING}) {
    GdiCanvas canvas(21, 21);
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    EXPECT_EQ(SetPolyFillMode(canvas.dc(), mode), ALTERNATE);
    EXPECT_EQ(GetPolyFillMode(canvas.dc()), mode);
    ASSERT_TRUE(Polygon(canvas.dc(), star, 5));
    const uint32_t paint = GdiCanvas::Word(kPaint), paper = GdiCanvas::Word(kPaper);
    EXPECT_EQ(canvas.At(10, 10), mode == WINDING ? paint : paper) << mode;
    EXPECT_EQ(canvas.At(10, 4), paint) << "an arm, " << mode;
  }
  GdiCanvas canvas(1, 1);
  // A refused mode returns 0, which can't be taken for a previous mode since ALTERNATE is 1, and
  // the default stays in force.
  EXPECT_EQ(SetPolyFillMode(canvas.dc(), 3), 0);
  EXPECT_EQ(GetPolyFillMode(canvas.dc()), ALTERNATE);
  EXPECT_EQ(SetPolyFillMode(nullptr, WINDING), 0);
}

}  // namespace
