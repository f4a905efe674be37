#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "display/display.h"
#include "graphics/gc.h"
#include "tavrin/panels.h"

namespace {

constexpr uint32_t kBackground = 0x777777, kCaller = 0x0000AA, kFill = 0x00FF00, kBorder = 0xFF0000;

class Panels : public testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    {
      xdisplay::DisplayLockGuard lock;
      root = xdisplay::LookupDrawable(1);
    }
    std::fill_n(root->pixels, size_t(root->width) * root->height, kBackground);
    gc = XCreateGC(display, 1, 0, nullptr);
    XSetForeground(display, gc, kCaller);
    style.fillPixel = kFill;
    style.borderPixel = kBorder;
    style.lineWidth = 1;
  }
  void TearDown() override { XCloseDisplay(display); }

  uint32_t At(int x, int y) const { return root->pixels[size_t(y) * root->width + x]; }

  // The root's top-left w x h pixels: '.' background, 'c' the caller's
  // foreground, 'f' fill, 'b' border.
  std::string Picture(int w, int h) const {
    std::string text;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t p = At(x, y);
        text += p == kBackground ? '.' : p == kCaller ? 'c' : p == kFill ? 'f' : p == kBorder ? 'b' : '?';
      }
      text += '\n';
    }
    return text;
  }

  Display* display = nullptr;
  xdisplay::DrawableRecord* root = nullptr;
  GC gc = nullptr;
  PanelStyle style;
};

TEST_F(Panels, SquareCornersOutlineTheWholeSpanInclusive) {
  style.cornerRadius = 0;
  DrawPanel(display, 1, gc, &style, 1, 1, 6, 4);
  EXPECT_EQ(Picture(8, 6),
            "........\n"
            ".bbbbbb.\n"
            ".bccccb.\n"
            ".bccccb.\n"
            ".bbbbbb.\n"
            "........\n");
  EXPECT_EQ(gc->foreground, kBorder);
  EXPECT_EQ(gc->line_width, 1);
}

TEST_F(Panels, RadiusThatDoesNotFitFillsOneRectangleInTheCallersColour) {
  style.cornerRadius = 5;
  FillPanel(display, 1, gc, &style, 0, 0, 10, 40);
  EXPECT_EQ(At(0, 0), kCaller);
  EXPECT_EQ(At(9, 39), kCaller);
  EXPECT_EQ(At(10, 0), kBackground);
  EXPECT_EQ(At(0, 40), kBackground);
  EXPECT_EQ(gc->foreground, kCaller);
}

TEST_F(Panels, RoundedFillSetsTheFillPixelAndLeavesTheCornersOpen) {
  style.cornerRadius = 6;
  FillPanel(display, 1, gc, &style, 10, 10, 60, 40);
  EXPECT_EQ(gc->foreground, kFill);
  EXPECT_EQ(At(35, 25), kFill);
  EXPECT_EQ(At(35, 10), kFill);
  EXPECT_EQ(At(10, 25), kFill);
  for (auto [x, y] : {std::pair{10, 10}, {59, 10}, {59, 39}, {10, 39}})
    EXPECT_EQ(At(x, y), kBackground) << x << "," << y;
}

TEST_F(Panels, RoundedOutlineHasStraightSidesAndArcCorners) {
  style.cornerRadius = 6;
  style.lineWidth = 3;
  DrawPanel(display, 1, gc, &style, 10, 10, 60, 40);
  EXPECT_EQ(gc->foreground, kBorder);
  EXPECT_EQ(gc->line_width, 3);
  for (auto [x, y] : {std::pair{35, 10}, {60, 25}, {10, 25}, {35, 40}}) EXPECT_EQ(At(x, y), kBorder) << x << "," << y;
  EXPECT_EQ(At(35, 25), kFill);
  EXPECT_EQ(At(10, 10), kBackground);
  EXPECT_EQ(At(60, 40), kBackground);
}

TEST_F(Panels, NoStyleDrawsNothing) {
  DrawPanel(display, 1, gc, nullptr, 0, 0, 3, 2);
  FillPanel(display, 1, gc, nullptr, 0, 0, 3, 2);
  EXPECT_EQ(Picture(4, 3), "....\n....\n....\n");
  EXPECT_EQ(gc->foreground, kCaller);
}

