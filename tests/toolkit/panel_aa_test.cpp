// The anti-aliased panel path: what reaches the drawable, the shape cache,
// the panel attempt's switches, colours and radii.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "support/gdi_objects.h"
#include "support/environment.h"
#include "X11/Xlib.h"
#include "display/display.h"
#include "graphics/gc.h"
#include "platform/win32.h"
#include "tavrin/panel_aa.h"
#include "tavrin/panels.h"
#include "tavrin/rounded_shape.h"
#include "toolkit/panel_aa.h"
#include "toolkit/shape_cache.h"

namespace {

constexpr int kCanvasWidth = 400;
constexpr int kCanvasHeight = 180;

class AntiAliasedPanels : public testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    canvas = XCreatePixmap(display, RootWindow(display, 0), kCanvasWidth, kCanvasHeight, 32);
    gc = XCreateGC(display, canvas, 0, nullptr);
    on.roundedPanels = true;
    style.rounded = true;
    style.surface = Rgb{60, 70, 80};
    style.borderRgb = Rgb{200, 210, 220};
    font.ascent = 12;
    font.descent = 4;
    style.panelFont = &font;
  }
  void TearDown() override {
    unsetenv("TAVRIN_ROUNDED");
    XCloseDisplay(display);
  }

  uint32_t* Pixels() const {
    xdisplay::DisplayLockGuard lock;
    return xdisplay::LookupDrawable(canvas)->pixels;
  }
  uint32_t At(int x, int y) const { return Pixels()[size_t(y) * kCanvasWidth + size_t(x)]; }

  // Every canvas pixel a different value, so that a pixel left alone shows.
  std::vector<uint32_t> FillWithPattern() {
    std::vector<uint32_t> pattern(size_t(kCanvasWidth) * kCanvasHeight);
    std::mt19937 random(11);
    for (uint32_t& p : pattern) p = random() & 0xFFFFFF;
    std::copy(pattern.begin(), pattern.end(), Pixels());
    return pattern;
  }

  static DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

  Display* display = nullptr;
  Pixmap canvas = None;
  GC gc = nullptr;
  ToolkitStyle on;
  PanelStyle style;
  XFontStruct font{};
};

// The shape the attempt draws for a 300 x 80 panel of the fixture's style:
// radius lround(16 x 0.65) = 10, the surface 7 % lighter at the top and
// 5 % darker at the bottom, the full shadow 0.45, the default backdrop.
RoundedShapeParams Expected300x80(const PanelStyle& style, double opacity) {
  RoundedShapeParams p;
  p.shapeWidth = 300;
  p.shapeHeight = 80;
  p.cornerRadius = 10;
  p.borderWidth = 1;
  p.shadowOffset = 6;
  p.shadowBlur = 16;
  p.shadowOpacity = opacity * 0.45;
  p.fillTop = Rgb{74, 83, 92};
  p.fillBottom = Rgb{57, 67, 76};
  p.borderRgb = style.borderRgb;
  p.backdrop = Rgb{13, 17, 23};
  return p;
}

TEST_F(AntiAliasedPanels, DrawsTheRasterisedPixelsWhereCoverageIsFiveOrMore) {
  // Opacity 0 has no shadow and a margin of 2: the mask holds the interior
  // and the corner pixels of coverage 5 or more.
  for (double opacity : {1.0, 0.5, 0.0}) {
    const std::vector<uint32_t> before = FillWithPattern();
    ASSERT_TRUE(AttemptAntiAliasedPanel(display, canvas, gc, style, 40, 30, 340, 110, opacity, on));
    std::vector<uint8_t> coverage;
    int32_t w = 0, h = 0;
    const ShapePixels shape = RasterizeRoundedShape(Expected300x80(style, opacity), &coverage, &w, &h);
    const int P = opacity > 0 ? 24 : 2;
    ASSERT_EQ(w, 300 + 2 * P);
    bool sawFour = false, sawFive = false;
    for (int y = 0; y < kCanvasHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x) {
        const int col = x - (40 - P), row = y - (30 - P);
        const bool inside = col >= 0 && col < w && row >= 0 && row < h;
        const size_t at = inside ? size_t(row) * size_t(w) + size_t(col) : 0;
        const uint8_t c = inside ? coverage[at] : 0;
        sawFour |= c == 4;
        sawFive |= c == 5;
        const uint32_t expected = c >= 5 ? shape[at] : before[size_t(y) * kCanvasWidth + size_t(x)];
        ASSERT_EQ(At(x, y), expected) << "opacity " << opacity << " at " << x << "," << y << " coverage " << int(c);
      }
    }
    if (opacity > 0) {
      EXPECT_TRUE(sawFour && sawFive);
    }
  }
}

