// LineTo and Polyline: the diamond rule with the last pixel left out,
// dashes, and geometric pens with their caps and joins.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "gdi_canvas.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Any word other than paper counts as lit, whatever its colour. The set is ordered by position, so
// two canvases compare equal whatever order their pixels were drawn in.
PixelSet Lit(const GdiCanvas& canvas) {
  PixelSet lit;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.At(x, y) != GdiCanvas::Word(kPaper)) lit.emplace(x, y);
  return lit;
}

// Moving first makes each line independent of where the last one left the current position.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

struct LineCase {
  POINT from, to;
  Picture picture;
};

// Each case gives a canvas as tall as its picture. From (0, 0) to (4, 2) the exact y at x = 1 is
// 0.5 and at x = 3 is 1.5; both ties go up, to rows 0 and 1, and the pixel at (4, 2) is not drawn.
TEST(GdiLines, CosmeticLinesFollowTheDiamondRuleAndLeaveOutTheLastPixel) {
  const LineCase cases[] = {
      {{0, 0}, {3, 0}, {"###..", ".....", "....."}},
      {{0, 0}, {4, 2}, {"##...", "..##.", "....."}},  // ties go to the top
      {{4, 2}, {0, 0}, {".#...", "..##.", "....#"}},  // the other end left out
      {{0, 0}, {2, 4}, {"#....", "#....", ".#...", ".#...", "....."}},  // ties go to the left
      {{1, 1}, {1, 1}, {".....", ".....", "....."}},
      {{0, 2}, {3, -1}, {"..#..", ".#...", "#...."}},
  };
  for (const LineCase& c : cases) {
    GdiCanvas canvas(5, int(c.picture.size()));
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 0, kInk));
    POINT old;
    MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
    // The position moves to the full end point even though its pixel is left out, so a following
    // LineTo would start on that pixel and close the gap.
    EXPECT_TRUE(GetCurrentPositionEx(canvas.dc(), &old));
    EXPECT_EQ(old.x, c.to.x);
    EXPECT_EQ(canvas.Read(), c.picture) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
}

// Drawn either way, a line covers the same pixels apart from the end left out.
TEST(GdiLines, ThePixelSetDoesNotDependOnTheDirection) {
  std::mt19937 random(5);
  // Coordinates reach past the 21 by 21 canvas on every side, so lines cut off by its edges are
  // compared too.
  std::uniform_int_distribution<int> coordinate(-5, 25);
  for (int round = 0; round < 300; ++round) {
    int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
    GdiCanvas forward(21, 21), backward(21, 21);
    for (GdiCanvas* canvas : {&forward, &backward}) SelectObject(canvas->dc(), GetStockObject(BLACK_PEN));
    Line(forward.dc(), x0, y0, x1, y1);
    // Each line leaves out its own last pixel, so that pixel is added by hand before the sets are
    // compared. An end off the canvas adds nothing to either set.
    SetPixelV(forward.dc(), x1, y1, 0);
    Line(backward.dc(), x1, y1, x0, y0);
    SetPixelV(backward.dc(), x0, y0, 0);
    ASSERT_EQ(Lit(forward), Lit(backward)) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
}

TEST(GdiLines, PolylineDrawsEachJointOnceAndLeavesOutTheFinalPoint) {
  GdiCanvas canvas(5, 5);
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF)));
  SetROP2(canvas.dc(), R2_XORPEN);
  canvas.Fill(GdiCanvas::Word(kInk));
  // A segment leaves out its end and the next one starts there, so (3, 0) comes from the second
  // segment and (3, 3) from the third. Nothing follows (1, 3), so it stays untouched.
  const POINT points[] = {{0, 0}, {3, 0}, {3, 3}, {1, 3}};
  EXPECT_TRUE(Polyline(canvas.dc(), points, 4));
  // XOR with white turns ink into paint's complement; touched twice would undo.
  uint32_t once = GdiCanvas::Word(kInk) ^ 0x00FFFFFFu;
  Picture expected{"####.", "...#.", "...#.", "..##.", "....."};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(canvas.At(x, y) == once, expected[y][x] == '#') << x << "," << y;
  // One point makes no segment; a count below two or a null array is refused.
  EXPECT_FALSE(Polyline(canvas.dc(), points, 1));
  EXPECT_FALSE(Polyline(canvas.dc(), nullptr, 3));
  EXPECT_FALSE(Polyline(canvas.dc(), points, -2));
}