// Positions, sizes, radii and line widths anywhere in the int range: no
// panel's arithmetic overflows, and what lands on the root is clipped as any
// other drawing is. A radius that does not fit still fills one plain
// rectangle.
TEST_F(Panels, CoordinatesRadiiAndLineWidthsAnywhereInTheirRange) {
  struct Case {
    int x1, y1, x2, y2, radius, lineWidth;
  };
  const Case cases[] = {
      {-8, -8, INT_MAX, INT_MAX, INT_MAX, 1},        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 1},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1 << 30, 1}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN, 6, 1},
      {-40000, -40000, 40000, 40000, 20000, 1},      {4, 4, 40, 30, 6, INT_MAX},
      {4, 4, 40, 30, 6, INT_MIN},                    {0, 0, 40, 30, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    style.cornerRadius = c.radius;
    style.lineWidth = c.lineWidth;
    // Drawn again with the GC as the last draw left it, a size builds its
    // frame.
    for (int draw = 0; draw < 3; ++draw) DrawPanel(display, 1, gc, &style, c.x1, c.y1, c.x2, c.y2);
    DrawPanelAround(display, 1, gc, &style, c.x1, c.y1, c.x2, c.y2, XRectangle{2, 2, 10, 10});
    XRectangle cover[3];
    const int pieces = PanelCover(&style, c.x1, c.y1, c.x2, c.y2, cover);
    EXPECT_TRUE(pieces >= 0 && pieces <= 3) << c.x1 << "," << c.y1 << " radius " << c.radius;
    std::fill_n(root->pixels, size_t(root->width) * root->height, kBackground);
    XSetForeground(display, gc, kCaller);
    FillPanel(display, 1, gc, &style, c.x1, c.y1, c.x2, c.y2);
  }
  EXPECT_EQ(At(0, 0), kCaller);
  EXPECT_EQ(At(39, 29), kCaller);
  EXPECT_EQ(At(40, 0), kBackground);
  EXPECT_EQ(At(0, 30), kBackground);
}

// The plain rule of the rounded fill is its two overlapping rectangles and
// four pies; under every GC function, on a random picture, FillPanel leaves
// exactly what they leave.
TEST_F(Panels, RoundedFillMatchesItsTwoRectanglesUnderEveryFunction) {
  std::mt19937 random(5);
  const size_t count = 200 * 120;
  for (int round = 0; round < 64; ++round) {
    const int function = round % 16;
    const int x1 = int(random() % 40) - 10, y1 = int(random() % 30) - 10;
    const int x2 = x1 + 4 + int(random() % 150), y2 = y1 + 4 + int(random() % 90);
    style.cornerRadius = 1 + int(random() % 12);
    std::vector<uint32_t> picture(count);
    for (uint32_t& p : picture) p = random() & 0xFFFFFF;
    auto draw = [&](bool plain) {
      for (int y = 0; y < 120; ++y) std::copy_n(&picture[size_t(y) * 200], 200, root->pixels + size_t(y) * root->width);
      XSetFunction(display, gc, function);
      if (plain) {
        const int w = x2 - x1, h = y2 - y1, f = style.cornerRadius;
        if (f > 0 && 2 * f < std::min(w, h)) {
          XSetForeground(display, gc, style.fillPixel);
          XRectangle rectangles[2] = {{short(x1 + f), short(y1), static_cast<unsigned short>(w - 2 * f),
                                       static_cast<unsigned short>(h)},
                                      {short(x1), short(y1 + f), static_cast<unsigned short>(w),
                                       static_cast<unsigned short>(h - 2 * f)}};
          XFillRectangles(display, 1, gc, rectangles, 2);
          const auto size = static_cast<unsigned short>(2 * f);
          XArc arcs[4] = {{short(x1), short(y1), size, size, 5760, 5760},
                          {short(x2 - 2 * f), short(y1), size, size, 0, 5760},
                          {short(x2 - 2 * f), short(y2 - 2 * f), size, size, 17280, 5760},
                          {short(x1), short(y2 - 2 * f), size, size, 11520, 5760}};
          XFillArcs(display, 1, gc, arcs, 4);
        } else {
          XFillRectangle(display, 1, gc, x1, y1, unsigned(w), unsigned(h));
        }
      } else {
        FillPanel(display, 1, gc, &style, x1, y1, x2, y2);
      }
      std::vector<uint32_t> out(count);
      for (int y = 0; y < 120; ++y) std::copy_n(root->pixels + size_t(y) * root->width, 200, &out[size_t(y) * 200]);
      return out;
    };
    ASSERT_EQ(draw(false), draw(true)) << "round " << round << " function " << function;
  }
  XSetFunction(display, gc, GXcopy);
}

