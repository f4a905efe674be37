// The one-pixel ellipse outline: the pixels nearest the path through the box's
// outer pixel centres where it crosses each row and column, halves going
// towards the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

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

// The figure the rule gives for a box drawn at (1, 1) on a canvas with a
// pixel of paper around it: '#' on the outline, 'o' inside it; with the null
// pen, 'o' on both.
Picture RulesFigure(int width, int height, bool outlined) {
  const gdi::EllipseShape shape(gdi::Box{1, 1, 1 + width, 1 + height});
  Picture picture(size_t(height + 2), std::string(size_t(width + 2), '.'));
  for (int y = 1; y <= height; ++y) {
    const gdi::EllipseHalfRow half = shape.HalfRowPlain(std::abs(2 * y - (1 + height)));
    for (int x = 1; x <= width; ++x) {
      const int64_t column = std::abs(2 * x - (1 + width));
      if (column <= half.outer) picture[size_t(y)][size_t(x)] = outlined && column >= half.inner ? '#' : 'o';
    }
  }
  return picture;
}

// Every box up to 64 x 64 drawn through Ellipse, outline and brush, and with
// the null pen, against the rule that tries every column of every row.
TEST(GdiEllipseOutline, EverySmallBoxDrawsTheRulesFigure) {
  for (int width = 1; width <= 64; ++width)
    for (int height = 1; height <= 64; ++height)
      for (bool outlined : {true, false}) {
        GdiCanvas canvas(width + 2, height + 2);
        Selected pen(canvas.dc(), outlined ? CreatePen(PS_SOLID, 1, kInk) : CreatePen(PS_NULL, 1, kInk));
        Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
        Ellipse(canvas.dc(), 1, 1, 1 + width, 1 + height);
        ASSERT_EQ(canvas.Read(), RulesFigure(width, height, outlined)) << width << "x" << height << " outlined " << outlined;
      }
}

void ExpectRulesHalfRow(const gdi::EllipseShape& shape, int64_t dy) {
  const gdi::Box& box = shape.box();
  const gdi::EllipseHalfRow fast = shape.HalfRow(dy), plain = shape.HalfRowPlain(dy);
  ASSERT_EQ(fast.inner, plain.inner) << box.right - box.left << "x" << box.bottom - box.top << " dy " << dy;
  ASSERT_EQ(fast.outer, plain.outer) << box.right - box.left << "x" << box.bottom - box.top << " dy " << dy;
}

// Some rows of a box, as a drawing asks for them: from the top in towards
// the middle, a run of neighbours at a time, since the searches start from
// the last row's answers.
void ExpectRulesHalfRowsSampled(int64_t width, int64_t height, std::mt19937& random) {
  const gdi::EllipseShape shape(gdi::Box{-7, 3, -7 + width, 3 + height});
  std::vector<int64_t> starts{height - 1, 0, 1};
  for (int run = 0; run < 6; ++run) starts.push_back(int64_t(random() % uint64_t(height)));
  std::sort(starts.rbegin(), starts.rend());
  for (int64_t start : starts) {
    int64_t dy = std::min(start - ((start - (height - 1)) & 1), height - 1);
    for (int step = 0; step < 3 && dy >= 0; ++step, dy -= 2) ExpectRulesHalfRow(shape, dy);
  }
}

// The half rows worked out for the whole box at once, and those found by
// root searches for boxes too large for that, are the rule's, on boxes of
// every shape up to 64 x 64, thin and flat ones too, generated boxes of odd
// and even sides up to where the searches take over and past it, and boxes
// past the size where the arithmetic turns to 128 bits.
TEST(GdiEllipseOutline, TheFastHalfRowsAreTheRules) {
  for (int64_t width = 1; width <= 64; ++width)
    for (int64_t height = 1; height <= 64; ++height) {
      const gdi::EllipseShape shape(gdi::Box{-7, 3, -7 + width, 3 + height});
      for (int64_t dy = height - 1; dy >= 0; dy -= 2) ExpectRulesHalfRow(shape, dy);
    }
  std::mt19937 random(5);
  for (int round = 0; round < 120; ++round) {
    const int64_t limit = round < 60 ? 1100 : round < 80 ? 4200 : 70000;
    ExpectRulesHalfRowsSampled(1 + int64_t(random() % limit), 1 + int64_t(random() % limit), random);
  }
  for (int64_t side : {1, 2, 3, 4, 1023, 1024, 1025})
    for (int64_t other : {int64_t(1020), int64_t(1025), int64_t(2047), int64_t(2050)}) {
      ExpectRulesHalfRowsSampled(side, other, random);
      ExpectRulesHalfRowsSampled(other, side, random);
    }
}

}  // namespace