TEST(GdiLines, FarCoordinatesAreClippedAndOutOfRangeOnesRefused) {
  GdiCanvas canvas(6, 3);
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
  // Both ends lie far outside the six columns, yet the whole of row 1 must be lit.
  Line(canvas.dc(), -30000, 1, 30000, 1);
  Line(canvas.dc(), 30000, -30000, -30000, 30000);
  Picture expected{".....#", "######", "...#.."};
  EXPECT_EQ(canvas.Read()[1], expected[1]);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  // 1 << 28 fits an int, so the refusal comes from a limit on coordinates and not from overflow in
  // the argument. In Polyline one such point fails the call.
  EXPECT_FALSE(LineTo(canvas.dc(), 1 << 28, 0));
  const POINT far[] = {{0, 0}, {-(1 << 28), 0}};
  EXPECT_FALSE(Polyline(canvas.dc(), far, 2));
}

TEST(GdiLines, NullPensDrawNothingButMoveThePosition) {
  GdiCanvas canvas(4, 4);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  Line(canvas.dc(), 0, 0, 3, 3);
  EXPECT_EQ(canvas.Count(GdiCanvas::Word(kPaper)), 16);
  POINT at;
  GetCurrentPositionEx(canvas.dc(), &at);
  EXPECT_EQ(at.x, 3);
}

// The dash pattern is 18 pixels on and 6 off, so a 30-pixel line shows one dash, one gap and the
// first 6 pixels of the next dash. The gap takes the background colour only in the first case; the
// ExtCreatePen pen leaves it bare even in OPAQUE mode.
TEST(GdiLines, CosmeticDashesFillTheirGapsOnlyForOpaqueCreatePenPens) {
  struct Case {
    int mode;
    bool extended;
    std::string row;
  };
  const std::string on(18, '#'), gap(6, 'o'), clear(6, '.');
  const Case cases[] = {
      {OPAQUE, false, on + gap + "######"},
      {TRANSPARENT, false, on + clear + "######"},
      {OPAQUE, true, on + clear + "######"},
  };
  for (const Case& c : cases) {
    GdiCanvas canvas(30, 1);
    LOGBRUSH brush{BS_SOLID, kInk, 0};
    HPEN handle = c.extended ? ExtCreatePen(PS_COSMETIC | PS_DASH, 1, &brush, 0, nullptr)
                             : CreatePen(PS_DASH, 1, kInk);
    ASSERT_NE(handle, nullptr);
    Selected pen(canvas.dc(), handle);
    SetBkMode(canvas.dc(), c.mode);
    SetBkColor(canvas.dc(), kPaint);
    Line(canvas.dc(), 0, 0, 30, 0);
    EXPECT_EQ(canvas.Read()[0], c.row) << c.mode << " " << c.extended;
  }
}

TEST(GdiLines, AWidthOneDashedGeometricPenRunsThreeOnOneOff) {
  GdiCanvas canvas(13, 1);
  LOGBRUSH brush{BS_SOLID, kInk, 0};
  Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 1, &brush, 0, nullptr));
  // Pixels 0 to 11 hold three full periods of four, the last ending in a gap; column 12 is the end
  // point and stays bare.
  Line(canvas.dc(), 0, 0, 12, 0);
  EXPECT_EQ(canvas.Read()[0], "###.###.###..");
}