// DrawPanelAround may leave out of the fill what its caller covers next, and
// nothing else: on a random picture, under every function, with and without
// a stipple, every pixel outside the covered rectangle, and the GC, come out
// as DrawPanel leaves them, also once the panel's frame is kept.
TEST_F(Panels, AroundACoveredRectangleEveryOtherPixelIsDrawPanels) {
  std::mt19937 random(18);
  constexpr int kWidth = 200, kHeight = 120;
  Pixmap stipple = XCreatePixmap(display, 1, 3, 2, 1);
  GC bits = XCreateGC(display, stipple, 0, nullptr);
  XFillRectangle(display, stipple, bits, 0, 0, 3, 2);
  XSetForeground(display, bits, 0);
  XDrawPoint(display, stipple, bits, 1, 1);
  for (int round = 0; round < 96; ++round) {
    const int function = round % 16;
    const int x1 = int(random() % 40) - 10, y1 = int(random() % 30) - 10;
    const int x2 = x1 + int(random() % 150), y2 = y1 + int(random() % 90);
    style.cornerRadius = int(random() % 14);
    style.lineWidth = int(random() % 3);
    const XRectangle covered{short(int(random() % 200) - 20), short(int(random() % 120) - 20),
                             static_cast<unsigned short>(random() % 160), static_cast<unsigned short>(random() % 100)};
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
    for (uint32_t& p : picture) p = random() & 0xFFFFFF;
    XSetStipple(display, gc, stipple);
    const int fill = round % 3 == 2 ? FillStippled : FillSolid;
    XGCValues entry{};
    entry.line_width = int(random() % 3);
    auto draw = [&](bool around) {
      for (int y = 0; y < kHeight; ++y)
        std::copy_n(&picture[size_t(y) * kWidth], kWidth, root->pixels + size_t(y) * root->width);
      XSetFunction(display, gc, function);
      XSetFillStyle(display, gc, fill);
      XSetForeground(display, gc, kCaller);
      XChangeGC(display, gc, GCLineWidth, &entry);
      if (around)
        DrawPanelAround(display, 1, gc, &style, x1, y1, x2, y2, covered);
      else
        DrawPanel(display, 1, gc, &style, x1, y1, x2, y2);
      std::vector<uint32_t> out;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (x < covered.x || y < covered.y || x >= covered.x + covered.width || y >= covered.y + covered.height)
            out.push_back(At(x, y));
      out.push_back(gc->foreground);
      out.push_back(uint32_t(gc->line_width));
      return out;
    };
    // DrawPanel's draw is the first of the size, the others keep and use
    // its frame.
    const std::vector<uint32_t> whole = draw(false);
    for (int time = 0; time < 2; ++time)
      ASSERT_EQ(draw(true), whole) << "round " << round << " draw " << time << " function " << function
                                   << " fill " << fill;
  }
  XSetFillStyle(display, gc, FillSolid);
  XSetFunction(display, gc, GXcopy);
  XFreeGC(display, bits);
  XFreePixmap(display, stipple);
}

// The plain panel as its parts draw it: the fill's two rectangles and four
// pies, then the outline's four sides and four arcs.
void DrawPanelPlainly(Display* display, GC gc, const PanelStyle& style, int x1, int y1, int x2, int y2) {
  const int w = x2 - x1, h = y2 - y1, f = style.cornerRadius;
  const auto size = static_cast<unsigned short>(2 * f);
  XArc arcs[4] = {{short(x1), short(y1), size, size, 5760, 5760},
                  {short(x2 - 2 * f), short(y1), size, size, 0, 5760},
                  {short(x2 - 2 * f), short(y2 - 2 * f), size, size, 17280, 5760},
                  {short(x1), short(y2 - 2 * f), size, size, 11520, 5760}};
  XSetForeground(display, gc, style.fillPixel);
  XRectangle rectangles[2] = {
      {short(x1 + f), short(y1), static_cast<unsigned short>(w - 2 * f), static_cast<unsigned short>(h)},
      {short(x1), short(y1 + f), static_cast<unsigned short>(w), static_cast<unsigned short>(h - 2 * f)}};
  XFillRectangles(display, 1, gc, rectangles, 2);
  XFillArcs(display, 1, gc, arcs, 4);
  XSetForeground(display, gc, style.borderPixel);
  XGCValues values{};
  values.line_width = style.lineWidth;
  XChangeGC(display, gc, GCLineWidth, &values);
  XSegment sides[4] = {{short(x1 + f), short(y1), short(x2 - f), short(y1)},
                       {short(x2), short(y1 + f), short(x2), short(y2 - f)},
                       {short(x1), short(y1 + f), short(x1), short(y2 - f)},
                       {short(x1 + f), short(y2), short(x2 - f), short(y2)}};
  XDrawSegments(display, 1, gc, sides, 4);
  XDrawArcs(display, 1, gc, arcs, 4);
}

