#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing_fixture.h"
#include "graphics/drawing.h"

using namespace drawing_test;

namespace {

constexpr uint32_t kBlue = 0x000000FF;
constexpr uint32_t kInkXorBlue = kInk ^ kBlue;
constexpr uint32_t kWhite = 0x00FFFFFF;
const Palette kXorPalette = {{kBlue, 'b'}, {kInk, '#'}, {kInkXorBlue, 'x'}};
const Palette kInvertPalette = {{kPaper, '.'}, {kInk, '#'}, {kWhite, 'w'}};

class XDrawingTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    gc_ = NewGC();
  }
  GC gc_ = nullptr;
};

struct LineCase {
  int x1, y1, x2, y2;
  std::string picture;
};

TEST_F(XDrawingTest, LinesPaintTheirEndPixel) {
  const LineCase cases[] = {
      {0, 0, 3, 0, Rows({"####.", ".....", "....."})},
      {2, 1, 2, 1, Rows({".....", "..#..", "....."})},
      {0, 0, 4, 2, Rows({"##...", "..##.", "....#"})},
      {4, 2, 0, 0, Rows({"##...", "..##.", "....#"})},
      {1, 2, 1, 0, Rows({".#...", ".#...", ".#..."})},
  };
  for (const LineCase& c : cases) {
    Pixmap target = NewPixmap(5, 3);
    EXPECT_EQ(XDrawLine(display_, target, gc_, c.x1, c.y1, c.x2, c.y2), 1);
    EXPECT_EQ(Picture(target), c.picture) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(XDrawingTest, XorMixesTheLineButSetsItsEndPixel) {
  Pixmap target = NewPixmap(5, 1);
  Fill(target, kBlue);
  XSetFunction(display_, gc_, GXxor);
  XDrawLine(display_, target, gc_, 0, 0, 3, 0);
  EXPECT_EQ(Picture(target, kXorPalette), Rows({"xxx#b"}));
}

TEST_F(XDrawingTest, XorMixesEveryInnerJointOfAPolylineOnce) {
  Pixmap target = NewPixmap(5, 3);
  Fill(target, kBlue);
  XSetFunction(display_, gc_, GXxor);
  XPoint points[] = {{0, 0}, {3, 0}, {3, 2}};
  EXPECT_EQ(XDrawLines(display_, target, gc_, points, 3, CoordModeOrigin), 1);
  EXPECT_EQ(Picture(target, kXorPalette), Rows({"xxxxb", "bbbxb", "bbb#b"}));
}

TEST_F(XDrawingTest, InvertReachesPenOutputOnlyNeverPointsOrRectangleFills) {
  Pixmap target = NewPixmap(6, 3);
  XSetFunction(display_, gc_, GXinvert);
  XDrawLine(display_, target, gc_, 0, 0, 3, 0);
  XDrawPoint(display_, target, gc_, 5, 0);
  XFillRectangle(display_, target, gc_, 0, 1, 2, 2);
  XDrawRectangle(display_, target, gc_, 3, 1, 2, 1);
  EXPECT_EQ(Picture(target, kInvertPalette), Rows({"www#.#", "##.www", "##.www"}));
}

TEST_F(XDrawingTest, RectangleOutlinesAreOneLargerThanFills) {
  Pixmap outline = NewPixmap(7, 6);
  Pixmap fill = NewPixmap(7, 6);
  EXPECT_EQ(XDrawRectangle(display_, outline, gc_, 2, 2, 3, 2), 1);
  EXPECT_EQ(XFillRectangle(display_, fill, gc_, 2, 2, 3, 2), 1);
  EXPECT_EQ(Picture(outline), Rows({".......", ".......", "..####.", "..#..#.", "..####.", "......."}));
  EXPECT_EQ(Picture(fill), Rows({".......", ".......", "..###..", "..###..", ".......", "......."}));
}

TEST_F(XDrawingTest, EmptyFillsChangeNothingButStillCountAsDrawing) {
  Pixmap target = NewPixmap(4, 4);
  EXPECT_EQ(XFillRectangle(display_, target, gc_, 1, 1, 0, 3), 1);
  EXPECT_EQ(XFillRectangle(display_, target, gc_, 1, 1, 3, 0), 1);
  EXPECT_EQ(Picture(target), Rows({"....", "....", "....", "...."}));
  EXPECT_EQ(DrawCount(target), 2);
}

TEST_F(XDrawingTest, ListCallsRunOneBracketPerElement) {
  Pixmap target = NewPixmap(8, 4);
  XRectangle fills[] = {{0, 0, 2, 2}, {4, 0, 1, 1}};
  XRectangle outlines[] = {{0, 2, 2, 1}};
  XSegment segments[] = {{6, 0, 7, 0}, {6, 2, 6, 3}};
  EXPECT_EQ(XFillRectangles(display_, target, gc_, fills, 2), 1);
  EXPECT_EQ(XDrawRectangles(display_, target, gc_, outlines, 1), 1);
  EXPECT_EQ(XDrawSegments(display_, target, gc_, segments, 2), 1);
  EXPECT_EQ(Picture(target), Rows({"##..#.##", "##......", "###...#.", "###...#."}));
  EXPECT_EQ(DrawCount(target), 5);
}

TEST_F(XDrawingTest, PreviousModePointsAreRelative) {
  Pixmap target = NewPixmap(14, 12);
  XPoint points[] = {{10, 10}, {1, 0}, {1, 0}};
  EXPECT_EQ(XDrawPoints(display_, target, gc_, points, 3, CoordModePrevious), 1);
  EXPECT_EQ(DrawCount(target), 3);
  for (int x = 0; x < 14; ++x) EXPECT_EQ(PixelAt(target, x, 10), x >= 10 && x <= 12 ? kInk : kPaper) << x;
}

TEST_F(XDrawingTest, PolylinesPaintOnlyTheLastPointAfterwards) {
  Pixmap absolute = NewPixmap(5, 3);
  Pixmap relative = NewPixmap(5, 3);
  XPoint points[] = {{0, 0}, {3, 0}, {3, 2}};
  XPoint steps[] = {{0, 0}, {3, 0}, {0, 2}};
  EXPECT_EQ(XDrawLines(display_, absolute, gc_, points, 3, CoordModeOrigin), 1);
  EXPECT_EQ(XDrawLines(display_, relative, gc_, steps, 3, CoordModePrevious), 1);
  EXPECT_EQ(Picture(absolute), Rows({"####.", "...#.", "...#."}));
  EXPECT_EQ(Picture(relative), Picture(absolute));
}

TEST_F(XDrawingTest, MinimumCountsOfPointLists) {
  Pixmap target = NewPixmap(4, 4);
  XPoint points[] = {{0, 0}, {3, 0}, {3, 3}};
  EXPECT_EQ(XDrawLines(display_, target, gc_, points, 1, CoordModeOrigin), 0);
  EXPECT_EQ(XFillPolygon(display_, target, gc_, points, 2, Complex, CoordModeOrigin), 0);
  EXPECT_EQ(Picture(target), Rows({"....", "....", "....", "...."}));
  EXPECT_EQ(DrawCount(target), 0);
}

// A polygon has no bounding-box shrink: the pen outlines the closed path, so
// the square through (0, 0) and (4, 4) paints 5 by 5 pixels.
TEST_F(XDrawingTest, PolygonsAreFilledAndOutlined) {
  Pixmap target = NewPixmap(6, 6);
  XPoint square[] = {{0, 0}, {4, 0}, {0, 4}, {-4, 0}};
  EXPECT_EQ(XFillPolygon(display_, target, gc_, square, 4, Convex, CoordModePrevious), 1);
  EXPECT_EQ(Picture(target), Rows({"#####.", "#####.", "#####.", "#####.", "#####.", "......"}));
}

// Even-odd: the pentagon in the middle of a five-pointed star is crossed by
// two edges on every row and stays empty.
TEST_F(XDrawingTest, StarPolygonsFillEvenOdd) {
  Pixmap target = NewPixmap(21, 21);
  std::vector<XPoint> star;
  for (int i = 0; i < 5; ++i) {
    double angle = std::numbers::pi / 2 + (i * 2 % 5) * 2 * std::numbers::pi / 5;
    star.push_back({short(std::lround(10 + 10 * std::cos(angle))), short(std::lround(10 - 10 * std::sin(angle)))});
  }
  EXPECT_EQ(XFillPolygon(display_, target, gc_, star.data(), 5, Complex, CoordModeOrigin), 1);
  EXPECT_EQ(PixelAt(target, 10, 10), kPaper);
  EXPECT_EQ(PixelAt(target, 10, 3), kInk);
  EXPECT_EQ(PixelAt(target, 3, 8), kInk);
  EXPECT_EQ(PixelAt(target, 17, 8), kInk);
}

struct CapCase {
  int cap;
  std::string picture;
};

// A width-5 line from (2, 3) to (8, 3): butt ends stop at the end points
// (the end pixel is painted on its own), projecting ends reach half the width
// further.
TEST_F(XDrawingTest, WidePensHonourTheCapStyle) {
  const CapCase cases[] = {
      {CapButt, Rows({"...........", "..######...", "..######...", "..#######..", "..######...", "..######...",
                      "..........."})},
      {CapNotLast, Rows({"...........", "..######...", "..######...", "..#######..", "..######...",
                         "..######...", "..........."})},
      {CapProjecting, Rows({"...........", "###########", "###########", "###########", "###########",
                            "###########", "..........."})},
  };
  for (const CapCase& c : cases) {
    Pixmap target = NewPixmap(11, 7);
    XSetLineAttributes(display_, gc_, 5, LineSolid, c.cap, JoinMiter);
    XDrawLine(display_, target, gc_, 2, 3, 8, 3);
    EXPECT_EQ(Picture(target), c.picture) << c.cap;
  }
}

// Both dash styles give the platform's geometric dash of three on, one off
// per unit of width; the end pixel is painted as for every line.
TEST_F(XDrawingTest, DashedLinesUseTheStandardPattern) {
  for (int style : {LineOnOffDash, LineDoubleDash}) {
    Pixmap target = NewPixmap(16, 1);
    XSetLineAttributes(display_, gc_, 1, style, CapButt, JoinMiter);
    XDrawLine(display_, target, gc_, 0, 0, 14, 0);
    EXPECT_EQ(Picture(target), Rows({"###.###.###.###."})) << style;
  }
}

TEST_F(XDrawingTest, WidePensWithRoundCapsAreRounded) {
  Pixmap target = NewPixmap(11, 7);
  XSetLineAttributes(display_, gc_, 5, LineSolid, CapRound, JoinMiter);
  XDrawLine(display_, target, gc_, 2, 3, 8, 3);
  for (int x : {0, 10}) {
    EXPECT_EQ(PixelAt(target, x, 3), kInk) << x;
    EXPECT_EQ(PixelAt(target, x, 1), kPaper) << x;
    EXPECT_EQ(PixelAt(target, x, 5), kPaper) << x;
  }
  EXPECT_EQ(PixelAt(target, 5, 1), kInk);
  EXPECT_EQ(PixelAt(target, 5, 6), kPaper);
}

struct JoinCase {
  int join;
  bool corner, beside_corner, inside_corner;
};

// An L of width 5 turning at (10, 10): the outer corner square is filled by a
// mitre only, a round join reaches (12, 11) but not (12, 12), a bevel neither.
TEST_F(XDrawingTest, WidePensHonourTheJoinStyle) {
  const JoinCase cases[] = {
      {JoinMiter, true, true, true},
      {JoinRound, false, true, true},
      {JoinBevel, false, false, true},
  };
  for (const JoinCase& c : cases) {
    Pixmap target = NewPixmap(16, 16);
    XSetLineAttributes(display_, gc_, 5, LineSolid, CapButt, c.join);
    XPoint points[] = {{2, 10}, {10, 10}, {10, 2}};
    XDrawLines(display_, target, gc_, points, 3, CoordModeOrigin);
    EXPECT_EQ(PixelAt(target, 12, 12) == kInk, c.corner) << c.join;
    EXPECT_EQ(PixelAt(target, 12, 11) == kInk, c.beside_corner) << c.join;
    EXPECT_EQ(PixelAt(target, 11, 11) == kInk, c.inside_corner) << c.join;
    EXPECT_EQ(PixelAt(target, 2, 8), kInk) << c.join;
    EXPECT_EQ(PixelAt(target, 1, 10), kPaper) << c.join;
  }
}

TEST(ArcEndpoints, TurnAnglesIntoPointsOnTheEllipse) {
  auto points = xgraphics::ArcEndpoints(0, 0, 20, 10, 0, 90 * 64);
  EXPECT_EQ(points.start.x, 20);
  EXPECT_EQ(points.start.y, 5);
  EXPECT_EQ(points.end.x, 10);
  EXPECT_EQ(points.end.y, 0);
  points = xgraphics::ArcEndpoints(4, 6, 20, 20, 180 * 64, 90 * 64);
  EXPECT_EQ(points.start.x, 4);
  EXPECT_EQ(points.start.y, 16);
  EXPECT_EQ(points.end.x, 14);
  EXPECT_EQ(points.end.y, 26);
}

TEST(ArcEndpoints, TinyExtentsMoveTheEndOnePixelButZeroExtentsDoNot) {
  auto tiny = xgraphics::ArcEndpoints(0, 0, 20, 20, 0, 1);
  EXPECT_EQ(tiny.start.x, 20);
  EXPECT_EQ(tiny.end.x, 21);
  EXPECT_EQ(tiny.end.y, tiny.start.y);
  auto none = xgraphics::ArcEndpoints(0, 0, 20, 20, 0, 0);
  EXPECT_EQ(none.end.x, none.start.x);
  EXPECT_EQ(none.end.y, none.start.y);
}

TEST(ArcEndpoints, FarOutBoxesStayWithinThe32BitRange) {
  auto points = xgraphics::ArcEndpoints(2147483000, -2147483000, 4294967295u, 4294967295u, 0, 180 * 64);
  EXPECT_EQ(points.start.x, 2147483647);
  EXPECT_EQ(points.end.x, 2147483000);
}

TEST_F(XDrawingTest, FullTurnsAndZeroExtentsDrawTheWholeEllipse) {
  std::vector<std::string> pictures;
  for (int extent : {360 * 64, -360 * 64, 0, 400 * 64}) {
    Pixmap target = NewPixmap(11, 9);
    EXPECT_EQ(XDrawArc(display_, target, gc_, 1, 1, 8, 6, 45 * 64, extent), 1);
    pictures.push_back(Picture(target));
  }
  for (const std::string& picture : pictures) EXPECT_EQ(picture, pictures[0]);
  // The outline reaches columns x and x + width and rows y and y + height.
  const std::string& p = pictures[0];
  auto at = [&](int x, int y) { return p[size_t(y) * 12 + size_t(x)]; };
  EXPECT_EQ(at(1, 4), '#');
  EXPECT_EQ(at(9, 4), '#');
  EXPECT_EQ(at(5, 1), '#');
  EXPECT_EQ(at(5, 7), '#');
  EXPECT_EQ(at(5, 4), '.');
  EXPECT_EQ(at(0, 4), '.');
  EXPECT_EQ(at(10, 4), '.');
}

TEST_F(XDrawingTest, ClockwiseExtentsDrawTheSameArc) {
  Pixmap counter = NewPixmap(21, 21);
  Pixmap clockwise = NewPixmap(21, 21);
  XDrawArc(display_, counter, gc_, 0, 0, 20, 20, 0, 90 * 64);
  XDrawArc(display_, clockwise, gc_, 0, 0, 20, 20, 90 * 64, -90 * 64);
  EXPECT_EQ(Picture(clockwise), Picture(counter));
  EXPECT_EQ(PixelAt(counter, 17, 3), kInk);
  EXPECT_EQ(PixelAt(counter, 3, 17), kPaper);
  EXPECT_EQ(PixelAt(counter, 15, 5), kPaper);
}

TEST_F(XDrawingTest, ArcModeChoosesPieSlicesOrChords) {
  Pixmap pie = NewPixmap(21, 21);
  Pixmap chord = NewPixmap(21, 21);
  EXPECT_EQ(XFillArc(display_, pie, gc_, 0, 0, 20, 20, 0, 90 * 64), 1);
  XGCValues values{};
  values.arc_mode = ArcChord;
  XChangeGC(display_, gc_, GCArcMode, &values);
  EXPECT_EQ(XFillArc(display_, chord, gc_, 0, 0, 20, 20, 0, 90 * 64), 1);
  EXPECT_EQ(PixelAt(pie, 12, 8), kInk);
  EXPECT_EQ(PixelAt(chord, 12, 8), kPaper);
  EXPECT_EQ(PixelAt(pie, 16, 4), kInk);
  EXPECT_EQ(PixelAt(chord, 16, 4), kInk);
  EXPECT_EQ(PixelAt(pie, 5, 15), kPaper);
  EXPECT_EQ(PixelAt(chord, 5, 15), kPaper);
  EXPECT_EQ(PixelAt(pie, 8, 12), kPaper);
}

// A quarter from three o'clock to twelve o'clock of the circle in the box
// (0, 0, 10, 10): the wedge reaches the centre (5, 5), the chord cuts it off.
TEST_F(XDrawingTest, PieSlicesAndChordsOfAQuarterCircle) {
  Pixmap pie = NewPixmap(11, 7);
  // GDI takes the radials from the box's centre (5.5, 5.5) in logical
  // coordinates, so the one at 0 degrees runs along the bottom edge of row 5.
  XFillArc(display_, pie, gc_, 0, 0, 10, 10, 0, 90 * 64);
  EXPECT_EQ(Picture(pie), Rows({".....###...", ".....####..", ".....#####.", ".....######", ".....######",
                                ".....###...", "..........."}));
  Pixmap chord = NewPixmap(11, 7);
  XGCValues values{};
  values.arc_mode = ArcChord;
  XChangeGC(display_, gc_, GCArcMode, &values);
  XFillArc(display_, chord, gc_, 0, 0, 10, 10, 0, 90 * 64);
  EXPECT_EQ(Picture(chord), Rows({".....###...", "......###..", ".......###.", ".........##", "..........#",
                                  "...........", "..........."}));
}

TEST_F(XDrawingTest, FilledFullCirclesAreFilledEllipses) {
  Pixmap target = NewPixmap(11, 11);
  XArc arcs[] = {{0, 0, 10, 10, 0, -32768}};
  EXPECT_EQ(XFillArcs(display_, target, gc_, arcs, 1), 1);
  EXPECT_EQ(PixelAt(target, 5, 5), kInk);
  EXPECT_EQ(PixelAt(target, 0, 5), kInk);
  EXPECT_EQ(PixelAt(target, 10, 5), kInk);
  EXPECT_EQ(PixelAt(target, 0, 0), kPaper);
}

struct ClipCase {
  const char* name;
  void (*set)(Display*, GC, Pixmap mask);
  std::string picture;
};

TEST_F(XDrawingTest, EveryCallDrawsThroughTheThreeClippingStates) {
  Pixmap mask = NewMask({"#.", ".#"});
  const ClipCase cases[] = {
      {"none", [](Display*, GC, Pixmap) {}, Rows({"....", ".###", ".###", ".###"})},
      {"mask at origin",
       [](Display* d, GC gc, Pixmap m) {
         XSetClipMask(d, gc, m);
         XSetClipOrigin(d, gc, 1, 2);
       },
       Rows({"....", "....", ".#..", "..#."})},
      {"rectangles",
       [](Display* d, GC gc, Pixmap) {
         XRectangle r[] = {{0, 0, 2, 1}, {2, 2, 1, 1}};
         XSetClipRectangles(d, gc, 1, 1, r, 2, 0);
       },
       Rows({"....", ".##.", "....", "...#"})},
      {"empty list",
       [](Display* d, GC gc, Pixmap) { XSetClipRectangles(d, gc, 0, 0, nullptr, 0, 0); },
       Rows({"....", "....", "....", "...."})},
  };
  for (const ClipCase& c : cases) {
    for (int call = 0; call < 4; ++call) {
      Pixmap target = NewPixmap(4, 4);
      GC gc = NewGC();
      c.set(display_, gc, mask);
      switch (call) {
        case 0: XFillRectangle(display_, target, gc, 1, 1, 3, 3); break;
        case 1:
          for (int y = 1; y < 4; ++y) XDrawLine(display_, target, gc, 1, y, 3, y);
          break;
        case 2:
          for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 4; ++x) XDrawPoint(display_, target, gc, x, y);
          break;
        case 3: {
          XPoint square[] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
          XFillPolygon(display_, target, gc, square, 4, Convex, CoordModeOrigin);
          break;
        }
      }
      EXPECT_EQ(Picture(target), c.picture) << c.name << ", call " << call;
    }
  }
}

TEST_F(XDrawingTest, AnEmptyClipListStillCountsAsDrawn) {
  Pixmap target = NewPixmap(2, 2);
  XSetClipRectangles(display_, gc_, 0, 0, nullptr, 0, 0);
  EXPECT_EQ(XDrawPoint(display_, target, gc_, 0, 0), 1);
  EXPECT_EQ(Picture(target), Rows({"..", ".."}));
}

TEST_F(XDrawingTest, UnknownDrawablesDrawNothing) {
  Pixmap target = NewPixmap(2, 2);
  Pixmap freed = NewPixmap(2, 2);
  XFreePixmap(display_, freed);
  XPoint points[] = {{0, 0}, {1, 1}, {0, 1}};
  XSegment segment{0, 0, 1, 1};
  XRectangle rectangle{0, 0, 1, 1};
  XArc arc{0, 0, 1, 1, 0, 23040};
  for (Drawable bad : {Drawable(0), freed, Drawable(target + 100)}) {
    EXPECT_EQ(XDrawPoint(display_, bad, gc_, 0, 0), 0);
    EXPECT_EQ(XDrawLine(display_, bad, gc_, 0, 0, 1, 1), 0);
    EXPECT_EQ(XDrawLines(display_, bad, gc_, points, 3, CoordModeOrigin), 0);
    EXPECT_EQ(XDrawRectangle(display_, bad, gc_, 0, 0, 1, 1), 0);
    EXPECT_EQ(XFillRectangle(display_, bad, gc_, 0, 0, 1, 1), 0);
    EXPECT_EQ(XDrawArc(display_, bad, gc_, 0, 0, 1, 1, 0, 23040), 0);
    EXPECT_EQ(XFillArc(display_, bad, gc_, 0, 0, 1, 1, 0, 23040), 0);
    EXPECT_EQ(XFillPolygon(display_, bad, gc_, points, 3, Complex, CoordModeOrigin), 0);
    EXPECT_EQ(XDrawPoints(display_, bad, gc_, points, 3, CoordModeOrigin), 1);
    EXPECT_EQ(XDrawSegments(display_, bad, gc_, &segment, 1), 1);
    EXPECT_EQ(XDrawRectangles(display_, bad, gc_, &rectangle, 1), 1);
    EXPECT_EQ(XFillRectangles(display_, bad, gc_, &rectangle, 1), 1);
    EXPECT_EQ(XDrawArcs(display_, bad, gc_, &arc, 1), 1);
    EXPECT_EQ(XFillArcs(display_, bad, gc_, &arc, 1), 1);
  }
  EXPECT_EQ(DrawCount(target), 0);
}

TEST_F(XDrawingTest, NullListsAndNonPositiveCounts) {
  Pixmap target = NewPixmap(2, 2);
  XPoint point{0, 0};
  EXPECT_EQ(XDrawSegments(display_, target, gc_, nullptr, 0), 0);
  EXPECT_EQ(XDrawArcs(display_, target, gc_, nullptr, 1), 0);
  EXPECT_EQ(XFillArcs(display_, target, gc_, nullptr, 1), 0);
  EXPECT_EQ(XDrawLines(display_, target, gc_, nullptr, 4, CoordModeOrigin), 0);
  EXPECT_EQ(XFillPolygon(display_, target, gc_, nullptr, 4, Complex, CoordModeOrigin), 0);
  EXPECT_EQ(XDrawPoints(display_, target, gc_, nullptr, 4, CoordModeOrigin), 0);
  EXPECT_EQ(XDrawRectangles(display_, target, gc_, nullptr, 4), 0);
  EXPECT_EQ(XFillRectangles(display_, target, gc_, nullptr, 4), 0);
  EXPECT_EQ(XDrawPoints(display_, target, gc_, &point, -3, CoordModeOrigin), 1);
  EXPECT_EQ(XDrawLines(display_, target, gc_, &point, -3, CoordModeOrigin), 0);
  EXPECT_EQ(XFillPolygon(display_, target, gc_, &point, -3, Complex, CoordModeOrigin), 0);
  EXPECT_EQ(Picture(target), Rows({"..", ".."}));
  EXPECT_EQ(DrawCount(target), 0);
}

TEST_F(XDrawingTest, NullGcMeansTheDefaultGcUntilItIsFreed) {
  Pixmap target = NewPixmap(2, 1);
  Fill(target, kWhite);
  EXPECT_EQ(XDrawPoint(display_, target, nullptr, 0, 0), 1);
  EXPECT_EQ(Picture(target, {{kWhite, 'w'}, {kPaper, '.'}}), Rows({".w"}));
  XFreeGC(display_, DefaultGC(display_, 0));
  EXPECT_EQ(XDrawPoint(display_, target, nullptr, 1, 0), 0);
  EXPECT_EQ(XFillRectangle(display_, target, nullptr, 0, 0, 2, 1), 0);
  EXPECT_EQ(XDrawLines(display_, target, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(Picture(target, {{kWhite, 'w'}, {kPaper, '.'}}), Rows({".w"}));
}

// Shapes far outside the bitmap, or of zero size, are clipped to it.
TEST_F(XDrawingTest, DegenerateAndFarOutShapesStayInsideTheBitmap) {
  Pixmap target = NewPixmap(4, 4);
  XDrawLine(display_, target, gc_, -30000, -30000, 30000, 30000);
  EXPECT_EQ(Picture(target), Rows({"#...", ".#..", "..#.", "...#"}));

  Pixmap outline = NewPixmap(4, 4);
  XDrawRectangle(display_, outline, gc_, -30000, -30000, 60000, 60000);
  XDrawArc(display_, outline, gc_, -30000, -30000, 60000, 60000, 0, 23040);
  XDrawLine(display_, outline, gc_, 30000, 2, 30000, 2);
  XDrawLine(display_, outline, gc_, -30000, 2, -29000, 2);
  XFillArc(display_, outline, gc_, 30000, 30000, 10, 10, 0, 90 * 64);
  XFillRectangle(display_, outline, gc_, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);
  XDrawArc(display_, outline, gc_, 2147483600, 2147483600, 0xFFFFFFFFu, 0xFFFFFFFFu, 2147483647, 2147483647);
  XPoint distant[] = {{-30000, -30000}, {30000, -30000}, {30000, -29000}};
  XFillPolygon(display_, outline, gc_, distant, 3, Complex, CoordModeOrigin);
  XPoint wrapping[] = {{32767, 32767}, {32767, 32767}, {32767, 32767}};
  XDrawLines(display_, outline, gc_, wrapping, 3, CoordModePrevious);
  EXPECT_EQ(Picture(outline), Rows({"....", "....", "....", "...."}));

  Pixmap filled = NewPixmap(4, 4);
  XFillRectangle(display_, filled, gc_, -30000, -30000, 60000, 60000);
  EXPECT_EQ(Picture(filled), Rows({"####", "####", "####", "####"}));

  Pixmap points = NewPixmap(4, 4);
  XDrawRectangle(display_, points, gc_, 1, 1, 0, 0);
  XDrawArc(display_, points, gc_, 3, 3, 0, 0, 0, 23040);
  XDrawLine(display_, points, gc_, 0, 3, 0, 3);
  EXPECT_EQ(Picture(points), Rows({"....", ".#..", "....", "#..#"}));

  Pixmap scratch = NewPixmap(4, 4);
  XPoint same[] = {{3, 0}, {3, 0}, {3, 0}};
  EXPECT_EQ(XFillPolygon(display_, scratch, gc_, same, 3, Complex, CoordModeOrigin), 1);
}

}  // namespace