// Rows 4..8 of a width-5 line from (5, 6) to (11, 6): lit columns per row.
TEST(GdiLines, WidePensEndInTheirCaps) {
  struct Case {
    DWORD cap;
    int first[5], last[5];
  };
  // The body spans x 5 up to 11, so flat ends light 5 to 10. Square caps add half the width, 2.5,
  // at each end: 2.5 to 13.5 holds pixels 3 to 13. A round cap has radius 2.5, so two rows from
  // the axis it reaches only sqrt(6.25 - 4) = 1.5, giving 4 to 12.
  const Case cases[] = {
      {PS_ENDCAP_FLAT, {5, 5, 5, 5, 5}, {10, 10, 10, 10, 10}},
      {PS_ENDCAP_SQUARE, {3, 3, 3, 3, 3}, {13, 13, 13, 13, 13}},
      {PS_ENDCAP_ROUND, {4, 3, 3, 3, 4}, {12, 13, 13, 13, 12}},
  };
  for (const Case& c : cases) {
    GdiCanvas canvas(16, 12);
    LOGBRUSH brush{BS_SOLID, kInk, 0};
    Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | c.cap, 5, &brush, 0, nullptr));
    Line(canvas.dc(), 5, 6, 11, 6);
    Picture picture = canvas.Read();
    for (int row = 0; row < 12; ++row) {
      // The width covers 3.5 to 8.5 vertically, so rows outside 4 to 8 must stay bare under every
      // cap.
      if (row < 4 || row > 8) {
        EXPECT_EQ(picture[row], std::string(16, '.')) << "cap " << c.cap << " row " << row;
        continue;
      }
      std::string expected(16, '.');
      for (int x = c.first[row - 4]; x <= c.last[row - 4]; ++x) expected[x] = '#';
      EXPECT_EQ(picture[row], expected) << "cap " << c.cap << " row " << row;
    }
  }
}

TEST(GdiLines, WidePenWidthsFollowTheTopLeftRule) {
  struct Case {
    int width;
    int top, bottom;  // rows lit, inclusive
  };
  // The band runs half the width to each side of y = 5, and a row exactly on the top edge is in
  // while one on the bottom edge is out. Width 2 covers 4 to 6 and lights rows 4 and 5; width 3
  // covers 3.5 to 6.5 and lights 4 to 6.
  for (const Case& c : {Case{1, 5, 5}, Case{2, 4, 5}, Case{3, 4, 6}, Case{4, 3, 6}}) {
    GdiCanvas canvas(12, 10);
    LOGBRUSH brush{BS_SOLID, kInk, 0};
    Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, c.width, &brush, 0, nullptr));
    Line(canvas.dc(), 0, 5, 10, 5);
    Picture picture = canvas.Read();
    for (int row = 0; row < 10; ++row) {
      bool lit = row >= c.top && row <= c.bottom;
      EXPECT_EQ(picture[row], lit ? std::string(10, '#') + ".." : std::string(12, '.'))
          << "width " << c.width << " row " << row;
    }
  }
}

// The outer corner of (2, 8) -> (8, 8) -> (8, 2) at width 5: the pixels
// x 8..10, y 8..10.
TEST(GdiLines, WidePensJoinTheirSegments) {
  struct Case {
    DWORD join;
    Picture corner;
  };
  // Measured from the joint at (8, 8), the miter fills the square out to 2.5 both ways. The bevel
  // cuts it along dx + dy = 2.5, so (1, 1) is in and (2, 1) out. The round join keeps distances up
  // to 2.5, so (2, 1) at sqrt(5) is in and (2, 2) at sqrt(8) is out.
  const Case cases[] = {
      {PS_JOIN_MITER, {"###", "###", "###"}},
      {PS_JOIN_BEVEL, {"###", "##.", "#.."}},
      {PS_JOIN_ROUND, {"###", "###", "##."}},
  };
  for (const Case& c : cases) {
    GdiCanvas canvas(13, 13);
    LOGBRUSH brush{BS_SOLID, kInk, 0};
    Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | c.join, 5, &brush, 0, nullptr));
    SetROP2(canvas.dc(), R2_XORPEN);  // pieces overlap; each pixel must still change once
    // Starting from zero, one XOR leaves exactly the ink word and a second would bring back zero,
    // so a pixel painted by two overlapping pieces would show as a hole.
    canvas.Fill(0);
    const POINT points[] = {{2, 8}, {8, 8}, {8, 2}};
    Polyline(canvas.dc(), points, 3);
    Picture corner;
    for (int y = 8; y <= 10; ++y) {
      std::string row;
      for (int x = 8; x <= 10; ++x) row += canvas.At(x, y) == GdiCanvas::Word(kInk) ? '#' : '.';
      corner.push_back(row);
    }
    EXPECT_EQ(corner, c.corner) << "join " << c.join;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_TRUE(canvas.At(x, y) == 0 || canvas.At(x, y) == GdiCanvas::Word(kInk)) << x << "," << y;
    // The flat cap ends the stroke at its first point, so column 2 is lit and column 1 is not.
    EXPECT_EQ(canvas.At(2, 8), GdiCanvas::Word(kInk));
    EXPECT_EQ(canvas.At(1, 8), 0u);
  }
}