// A clip on the caller's GC neither reaches the cached pixmap (the panel
// is drawn whole) nor survives the call.
TEST_F(AntiAliasedPanels, TheCallersGcComesBackUnclipped) {
  const Pixmap mask = XCreatePixmap(display, canvas, 4, 4, 1);
  XSetClipMask(display, gc, mask);
  XSetClipOrigin(display, gc, 5, 7);
  ASSERT_TRUE(AttemptAntiAliasedPanel(display, canvas, gc, style, 40, 30, 340, 110, 1.0, on));
  EXPECT_EQ(gc->clip_mask, None);
  EXPECT_EQ(gc->clip_x_origin, 0);
  EXPECT_EQ(gc->clip_y_origin, 0);
  int32_t w = 0, h = 0;
  const ShapePixels shape = RasterizeRoundedShape(Expected300x80(style, 1.0), nullptr, &w, &h);
  for (int x : {41, 190, 338}) {
    EXPECT_EQ(At(x, 70), shape[size_t(70 - 6) * size_t(w) + size_t(x - 16)]) << x;
  }
}

TEST_F(AntiAliasedPanels, ARepeatedShapeRendersOnceAndEquivalentKeysShareAnEntry) {
  SKIP_UNLESS_GDI_OBJECTS_COUNTED();
  const Rgb top{1, 2, 3}, bottom{4, 5, 6}, border{7, 8, 9}, backdrop{13, 17, 23};
  ASSERT_TRUE(DrawRoundedShape(display, canvas, gc, 10, 10, 70, 50, 100, &top, &bottom, &border, 1.0, nullptr));
  const size_t entries = CachedShapeCount();
  const DWORD objects = GdiObjects();
  // Radii above half the smaller side are lowered to it; a null backdrop is
  // the default one. (Drawn at one place: a new place may add a clip region
  // to the GC realisation's cache, which counts as a GDI object too.)
  EXPECT_TRUE(DrawRoundedShape(display, canvas, gc, 10, 10, 70, 50, 100, &top, &bottom, &border, 1.0, nullptr));
  EXPECT_TRUE(DrawRoundedShape(display, canvas, gc, 10, 10, 70, 50, 20, &top, &bottom, &border, 1.0, nullptr));
  EXPECT_TRUE(DrawRoundedShape(display, canvas, gc, 10, 10, 70, 50, 37, &top, &bottom, &border, 1.0, &backdrop));
  EXPECT_EQ(CachedShapeCount(), entries);
  EXPECT_EQ(GdiObjects(), objects);
  // A radius below the bound is a shape of its own.
  EXPECT_TRUE(DrawRoundedShape(display, canvas, gc, 10, 10, 70, 50, 19, &top, &bottom, &border, 1.0, nullptr));
  EXPECT_EQ(CachedShapeCount(), entries + 1);
  EXPECT_GT(GdiObjects(), objects);
}

TEST_F(AntiAliasedPanels, PassingItsLimitFreesEveryCachedPixmapAndMask) {
  SKIP_UNLESS_GDI_OBJECTS_COUNTED();
  int serial = 0;
  auto drawNew = [&] {
    const Rgb top{serial % 256, serial / 256, 0}, other{0, 0, 0};
    ++serial;
    EXPECT_TRUE(DrawRoundedShape(display, canvas, gc, 0, 0, 3, 3, 1, &top, &other, &other, 0.0, nullptr));
    return CachedShapeCount();
  };
  // Until the cache has emptied itself once, it may hold entries of
  // displays closed by earlier tests.
  size_t held = drawNew();
  for (int i = 0; i < 1026 && held != 1; ++i) held = drawNew();
  ASSERT_EQ(held, 1u);
  const DWORD one = GdiObjects();
  drawNew();
  const DWORD perEntry = GdiObjects() - one;
  ASSERT_GT(perEntry, 0u);
  while (held < 1025) held = drawNew();
  const DWORD full = GdiObjects();
  EXPECT_EQ(drawNew(), 1u);
  // Every pixmap, mask and mask region of the emptied entries is given
  // back: what is left is one entry's worth, as before the cache filled.
  EXPECT_EQ(GdiObjects(), one);
  EXPECT_LT(GdiObjects(), full);
}

