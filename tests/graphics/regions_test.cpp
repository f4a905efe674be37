// GoogleTest first: the X headers define None, which its templates use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xutil.h"

namespace {

// A rectangle in plain ints that serves as the tests' own model of a region. The right and bottom
// edges are outside: {0, 0, 10, 10} holds 9 but not 10.
struct Box {
  int x, y, width, height;
  bool Holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Builds the library's region from the same boxes the model uses. The caller owns the result and
// must destroy it.
Region RegionOf(const std::vector<Box>& boxes) {
  Region region = XCreateRegion();
  for (const Box& b : boxes) {
    XRectangle r{short(b.x), short(b.y), static_cast<unsigned short>(b.width), static_cast<unsigned short>(b.height)};
    // The region is both operand and destination, so the call has to cope with being given the
    // same one twice. The casts above limit boxes to what a short can hold.
    XUnionRectWithRegion(&r, region, region);
  }
  return region;
}

// The expected answer for a pixel, worked out without the library. Overlapping boxes count once.
bool InBoxes(const std::vector<Box>& boxes, int x, int y) {
  for (const Box& b : boxes)
    if (b.Holds(x, y)) return true;
  return false;
}

// The region's pixels in [0, width) x [0, height), '#' inside.
std::string Picture(Region region, int width, int height) {
  std::string picture;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture += XPointInRegion(region, x, y) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

TEST(Regions, SetOperationsMatchThePointRule) {
  // The first box of b bridges the gap between the two boxes of a and overlaps both; the second
  // touches neither.
  const std::vector<Box> a = {{0, 0, 10, 10}, {20, 0, 10, 10}}, b = {{5, 5, 20, 2}, {8, 12, 3, 3}};
  struct Operation {
    const char* name;
    int (*call)(Region, Region, Region);
    bool (*rule)(bool, bool);
  } operations[] = {
      {"union", XUnionRegion, [](bool p, bool q) { return p || q; }},
      {"intersect", XIntersectRegion, [](bool p, bool q) { return p && q; }},
      {"subtract", XSubtractRegion, [](bool p, bool q) { return p && !q; }},
      {"xor", XXorRegion, [](bool p, bool q) { return p != q; }},
  };
  for (const Operation& op : operations) {
    Region ra = RegionOf(a), rb = RegionOf(b), result = XCreateRegion();
    ASSERT_EQ(op.call(ra, rb, result), 1) << op.name;
    // The scan goes at least two pixels past the boxes on each side, so stray pixels outside them
    // are caught too.
    for (int y = -2; y < 17; ++y)
      for (int x = -2; x < 33; ++x)
        ASSERT_EQ(bool(XPointInRegion(result, x, y)), op.rule(InBoxes(a, x, y), InBoxes(b, x, y)))
            << op.name << " at " << x << "," << y;
    XDestroyRegion(ra);
    XDestroyRegion(rb);
    XDestroyRegion(result);
  }
}

TEST(Regions, QueriesAnswerForTheWholeRegion) {
  Region region = RegionOf({{0, 0, 10, 10}, {20, 0, 10, 10}});
  struct Case {
    int x, y;
    unsigned width, height;
    // {5, 0, 20, 5} is only partly in because it crosses the gap from 10 to 19. {10, 0, 10, 10}
    // fills that gap exactly and is out, as sharing an edge is not overlapping. A zero width is
    // out even inside a box.
    int want;
  } cases[] = {{2, 2, 5, 5, RectangleIn},   {0, 0, 10, 10, RectangleIn},  {8, 2, 5, 5, RectanglePart},
               {5, 0, 20, 5, RectanglePart}, {10, 0, 10, 10, RectangleOut}, {0, 10, 30, 3, RectangleOut},
               {2, 2, 0, 5, RectangleOut}};
  for (const Case& c : cases)
    EXPECT_EQ(XRectInRegion(region, c.x, c.y, c.width, c.height), c.want) << c.x << "," << c.y;

  XRectangle box{};
  // The clip box spans the gap too: 0 to 30, though only 20 columns are in the region.
  EXPECT_EQ(XClipBox(region, &box), 1);
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.width, 30);
  EXPECT_EQ(box.height, 10);

  // The same pixels, given in another order and with the left box in two halves. Equality must
  // depend on the pixels and not on how the region was put together.
  Region same = RegionOf({{20, 0, 10, 10}, {0, 0, 5, 10}, {5, 0, 5, 10}});
  EXPECT_TRUE(XEqualRegion(region, same));
  EXPECT_EQ(XOffsetRegion(same, 3, 4), 1);
  EXPECT_FALSE(XEqualRegion(region, same));
  // After the move by (3, 4) the right box covers x 23 to 32 and y 4 to 13, so this is its last
  // pixel.
  EXPECT_TRUE(XPointInRegion(same, 32, 13));
  EXPECT_FALSE(XPointInRegion(same, 2, 2));

  Region empty = XCreateRegion();
  EXPECT_TRUE(XEmptyRegion(empty));
  EXPECT_FALSE(XEmptyRegion(region));
  EXPECT_EQ(XClipBox(empty, &box), 1);
  EXPECT_EQ(box.width, 0);
  EXPECT_EQ(XRectInRegion(empty, 0, 0, 5, 5), RectangleOut);
  // A null operand makes the operation fail with 0, while XEmptyRegion counts a null region as
  // empty.
  EXPECT_EQ(XUnionRegion(region, nullptr, empty), 0);
  EXPECT_TRUE(XEmptyRegion(nullptr));
  EXPECT_EQ(XDestroyRegion(nullptr), 0);
  for (Region r : {region, same, empty}) XDestroyRegion(r);
}

TEST(Regions, PolygonsHoldThePixelsWhoseCentresAreInside) {
  XPoint triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  // The centre of pixel (x, y) is half a pixel in, so it lies inside the slanted edge only when x
  // + y is below 3. The centre of (3, 0) falls exactly on the edge and is left out.
  Region region = XPolygonRegion(triangle, 3, EvenOddRule);
  EXPECT_EQ(Picture(region, 5, 5),
            "###..\n"
            "##...\n"
            "#....\n"
            ".....\n"
            ".....\n");
  XDestroyRegion(region);

  // A five-pointed star drawn in one stroke: its middle is inside by the
  // winding rule and outside by the even-odd rule.
  XPoint star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  Region evenOdd = XPolygonRegion(star, 5, EvenOddRule), winding = XPolygonRegion(star, 5, WindingRule);
  EXPECT_FALSE(XPointInRegion(evenOdd, 10, 10));
  EXPECT_TRUE(XPointInRegion(winding, 10, 10));
  // (10, 3) is in the top point, which both rules fill, and (10, 17) lies in the notch between the
  // two lower points.
  EXPECT_TRUE(XPointInRegion(evenOdd, 10, 3));
  EXPECT_TRUE(XPointInRegion(winding, 10, 3));
  EXPECT_FALSE(XPointInRegion(winding, 10, 17));
  XDestroyRegion(evenOdd);
  XDestroyRegion(winding);

  // Two points enclose no pixel. The null list after it claims five points, which must not be
  // read.
  XPoint line[] = {{0, 0}, {5, 5}};
  Region none = XPolygonRegion(line, 2, EvenOddRule);
  EXPECT_TRUE(XEmptyRegion(none));
  XDestroyRegion(none);
  Region null = XPolygonRegion(nullptr, 5, EvenOddRule);
  EXPECT_TRUE(XEmptyRegion(null));
  XDestroyRegion(null);
}

// The plain rule: a pixel stays when every pixel within the amount along the
// axis is in the region (shrinking), joins when one is (growing).
bool Morphed(const std::vector<Box>& boxes, int x, int y, int dx, int dy) {
  // Looks at the 2d + 1 pixels centred on one pixel along an axis.
  auto along = [&](int px, int py, int amount, bool horizontal) {
    const int d = amount < 0 ? -amount : amount;
    bool all = true, any = false;
    for (int j = -d; j <= d; ++j) {
      const bool in = horizontal ? InBoxes(boxes, px + j, py) : InBoxes(boxes, px, py + j);
      all = all && in;
      any = any || in;
    }
    // Zero counts as shrinking, and its window is the pixel itself, so nothing changes. Shrinking
    // a box over x 4 to 15 by 2 keeps 6 to 13; growing it by 1 gives 3 to 16.
    return amount >= 0 ? all : any;
  };
  // Horizontal first, then vertical, as XShrinkRegion does.
  const int d = dy < 0 ? -dy : dy;
  bool all = true, any = false;
  for (int j = -d; j <= d; ++j) {
    // The vertical pass reads the result of the horizontal one, not the boxes. With mixed signs,
    // such as (2, -3), the order can change the outcome.
    const bool in = along(x, y + j, dx, true);
    all = all && in;
    any = any || in;
  }
  return dy >= 0 ? all : any;
}

TEST(Regions, ShrinkingTakesPixelsOffEachSide) {
  const std::vector<Box> boxes = {{4, 4, 12, 9}, {17, 6, 5, 3}, {8, 14, 2, 6}};
  // The mix includes a case that closes the one-pixel gap at x = 16, one that leaves the widest
  // box just two columns, and (7, 7), which leaves nothing because its window is 15 wide and the
  // box only 12.
  const int amounts[][2] = {{1, 0}, {0, 1}, {2, 3}, {-1, 0}, {0, -2}, {-3, -1}, {2, -3}, {-2, 1}, {5, 0}, {7, 7}};
  for (const auto& amount : amounts) {
    // Built anew for each amount, because XShrinkRegion changes the region it is given.
    Region region = RegionOf(boxes);
    ASSERT_EQ(XShrinkRegion(region, amount[0], amount[1]), 1);
    for (int y = -3; y < 26; ++y)
      for (int x = -3; x < 28; ++x)
        ASSERT_EQ(bool(XPointInRegion(region, x, y)), Morphed(boxes, x, y, amount[0], amount[1]))
            << "shrink " << amount[0] << "," << amount[1] << " at " << x << "," << y;
    XDestroyRegion(region);
  }
  Region region = RegionOf(boxes);
  // Far beyond what a short coordinate holds: the result has to be empty, not wrapped round to
  // some other place.
  EXPECT_EQ(XShrinkRegion(region, 100000000, 0), 1);
  EXPECT_TRUE(XEmptyRegion(region));
  XDestroyRegion(region);
  EXPECT_EQ(XShrinkRegion(nullptr, 1, 1), 0);
}

TEST(Regions, SetRegionClipsTheGc) {
  Display* display = XOpenDisplay(nullptr);
  Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 6, 3, 24);
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XSetForeground(display, gc, 0);
  // Blackens the whole pixmap before any clip is set, so red can only come from the second fill.
  XFillRectangle(display, pixmap, gc, 0, 0, 6, 3);
  Region region = RegionOf({{0, 0, 2, 2}, {4, 1, 2, 2}});
  EXPECT_EQ(XSetRegion(display, gc, region), 1);
  XSetForeground(display, gc, 0xFF0000);
  // Asks for all 18 pixels; the picture below shows that only the region's two boxes took the
  // colour.
  XFillRectangle(display, pixmap, gc, 0, 0, 6, 3);

  XImage* image = XGetImage(display, pixmap, 0, 0, 6, 3, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::string picture;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) picture += XGetPixel(image, x, y) == 0xFF0000u ? '#' : '.';
    picture += '\n';
  }
  EXPECT_EQ(picture,
            "##....\n"
            "##..##\n"
            "....##\n");
  XDestroyImage(image);
  EXPECT_EQ(XSetRegion(display, gc, nullptr), 0);
  XDestroyRegion(region);
  XFreeGC(display, gc);
  XCloseDisplay(display);
}

}  // namespace