TEST(GdiLines, CreatePenWiderThanOneStrokesWithRoundEnds) {
  GdiCanvas canvas(9, 5);
  // The round ends have radius 1.5, so the line from x = 2 to 6 covers columns 1 to 7 in its
  // middle row. One row off the axis they still reach 1.118, which lights the same columns.
  Selected pen(canvas.dc(), CreatePen(PS_DASH, 3, kInk));  // dashes need width 1: solid
  Line(canvas.dc(), 2, 2, 6, 2);
  Picture expected{".........", ".#######.", ".#######.", ".#######.", "........."};
  EXPECT_EQ(canvas.Read(), expected);
}

}  // namespace

namespace {

// The line walk keeps a remainder instead of dividing; the plain rule
// divides for every pixel. Generated lines, near and far, must agree.
TEST(GdiLines, TheLineWalkMatchesThePerPixelRule) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> near(-12, 40);
  std::uniform_int_distribution<int> far(-100000, 100000);
  for (int round = 0; round < 400; ++round) {
    // Every fourth line has x ends up to 100000 away while y stays near, so the walk must start
    // deep inside a line and still have the right remainder.
    bool distant = round % 4 == 0;
    int x0 = distant ? far(random) : near(random), y0 = near(random);
    int x1 = distant ? far(random) : near(random), y1 = near(random);
    if (round % 8 == 1) std::swap(x0, y0), std::swap(x1, y1);
    GdiCanvas canvas(29, 29);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    Line(canvas.dc(), x0, y0, x1, y1);
    PixelSet expected;
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0, adx = std::abs(dx), ady = std::abs(dy);
    // Integer division cuts towards zero, which is already the ceiling for a negative quotient, so
    // one is added only for a positive remainder: 3 / 4 gives 1 and -3 / 4 gives 0. The divisor
    // must be positive.
    auto ceil_div = [](int64_t n, int64_t d) { return n / d + (n % d > 0 ? 1 : 0); };
    // Stopping short of the longer extent leaves out the last pixel. A line of no length never
    // enters the loop, so the divisors below are never zero.
    for (int64_t t = 0; t < std::max(adx, ady); ++t) {
      int64_t x, y;
      if (adx >= ady) {
        x = x0 + (dx > 0 ? t : -t);
        // This is t * dy / adx rounded to the nearest row with ties going up. For (0, 0) to (4,
        // 2), t = 1 gives (4 - 4) / 8 = 0 and t = 3 gives (12 - 4) / 8 = 1.
        y = y0 + ceil_div(2 * t * dy - adx, 2 * adx);
      } else {
        y = y0 + (dy > 0 ? t : -t);
        x = x0 + ceil_div(2 * t * dx - ady, 2 * ady);
      }
      if (x >= 0 && y >= 0 && x < 29 && y < 29) expected.emplace(int(x), int(y));
    }
    ASSERT_EQ(Lit(canvas), expected) << x0 << "," << y0 << " to " << x1 << "," << y1;
  }
}

}  // namespace
