// Rectangle, Ellipse, Arc, Pie, Chord and Polygon: outlines with the pen,
// interiors with the brush, each pixel written once.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "gdi_canvas.h"

namespace {

enum class Shape { Rectangle, Ellipse, Arc, Pie, Chord };

struct ShapeCase {
  const char* name;
  Shape shape;
  RECT box;
  POINT start, end;
  Picture picture;
};

BOOL Draw(HDC dc, Shape shape, const RECT& b, POINT s, POINT e) {
  switch (shape) {
    case Shape::Rectangle: return Rectangle(dc, b.left, b.top, b.right, b.bottom);
    case Shape::Ellipse: return Ellipse(dc, b.left, b.top, b.right, b.bottom);
    case Shape::Arc: return Arc(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
    case Shape::Pie: return Pie(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
    case Shape::Chord: return Chord(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y);
  }
  return FALSE;
}

const ShapeCase kShapeCases[] = {
    {"rectangle", Shape::Rectangle, {1, 1, 6, 5}, {}, {},
     {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
    {"thin rectangle", Shape::Rectangle, {1, 1, 2, 4}, {}, {}, {"...", ".#.", ".#.", ".#.", "..."}},
    {"ellipse", Shape::Ellipse, {0, 0, 9, 7}, {}, {},
     {"..#####..", ".#ooooo#.", "#ooooooo#", "#ooooooo#", "#ooooooo#", ".#ooooo#.", "..#####.."}},
    {"even ellipse", Shape::Ellipse, {0, 0, 8, 6}, {}, {},
     {"..####..", ".#oooo#.", "#oooooo#", "#oooooo#", ".#oooo#.", "..####.."}},
    {"pie quarter", Shape::Pie, {0, 0, 11, 11}, {1000, 5}, {5, -1000},
     {".....###...", ".....#oo#..", ".....#ooo#.", ".....#oooo#", ".....#oooo#", ".....######",
      "...........", "...........", "...........", "...........", "..........."}},
    {"pie three quarters", Shape::Pie, {0, 0, 11, 11}, {5, -1000}, {1000, 5},
     {"...###.....", "..#oo#.....", ".#ooo#.....", "#oooo#.....", "#oooo#.....", "#oooo######",
      "#ooooooooo#", "#ooooooooo#", ".#ooooooo#.", "..#ooooo#..", "...#####..."}},
    {"chord", Shape::Chord, {0, 0, 11, 11}, {1000, 5}, {-1000, 5},
     {"...#####...", "..#ooooo#..", ".#ooooooo#.", "#ooooooooo#", "#ooooooooo#", "###########",
      "...........", "...........", "...........", "...........", "..........."}},
    // A start point at the box's centre is the radial at 0 degrees, which
    // meets the path halfway between rows 4 and 5: the radius ends on row
    // 4, the arc's own end pixel, within the sweep.
    {"pie from the centre", Shape::Pie, {0, 0, 10, 10}, {5, 5}, {5, -100},
     {".....##...", ".....#o#..", ".....#oo#.", ".....#ooo#", ".....#o###", ".....##...", "..........",
      "..........", "..........", ".........."}},
    // The radials through row 5 pass above the box's centre at 5.5, so the
    // arc stops short of that row's end pixels.
    {"arc", Shape::Arc, {0, 0, 11, 11}, {1000, 5}, {-1000, 5},
     {"...#####...", "..#.....#..", ".#.......#.", "#.........#", "#.........#", "...........",
      "...........", "...........", "...........", "...........", "..........."}},
};

TEST(GdiShapes, OneShapeOnePicture) {
  for (const ShapeCase& c : kShapeCases) {
    GdiCanvas canvas(int(c.picture[0].size()), int(c.picture.size()));
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    EXPECT_TRUE(Draw(canvas.dc(), c.shape, c.box, c.start, c.end));
    EXPECT_EQ(canvas.Read(), c.picture) << c.name;
  }
}

// Drawn in XOR over black, a pixel written twice would come out black or
// mixed; every pixel of these figures must come out as pen or brush.
TEST(GdiShapes, TheRasterOperationReachesEveryPixelOnce) {
  for (const ShapeCase& c : kShapeCases) {
    GdiCanvas canvas(int(c.picture[0].size()), int(c.picture.size()));
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    canvas.Fill(GdiCanvas::Word(kPaper));
    SetROP2(canvas.dc(), R2_XORPEN);
    Draw(canvas.dc(), c.shape, c.box, c.start, c.end);
    // The brush of an ellipse, a pie or a chord runs under its outline, as
    // GDI draws them, so the outline is mixed over the brush where both
    // reach (all of an ellipse's outline); a rectangle and an arc write
    // each pixel once.
    const bool brush_under = c.shape == Shape::Ellipse || c.shape == Shape::Pie || c.shape == Shape::Chord;
    const uint32_t once = GdiCanvas::Word(kInk) ^ 0x00FFFFFF, twice = once ^ GdiCanvas::Word(kPaint);
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) {
        const uint32_t got = canvas.At(x, y);
        if (c.picture[y][x] == '#' && brush_under && c.shape != Shape::Ellipse) {
          ASSERT_TRUE(got == once || got == twice) << c.name << " at " << x << "," << y;
          continue;
        }
        uint32_t want = c.picture[y][x] == '#'   ? (brush_under ? twice : once)
                        : c.picture[y][x] == 'o' ? GdiCanvas::Word(kPaint) ^ 0x00FFFFFF
                                                 : GdiCanvas::Word(kPaper);
        ASSERT_EQ(got, want) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(GdiShapes, ANullPenLeavesTheFigureOnePixelNarrowerAndShorter) {
  GdiCanvas canvas(7, 6);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
  Rectangle(canvas.dc(), 1, 1, 6, 5);
  Picture expected{".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."};
  EXPECT_EQ(canvas.Read(), expected);
}

TEST(GdiShapes, TheNullBrushLeavesTheInteriorAlone) {
  GdiCanvas canvas(7, 6);
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc(), 1, 1, 6, 5);
  Ellipse(canvas.dc(), 0, 0, 7, 6);
  EXPECT_EQ(canvas.Count(GdiCanvas::Word(kPaint)), 0);
  EXPECT_EQ(canvas.At(3, 2), GdiCanvas::Word(kPaper));
}

// Generated boxes: the ellipse reaches exactly its box's outer rows and
// columns, is symmetric in both axes and has no holes.
TEST(GdiShapes, EllipsesFillTheirBoxSymmetrically) {
  std::mt19937 random(9);
  std::uniform_int_distribution<int> size(1, 40);
  for (int round = 0; round < 200; ++round) {
    int w = size(random), h = size(random);
    GdiCanvas canvas(w + 4, h + 4);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    Ellipse(canvas.dc(), 2, 2, 2 + w, 2 + h);
    Picture p = canvas.Read();
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < h + 4; ++y)
      for (int x = 0; x < w + 4; ++x) {
        char c = p[y][x];
        ASSERT_EQ(c, p[y][w + 3 - x]) << w << "x" << h;
        ASSERT_EQ(c, p[h + 3 - y][x]) << w << "x" << h;
        if (c == '.') continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_EQ(left, 2);
    ASSERT_EQ(right, 1 + w);
    ASSERT_EQ(top, 2) << w << "x" << h;
    ASSERT_EQ(bottom, 1 + h);
    for (int y = 0; y < h + 4; ++y) {
      size_t first = p[y].find_first_not_of('.'), last = p[y].find_last_not_of('.');
      if (first == std::string::npos) continue;
      ASSERT_EQ(p[y].substr(first, last - first + 1).find('.'), std::string::npos) << "hole in row " << y;
    }
  }
}

TEST(GdiShapes, CoincidentRadialsDrawTheWholeEllipse) {
  GdiCanvas arc(9, 7), ellipse(9, 7), chord(9, 7), filled(9, 7);
  for (GdiCanvas* c : {&arc, &ellipse, &chord, &filled}) SelectObject(c->dc(), GetStockObject(BLACK_PEN));
  SelectObject(ellipse.dc(), GetStockObject(NULL_BRUSH));
  Arc(arc.dc(), 0, 0, 9, 7, 8, 3, 8, 3);
  Ellipse(ellipse.dc(), 0, 0, 9, 7);
  EXPECT_EQ(arc.Read(), ellipse.Read());
  Chord(chord.dc(), 0, 0, 9, 7, 8, 3, 8, 3);
  SelectObject(filled.dc(), GetStockObject(GRAY_BRUSH));
  SelectObject(chord.dc(), GetStockObject(GRAY_BRUSH));
  Chord(chord.dc(), 0, 0, 9, 7, 8, 3, 8, 3);
  Ellipse(filled.dc(), 0, 0, 9, 7);
  EXPECT_EQ(chord.Read(), filled.Read());
}

TEST(GdiShapes, PolygonFillsEvenOddAndOutlinesThroughItsVertices) {
  struct Case {
    const char* name;
    std::vector<POINT> points;
    Picture picture;
  };
  const Case cases[] = {
      {"star",
       {{6, 0}, {10, 11}, {0, 4}, {12, 4}, {2, 11}},
       {"......#......", "......#......", ".....#o#.....", ".....#o#.....", "#############", ".##o#...#o##.",
        "...##...##...", "...###.###...", "...#oo#oo#...", "...#o#.#o#...", "..###...###..", "..#.......#.."}},
      {"square",
       {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
       {"#####.", "#ooo#.", "#ooo#.", "#ooo#.", "#####.", "......"}},
      {"two points", {{1, 1}, {4, 1}}, {"......", ".####.", "......"}},
  };
  for (const Case& c : cases) {
    GdiCanvas canvas(int(c.picture[0].size()), int(c.picture.size()));
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    EXPECT_TRUE(Polygon(canvas.dc(), c.points.data(), int(c.points.size())));
    EXPECT_EQ(canvas.Read(), c.picture) << c.name;
  }
  GdiCanvas canvas(3, 3);
  const POINT one[] = {{1, 1}};
  EXPECT_FALSE(Polygon(canvas.dc(), one, 1));
  EXPECT_FALSE(Polygon(canvas.dc(), nullptr, 3));
}

TEST(GdiShapes, WidePensAreCentredOnTheOutlineUnlessInsideTheFrame) {
  struct Case {
    DWORD style;
    Shape shape;
    int ink_left, ink_top, ink_right, ink_bottom;  // inclusive bounds of all paint
  };
  const Case cases[] = {
      {PS_SOLID, Shape::Rectangle, 1, 1, 12, 10},
      {PS_INSIDEFRAME, Shape::Rectangle, 2, 2, 11, 9},
      {PS_SOLID, Shape::Ellipse, 1, 1, 12, 10},
      {PS_INSIDEFRAME, Shape::Ellipse, 2, 2, 11, 9},
  };
  for (const Case& c : cases) {
    GdiCanvas canvas(14, 12);
    LOGBRUSH logbrush{BS_SOLID, kInk, 0};
    Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | c.style | PS_JOIN_MITER, 3, &logbrush, 0, nullptr));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    Draw(canvas.dc(), c.shape, RECT{2, 2, 12, 10}, {}, {});
    Picture p = canvas.Read();
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 14; ++x)
        if (p[y][x] != '.') {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_EQ(left, c.ink_left) << c.style;
    EXPECT_EQ(top, c.ink_top) << c.style;
    EXPECT_EQ(right, c.ink_right) << c.style;
    EXPECT_EQ(bottom, c.ink_bottom) << c.style;
    EXPECT_EQ(p[5][6], 'o');
  }
}

// Zero sizes draw nothing; far coordinates are clipped without harm; ones
// beyond GDI's 27-bit range are refused.
TEST(GdiShapes, DegenerateAndFarShapesAreSafe) {
  GdiCanvas canvas(8, 8);
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
  Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
  for (Shape shape : {Shape::Rectangle, Shape::Ellipse, Shape::Arc, Shape::Pie, Shape::Chord}) {
    EXPECT_TRUE(Draw(canvas.dc(), shape, RECT{3, 3, 3, 9}, {0, 0}, {0, 0}));
    EXPECT_TRUE(Draw(canvas.dc(), shape, RECT{3, 3, 9, 3}, {0, 0}, {0, 0}));
  }
  EXPECT_EQ(canvas.Count(GdiCanvas::Word(kPaper)), 64);
  for (Shape shape : {Shape::Rectangle, Shape::Ellipse, Shape::Arc, Shape::Pie, Shape::Chord}) {
    canvas.Fill(GdiCanvas::Word(kPaper));
    EXPECT_TRUE(Draw(canvas.dc(), shape, RECT{-30000, -30000, 30000, 30000}, {30000, 0}, {0, -30000}));
    EXPECT_TRUE(Draw(canvas.dc(), shape, RECT{30000, 30000, -30000, -30000}, {0, 0}, {1, 1}));
    EXPECT_FALSE(Draw(canvas.dc(), shape, RECT{0, 0, 1 << 28, 4}, {0, 0}, {1, 1}));
  }
  EXPECT_EQ(canvas.Count(GdiCanvas::Word(kPaint)), 64);  // the last, reversed box covers the canvas
  const POINT far[] = {{-30000, -30000}, {30000, -30000}, {30000, 30000}, {-30000, 30000}};
  EXPECT_TRUE(Polygon(canvas.dc(), far, 4));
  EXPECT_FALSE(Ellipse(nullptr, 0, 0, 4, 4));
}

}  // namespace

namespace {

// Wide and dashed pens overlap their own pieces and the brush; drawn in XOR
// over black, every pixel must still come out as black, pen or brush.
TEST(GdiShapes, WidePensWriteEveryPixelOfAFigureOnce) {
  const DWORD styles[] = {PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                          PS_DASH | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, PS_INSIDEFRAME | PS_JOIN_MITER};
  for (DWORD style : styles)
    for (int width = 1; width <= 6; ++width)
      for (Shape shape : {Shape::Rectangle, Shape::Ellipse, Shape::Arc, Shape::Pie, Shape::Chord}) {
        GdiCanvas canvas(30, 26);
        canvas.Fill(0);
        LOGBRUSH logbrush{BS_SOLID, kInk, 0};
        Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | style, DWORD(width), &logbrush, 0, nullptr));
        Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
        SetROP2(canvas.dc(), R2_XORPEN);
        Draw(canvas.dc(), shape, RECT{4, 3, 26, 22}, {26, 3}, {4, 12});
        int lit = 0;
        for (int y = 0; y < 26; ++y)
          for (int x = 0; x < 30; ++x) {
            uint32_t word = canvas.At(x, y);
            // The outline of an ellipse, a pie or a chord lies over its
            // brush, as GDI draws them.
            const bool mixed = (shape == Shape::Ellipse || shape == Shape::Pie || shape == Shape::Chord) &&
                               word == (GdiCanvas::Word(kInk) ^ GdiCanvas::Word(kPaint));
            ASSERT_TRUE(word == 0 || word == GdiCanvas::Word(kInk) || word == GdiCanvas::Word(kPaint) || mixed)
                << "style " << style << " width " << width << " shape " << int(shape) << " at " << x << "," << y;
            lit += word != 0;
          }
        EXPECT_GT(lit, 20);
      }
}

}  // namespace

namespace {

// A one-pixel solid pen takes the ellipse's straight row path; a cosmetic
// user style that is never off draws the same pixels through the general
// layered path. Generated boxes, partly off the bitmap, in XOR.
TEST(GdiShapes, TheStraightEllipsePathMatchesTheLayeredOne) {
  std::mt19937 random(31);
  std::uniform_int_distribution<int> coordinate(-10, 40);
  LOGBRUSH logbrush{BS_SOLID, kInk, 0};
  const DWORD never_off[] = {1u << 20, 0};
  for (int round = 0; round < 300; ++round) {
    int l = coordinate(random), t = coordinate(random), r = coordinate(random), b = coordinate(random);
    GdiCanvas straight(32, 30), layered(32, 30);
    HPEN solid = CreatePen(PS_SOLID, 1, kInk);
    HPEN styled = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &logbrush, 2, never_off);
    for (auto [canvas, pen] : {std::pair{&straight, solid}, std::pair{&layered, styled}}) {
      canvas->Fill(0);
      SelectObject(canvas->dc(), pen);
      SelectObject(canvas->dc(), GetStockObject(round % 3 ? GRAY_BRUSH : NULL_BRUSH));
      SetROP2(canvas->dc(), R2_XORPEN);
      Ellipse(canvas->dc(), l, t, r, b);
      SelectObject(canvas->dc(), GetStockObject(BLACK_PEN));
    }
    DeleteObject(solid);
    DeleteObject(styled);
    ASSERT_EQ(straight.Read(), layered.Read()) << l << "," << t << "," << r << "," << b;
    for (int i = 0; i < 32 * 30; ++i) ASSERT_EQ(straight.pixels()[i], layered.pixels()[i]);
  }
}

// A solid brush copied onto a bitmap without a clip region is set straight
// into the rows; a clip region that covers the whole bitmap sends the same
// ellipse through the clipping raster. Both write the same pixels and grow
// the bounds alike, for generated boxes partly or wholly off the bitmap.
TEST(GdiShapes, TheDirectEllipseCopyMatchesTheClippedRaster) {
  constexpr int kWidth = 48, kHeight = 40;
  std::mt19937 random(57);
  std::uniform_int_distribution<int> coordinate(-40, 90);
  HRGN whole = CreateRectRgn(0, 0, kWidth, kHeight);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  HBRUSH brush = CreateSolidBrush(kPaint);
  GdiCanvas direct(kWidth, kHeight), clipped(kWidth, kHeight);
  SelectClipRgn(clipped.dc(), whole);
  for (GdiCanvas* canvas : {&direct, &clipped}) {
    SelectObject(canvas->dc(), pen);
    SelectObject(canvas->dc(), brush);
    SetBoundsRect(canvas->dc(), nullptr, DCB_ENABLE);
  }
  for (int round = 0; round < 800; ++round) {
    int l = coordinate(random), t = coordinate(random), r = coordinate(random), b = coordinate(random);
    RECT bounds[2];
    int i = 0;
    for (GdiCanvas* canvas : {&direct, &clipped}) {
      canvas->Fill(GdiCanvas::Word(kPaper));
      Ellipse(canvas->dc(), l, t, r, b);
      GetBoundsRect(canvas->dc(), &bounds[i++], DCB_RESET);
    }
    ASSERT_EQ(direct.Read(), clipped.Read()) << l << "," << t << "," << r << "," << b;
    auto sides = [](const RECT& box) { return std::tuple{box.left, box.top, box.right, box.bottom}; };
    ASSERT_EQ(sides(bounds[0]), sides(bounds[1])) << l << "," << t << "," << r << "," << b;
  }
  SelectObject(direct.dc(), GetStockObject(BLACK_PEN));
  SelectObject(clipped.dc(), GetStockObject(BLACK_PEN));
  SelectObject(direct.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(clipped.dc(), GetStockObject(WHITE_BRUSH));
  SelectClipRgn(clipped.dc(), nullptr);
  DeleteObject(whole);
  DeleteObject(pen);
  DeleteObject(brush);
}

}  // namespace

namespace {

TEST(GdiShapes, DrawingCreatesNoObjects) {
  GdiCanvas canvas(20, 20);
  LOGBRUSH logbrush{BS_SOLID, kInk, 0};
  Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | PS_DASH, 3, &logbrush, 0, nullptr));
  Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
  HRGN clip = CreateRectRgn(2, 2, 18, 18);
  SelectClipRgn(canvas.dc(), clip);
  DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const POINT points[] = {{0, 0}, {19, 5}, {4, 19}};
  RECT rect{1, 1, 9, 9};
  for (int k = 0; k < 3; ++k) {
    Rectangle(canvas.dc(), 1, 1, 15, 15);
    Ellipse(canvas.dc(), 1, 1, 15, 15);
    Pie(canvas.dc(), 1, 1, 15, 15, 15, 8, 8, 1);
    Polygon(canvas.dc(), points, 3);
    Polyline(canvas.dc(), points, 3);
    FillRect(canvas.dc(), &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BitBlt(canvas.dc(), 3, 3, 10, 10, canvas.dc(), 0, 0, SRCCOPY);
  }
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
  SelectClipRgn(canvas.dc(), nullptr);
  DeleteObject(clip);
}

}  // namespace

namespace {

// A sharp mitred corner of a polygon reaches well beyond its vertex: here
// the corner at (23, 30) points down and its mitre, about 8.4 half widths
// long, ends near row 46.
TEST(GdiShapes, PolygonMitresAreNotCutShort) {
  GdiCanvas canvas(46, 52);
  LOGBRUSH logbrush{BS_SOLID, kInk, 0};
  Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | PS_JOIN_MITER, 4, &logbrush, 0, nullptr));
  const POINT sliver[] = {{20, 5}, {26, 5}, {23, 30}};
  Polygon(canvas.dc(), sliver, 3);
  Picture picture = canvas.Read();
  int lowest = 0;
  for (int y = 0; y < canvas.height(); ++y)
    if (picture[y].find('#') != std::string::npos) lowest = y;
  EXPECT_GE(lowest, 44);
  EXPECT_LE(lowest, 47);
}

}  // namespace