TEST_F(AntiAliasedPanels, SidesOfTwoDrawNothingAndThreeByThreeDraws) {
  const Rgb c{200, 100, 50};
  const std::vector<uint32_t> before = FillWithPattern();
  EXPECT_FALSE(DrawRoundedShape(display, canvas, gc, 50, 50, 52, 90, 0, &c, &c, &c, 1.0, nullptr));
  EXPECT_FALSE(DrawRoundedShape(display, canvas, gc, 50, 50, 90, 52, 0, &c, &c, &c, 1.0, nullptr));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Pixels()));
  EXPECT_TRUE(DrawRoundedShape(display, canvas, gc, 50, 50, 53, 53, 0, &c, &c, &c, 1.0, nullptr));
  EXPECT_EQ(At(51, 51), 0x00C86432u);
}

TEST_F(AntiAliasedPanels, TheAttemptHonoursItsSwitches) {
  EXPECT_FALSE(AttemptAntiAliasedPanel(display, canvas, gc, style, 40, 30, 340, 110, 1.0, kToolkitStyle));
  struct Case {
    const char* value;
    bool drawn;
  };
  const Case cases[] = {{"off", false}, {"0", false}, {"OFF", true}, {"0x", true}, {"", true}, {"1", true}};
  for (const Case& c : cases) {
    setenv("TAVRIN_ROUNDED", c.value, 1);
    EXPECT_EQ(AttemptAntiAliasedPanel(display, canvas, gc, style, 40, 30, 340, 110, 1.0, on), c.drawn) << c.value;
  }
  unsetenv("TAVRIN_ROUNDED");
  EXPECT_TRUE(AttemptAntiAliasedPanel(display, canvas, gc, style, 40, 30, 340, 110, 1.0, on));
  style.rounded = false;
  EXPECT_FALSE(AttemptAntiAliasedPanel(display, canvas, gc, style, 40, 30, 340, 110, 1.0, on));
}

TEST(AntiAliasedPanelShape, RadiusFollowsTheFontAndThePanelSize) {
  XFontStruct font{};
  PanelStyle style;
  style.panelFont = &font;
  struct Case {
    int fontHeight, w, h, radius;
  };
  const Case cases[] = {{16, 300, 80, 10}, {16, 200, 80, 8}, {60, 300, 80, 26}, {60, 200, 80, 20},
                        {16, 200, 90, 10}, {10, 200, 80, 8}, {16, 10, 10, 5},   {16, 200, 3, 1}};
  for (const Case& c : cases) {
    font.ascent = c.fontHeight - 4;
    font.descent = 4;
    EXPECT_EQ(PanelCornerRadius(style, c.w, c.h, kToolkitStyle), c.radius) << c.fontHeight << " " << c.w << "x" << c.h;
  }
  style.panelFont = nullptr;
  EXPECT_EQ(PanelCornerRadius(style, 300, 80, kToolkitStyle), 10);
}

TEST(AntiAliasedPanelShape, GradientLightensTheTopAndDarkensTheBottom) {
  const PanelGradient g = PanelGradientOf(Rgb{60, 70, 80}, kToolkitStyle);
  EXPECT_EQ(g.fillTop.red, 74);
  EXPECT_EQ(g.fillTop.green, 83);
  EXPECT_EQ(g.fillTop.blue, 92);
  EXPECT_EQ(g.fillBottom.red, 57);
  EXPECT_EQ(g.fillBottom.green, 67);  // 66.5 rounds away from zero
  EXPECT_EQ(g.fillBottom.blue, 76);
}

TEST(AntiAliasedPanelShape, OnlyExactZeroOrOffRefuse) {
  EXPECT_TRUE(RoundedPanelsAllowedBy(nullptr));
  EXPECT_FALSE(RoundedPanelsAllowedBy("0"));
  EXPECT_FALSE(RoundedPanelsAllowedBy("off"));
  EXPECT_TRUE(RoundedPanelsAllowedBy("OFF"));
  EXPECT_TRUE(RoundedPanelsAllowedBy("0x"));
  EXPECT_TRUE(RoundedPanelsAllowedBy("off "));
}

}  // namespace
