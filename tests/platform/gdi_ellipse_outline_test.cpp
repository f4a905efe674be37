// The one-pixel ellipse outline: the pixels nearest the path through the box's
// outer pixel centres where it crosses each row and column, halves going
// towards the centre.
#include <gtest/gtest.h>

#include <random>

#include "gdi_canvas.h"
#include "platform/gdi/ellipse.h"

namespace {

struct OutlineCase {
  int width, height;
  Picture picture;  // the box drawn at (1, 1), with a pixel of paper around
};

// Small boxes, where a corner pixel that the path passes more than half a
// pixel away from would make the figure boxy. In 6 x 6 the path crosses
// column 2 exactly halfway between rows 1 and 2, and takes the inner one.
const OutlineCase kOutlines[] = {
    {1, 1, {"...", ".#.", "..."}},
    {2, 2, {"....", ".##.", ".##.", "...."}},
    {3, 3, {".....", "..#..", ".#o#.", "..#..", "....."}},
    {4, 4, {"......", "..##..", ".#oo#.", ".#oo#.", "..##..", "......"}},
    {6, 6,
     {"........", "...##...", "..#oo#..", ".#oooo#.", ".#oooo#.", "..#oo#..", "...##...", "........"}},
    {12, 8,
     {"..............", "....######....", "..##oooooo##..", "..#oooooooo#..", ".#oooooooooo#.", ".#oooooooooo#.",
      "..#oooooooo#..", "..##oooooo##..", "....######....", ".............."}},
    {3, 9, {".....", "..#..", ".#o#.", ".#o#.", ".#o#.", ".#o#.", ".#o#.", ".#o#.", ".#o#.", "..#..", "....."}},
};

TEST(GdiEllipseOutline, SmallBoxesGiveTheNearestPixels) {
  for (const OutlineCase& c : kOutlines) {
    GdiCanvas canvas(c.width + 2, c.height + 2);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    Ellipse(canvas.dc(), 1, 1, 1 + c.width, 1 + c.height);
    EXPECT_EQ(canvas.Read(), c.picture) << c.width << "x" << c.height;
  }
}

// The null pen fills the same figure the outline encloses, edge included.
TEST(GdiEllipseOutline, TheNullPenFillsTheOutlinedFigure) {
  for (const OutlineCase& c : kOutlines) {
    GdiCanvas canvas(c.width + 2, c.height + 2);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    Ellipse(canvas.dc(), 1, 1, 1 + c.width, 1 + c.height);
    Picture expected = c.picture;
    for (std::string& row : expected)
      for (char& pixel : row)
        if (pixel == '#') pixel = 'o';
    EXPECT_EQ(canvas.Read(), expected) << c.width << "x" << c.height;
  }
}

// The half rows found from square roots are those of the rule that tries
// every column, on generated boxes of every shape, thin and flat ones too,
// and boxes past the size where the arithmetic turns to 128 bits.
TEST(GdiEllipseOutline, TheRootSearchGivesTheRulesHalfRows) {
  std::mt19937 random(5);
  auto check = [](int64_t width, int64_t height, int64_t dy) {
    gdi::EllipseShape shape(gdi::Box{-7, 3, -7 + width, 3 + height});
    gdi::EllipseHalfRow fast = shape.HalfRow(dy), plain = shape.HalfRowPlain(dy);
    ASSERT_EQ(fast.inner, plain.inner) << width << "x" << height << " dy " << dy;
    ASSERT_EQ(fast.outer, plain.outer) << width << "x" << height << " dy " << dy;
  };
  for (int64_t width = 1; width <= 48; ++width)
    for (int64_t height = 1; height <= 48; ++height)
      for (int64_t dy = (height - 1) & 1; dy <= height - 1; dy += 2) check(width, height, dy);
  for (int round = 0; round < 40; ++round) {
    int64_t width = 1 + int64_t(random() % 70000), height = 1 + int64_t(random() % 70000);
    for (int row = 0; row < 4; ++row) {
      int64_t dy = int64_t(random() % uint64_t(height));
      check(width, height, dy - ((dy - (height - 1)) & 1));
    }
    check(width, height, height - 1);
  }
}

}  // namespace