namespace {

TEST(GdiShapes, APieWithCoincidentRadialsIsTheFilledEllipseWithOneRadius) {
  GdiCanvas pie(11, 9), ellipse(11, 9);
  for (GdiCanvas* c : {&pie, &ellipse}) {
    SelectObject(c->dc(), GetStockObject(BLACK_PEN));
    SelectObject(c->dc(), GetStockObject(GRAY_BRUSH));
  }
  Pie(pie.dc(), 0, 0, 11, 9, 1000, 4, 1000, 4);
  Ellipse(ellipse.dc(), 0, 0, 11, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 11; ++x) {
      // The radius runs from the centre (5, 4) to the start at 3 o'clock in
      // the black pen; everything else is the ellipse.
      uint32_t want = y == 4 && x >= 5 ? 0u : ellipse.At(x, y);
      EXPECT_EQ(pie.At(x, y), want) << x << "," << y;
    }
}

}  // namespace

namespace {

// In XOR over paper, a pie's and a chord's pen is mixed over the brush
// where the brush reaches under it ('2'), and mixed alone where it does
// not ('#'): the arc lies over the figure's edge; the radials pass above
// row 5's centres, so the brush stops short of the radius and the chord
// drawn along that row.
TEST(GdiShapes, APiesAndAChordsBrushRunsUnderTheirOutline) {
  struct Case {
    const char* name;
    Shape shape;
    Picture picture;
  };
  const Case cases[] = {
      {"pie", Shape::Pie,
       {".....222...", ".....2oo2..", ".....2ooo2.", ".....2oooo2", ".....2oooo2", ".....2#####", "...........",
        "...........", "...........", "...........", "..........."}},
      {"chord", Shape::Chord,
       {"...22222...", "..2ooooo2..", ".2ooooooo2.", "2ooooooooo2", "2ooooooooo2", "###########", "...........",
        "...........", "...........", "...........", "..........."}},
  };
  const POINT ends[][2] = {{{1000, 5}, {5, -1000}}, {{1000, 5}, {-1000, 5}}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    GdiCanvas canvas(11, 11);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    SetROP2(canvas.dc(), R2_XORPEN);
    Draw(canvas.dc(), cases[i].shape, RECT{0, 0, 11, 11}, ends[i][0], ends[i][1]);
    const uint32_t paper = GdiCanvas::Word(kPaper), ink = GdiCanvas::Word(kInk), paint = GdiCanvas::Word(kPaint);
    Picture got;
    for (int y = 0; y < 11; ++y) {
      std::string row;
      for (int x = 0; x < 11; ++x) {
        const uint32_t word = canvas.At(x, y);
        row += word == paper                 ? '.'
               : word == (paper ^ ink)         ? '#'
               : word == (paper ^ ink ^ paint) ? '2'
               : word == (paper ^ paint)       ? 'o'
                                               : '?';
      }
      got.push_back(row);
    }
    EXPECT_EQ(got, cases[i].picture) << cases[i].name;
  }
}

}  // namespace