// A rounded panel drawn before comes from the pixels kept for its size:
// over random pictures, with the panel partly off the drawable, through
// clips and under every line width, cap, join and arc mode the GC may
// hold, each draw (the first, the one that keeps the pixels and one from
// them) leaves exactly what the plain parts leave, and so do the functions
// that take the plain way.
TEST_F(Panels, RoundedPanelsDrawnAgainLeaveWhatTheirPlainPartsLeave) {
  std::mt19937 random(1812);
  constexpr int kWidth = 240, kHeight = 160;
  const int caps[] = {CapNotLast, CapButt, CapRound, CapProjecting};
  const int joins[] = {JoinMiter, JoinRound, JoinBevel};
  // The last rounds give the style and the caller's GC line widths below 0,
  // which draw with the one-pixel pen.
  for (int round = 0; round < 132; ++round) {
    const bool belowZero = round >= 120;
    const int function = round % 8 == 7 ? int(random() % 16) : GXcopy;
    const int x1 = int(random() % 80) - 30, y1 = int(random() % 60) - 30;
    const int x2 = x1 + 8 + int(random() % 200), y2 = y1 + 8 + int(random() % 130);
    style.cornerRadius = 1 + int(random() % unsigned(std::min({16, (x2 - x1 - 1) / 2, (y2 - y1 - 1) / 2})));
    style.lineWidth = belowZero ? -1 - int(random() % 20) : int(random() % 6);
    style.fillPixel = random() & 0xFFFFFF;
    style.borderPixel = random() % 4 == 0 ? style.fillPixel : random() & 0xFFFFFF;
    XGCValues entry{};
    entry.line_width = belowZero ? -1 - int(random() % 20) : int(random() % 4);
    entry.cap_style = caps[random() % 4];
    entry.join_style = joins[random() % 3];
    entry.arc_mode = random() % 2 ? ArcPieSlice : ArcChord;
    const bool clipped = round % 5 == 4;
    const XRectangle clips[2] = {{short(random() % 120), short(random() % 80), 90, 50},
                                 {short(random() % 120), short(random() % 80), 40, 90}};
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
    for (uint32_t& p : picture) p = random() & 0xFFFFFF;
    auto draw = [&](bool plain) {
      for (int y = 0; y < kHeight; ++y)
        std::copy_n(&picture[size_t(y) * kWidth], kWidth, root->pixels + size_t(y) * root->width);
      XChangeGC(display, gc, GCLineWidth | GCCapStyle | GCJoinStyle | GCArcMode, &entry);
      XSetFunction(display, gc, function);
      if (clipped) XSetClipRectangles(display, gc, 0, 0, const_cast<XRectangle*>(clips), 2, Unsorted);
      if (plain)
        DrawPanelPlainly(display, gc, style, x1, y1, x2, y2);
      else
        DrawPanel(display, 1, gc, &style, x1, y1, x2, y2);
      XSetClipMask(display, gc, None);
      std::vector<uint32_t> out;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.push_back(At(x, y));
      out.push_back(gc->foreground);
      out.push_back(uint32_t(gc->line_width));
      return out;
    };
    const std::vector<uint32_t> plain = draw(true);
    for (int time = 0; time < 3; ++time)
      ASSERT_EQ(draw(false), plain) << "round " << round << " draw " << time << " function " << function;
  }
  XSetFunction(display, gc, GXcopy);
}

}  // namespace