namespace {

// With the null pen a whole-ellipse Chord fills the fill rule's figure: the
// pixels whose centres lie within the ellipse through the edges of the box
// one pixel narrower and shorter, which is what X fills for the same arc.
// Generated boxes, none so thin that a row would hold no centre.
TEST(GdiShapes, ANullPenChordFillsThePixelsWhoseCentresLieWithin) {
  std::mt19937 random(17);
  for (int round = 0; round < 200; ++round) {
    const int left = int(random() % 5), top = int(random() % 4);
    const RECT b{left, top, left + 9 + int(random() % 11), top + 9 + int(random() % 10)};
    GdiCanvas canvas(24, 22);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    Selected brush(canvas.dc(), CreateSolidBrush(kPaint));
    Chord(canvas.dc(), b.left, b.top, b.right, b.bottom, 100, 5, 100, 5);
    const int64_t w = b.right - 1 - b.left, h = b.bottom - 1 - b.top;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 24; ++x) {
        const int64_t dx = 2 * x + 1 - 2 * b.left - w, dy = 2 * y + 1 - 2 * b.top - h;
        const bool inside = dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
        ASSERT_EQ(canvas.At(x, y), GdiCanvas::Word(inside ? kPaint : kPaper))
            << b.left << "," << b.top << "," << b.right << "," << b.bottom << " at " << x << "," << y;
      }
  }
}

}  // namespace
