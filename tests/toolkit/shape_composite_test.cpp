// DrawRoundedShape against its rule on generated shapes: a drawable pixel
// takes the rasterised colour where the shape's coverage byte is 5 or more
// and keeps its own everywhere else, on the first draw and on a cached one,
// wherever the shape lands on the drawable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xutil.h"
#include "tavrin/panel_aa.h"
#include "tavrin/rounded_shape.h"
#include "toolkit/rounded_shape_rule.h"
#include "toolkit/shape_cache.h"
#include "toolkit/shape_cases.h"

namespace {

struct Placement {
  int x1, y1, w, h, radius;
  Rgb top, bottom, border;
  double opacity;
  bool ownBackdrop;
  Rgb backdrop;
};

std::string Describe(const Placement& c) {
  char text[200];
  std::snprintf(text, sizeof text, "%dx%d at %d,%d radius %d opacity %.6g top %d,%d,%d backdrop %s", c.w, c.h, c.x1,
                c.y1, c.radius, c.opacity, c.top.red, c.top.green, c.top.blue, c.ownBackdrop ? "own" : "default");
  return text;
}

class Canvas {
 public:
  enum Kind { kPixmap, kWindow };
  Canvas(int width, int height, Kind kind = kPixmap) : width_(width), height_(height) {
    display_ = XOpenDisplay(nullptr);
    const Window root = RootWindow(display_, 0);
    pixmap_ = kind == kPixmap ? XCreatePixmap(display_, root, unsigned(width), unsigned(height), 32)
                              : XCreateSimpleWindow(display_, root, 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
    gc_ = XCreateGC(display_, pixmap_, 0, nullptr);
  }
  ~Canvas() { XCloseDisplay(display_); }

  // Every pixel a different value, so that a pixel left alone shows.
  std::vector<uint32_t> Scramble(std::mt19937& random) {
    std::vector<uint32_t> pixels(size_t(width_) * size_t(height_));
    for (uint32_t& p : pixels) p = random() & 0xFFFFFF;
    XImage* image = XCreateImage(display_, DefaultVisual(display_, 0), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), unsigned(width_), unsigned(height_), 32, 0);
    XPutImage(display_, pixmap_, gc_, image, 0, 0, 0, 0, unsigned(width_), unsigned(height_));
    image->data = nullptr;
    XDestroyImage(image);
    return pixels;
  }

  std::vector<uint32_t> Read() const {
    XImage* image = XGetImage(display_, pixmap_, 0, 0, unsigned(width_), unsigned(height_), AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) pixels[size_t(y) * size_t(width_) + size_t(x)] = uint32_t(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return pixels;
  }

  bool Draw(const Placement& c) {
    return DrawRoundedShape(display_, pixmap_, gc_, c.x1, c.y1, c.x1 + c.w, c.y1 + c.h, c.radius, &c.top, &c.bottom,
                            &c.border, c.opacity, c.ownBackdrop ? &c.backdrop : nullptr);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Display* display() const { return display_; }
  GC gc() const { return gc_; }
  Drawable drawable() const { return pixmap_; }

 private:
  int width_, height_;
  Display* display_;
  Drawable pixmap_;
  GC gc_;
};

// The drawable after the shape, by the per-pixel rule of the rasteriser and
// the coverage threshold of the mask.
std::vector<uint32_t> Expected(const Placement& c, const std::vector<uint32_t>& before, int width, int height) {
  RoundedShapeParams p;
  p.shapeWidth = c.w;
  p.shapeHeight = c.h;
  p.cornerRadius = std::min(c.radius, std::min(c.w, c.h) / 2);
  p.borderWidth = kToolkitStyle.borderWidth;
  p.shadowOffset = kToolkitStyle.shadowOffset;
  p.shadowBlur = kToolkitStyle.shadowBlur;
  p.shadowOpacity = c.opacity * kToolkitStyle.shadowOpacityScale;
  p.fillTop = c.top;
  p.fillBottom = c.bottom;
  p.borderRgb = c.border;
  p.backdrop = c.ownBackdrop ? c.backdrop : kToolkitStyle.defaultBackdrop;
  std::vector<uint8_t> coverage;
  int32_t w = 0, h = 0;
  const ShapePixels shape = RasterizeRoundedShapeReference(p, &coverage, &w, &h);
  const int padding = p.shadowOpacity > 0 ? kToolkitStyle.shadowOffset + kToolkitStyle.shadowBlur + 2 : 2;
  std::vector<uint32_t> after = before;
  for (int32_t row = 0; row < h; ++row) {
    for (int32_t col = 0; col < w; ++col) {
      const int x = c.x1 - padding + col, y = c.y1 - padding + row;
      const size_t at = size_t(row) * size_t(w) + size_t(col);
      if (x < 0 || y < 0 || x >= width || y >= height || coverage[at] < 5) continue;
      after[size_t(y) * size_t(width) + size_t(x)] = shape[at];
    }
  }
  return after;
}

class PlacementGenerator {
 public:
  PlacementGenerator(uint64_t seed, int width, int height) : random_(seed), width_(width), height_(height) {}

  Placement Next() {
    Placement c;
    c.w = Pick(0, 4) == 0 ? Pick(3, 5) : Pick(3, 90);
    c.h = Pick(0, 4) == 0 ? Pick(3, 5) : Pick(3, 70);
    c.radius = Pick(0, 5) == 0 ? 0 : Pick(1, std::min(c.w, c.h) / 2 + 4);
    c.x1 = Pick(-c.w - 30, width_ + 10);
    c.y1 = Pick(-c.h - 30, height_ + 10);
    c.top = Colour();
    c.bottom = Colour();
    c.border = Colour();
    const double opacities[] = {0.0, 0.5, 1.0, Fraction()};
    c.opacity = opacities[Pick(0, 3)];
    c.ownBackdrop = Pick(0, 1) == 1;
    c.backdrop = Colour();
    return c;
  }

  std::mt19937& random() { return random_; }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Fraction() { return std::uniform_real_distribution<double>(0.0, 1.2)(random_); }
  Rgb Colour() { return Rgb{Pick(0, 255), Pick(0, 255), Pick(0, 255)}; }

  std::mt19937 random_;
  int width_, height_;
};

void DrawGeneratedShapes(Canvas& canvas, uint64_t seed, int count) {
  PlacementGenerator cases(seed, canvas.width(), canvas.height());
  for (int i = 0; i < count; ++i) {
    const Placement c = cases.Next();
    for (const char* draw : {"first", "cached"}) {
      const std::vector<uint32_t> before = canvas.Scramble(cases.random());
      ASSERT_TRUE(canvas.Draw(c)) << Describe(c);
      ASSERT_TRUE(shape_cases::SameBytes(draw, Expected(c, before, canvas.width(), canvas.height()), canvas.Read(),
                                         canvas.width()))
          << "case " << i << ": " << Describe(c);
    }
  }
}

TEST(ShapeComposite, FirstAndCachedDrawsFollowTheRuleOnGeneratedShapes) {
  Canvas canvas(200, 140);
  DrawGeneratedShapes(canvas, 0x5eed5, 300);
}

TEST(ShapeComposite, DrawsOnAWindowFollowTheRuleToo) {
  Canvas canvas(160, 120, Canvas::kWindow);
  DrawGeneratedShapes(canvas, 0x3170, 60);
}

// A buffer wider than a clip rectangle's 16-bit fields reach.
TEST(ShapeComposite, AShapeWiderThanRectangleFieldsFollowsTheRule) {
  Canvas canvas(32830, 12);
  std::mt19937 random(7);
  const Placement c{12, 4, 32800, 4, 2, Rgb{200, 10, 10}, Rgb{10, 200, 10}, Rgb{10, 10, 200}, 0.0, false, Rgb{}};
  for (const char* draw : {"first", "cached"}) {
    const std::vector<uint32_t> before = canvas.Scramble(random);
    ASSERT_TRUE(canvas.Draw(c));
    ASSERT_TRUE(shape_cases::SameBytes(draw, Expected(c, before, canvas.width(), canvas.height()), canvas.Read(),
                                       canvas.width()));
  }
}

// Whatever clip the caller's GC holds, the shape is drawn by the rule and
// the GC comes back unclipped with its clip origin at (0, 0): a fill through
// it afterwards reaches every pixel. Both a shape clipped by rectangles and
// one too wide for them, which keeps a mask.
TEST(ShapeComposite, ACallersClipNeitherCutsTheShapeNorOutlivesTheCall) {
  struct Case {
    const char* name;
    int canvasWidth, canvasHeight;
    Placement shape;
  };
  const Rgb red{200, 10, 10}, green{10, 200, 10}, blue{10, 10, 200};
  const Case cases[] = {
      {"rectangles", 120, 90, {20, 15, 60, 40, 30, red, green, blue, 1.0, false, Rgb{}}},
      {"mask", 32830, 12, {12, 4, 32800, 4, 2, red, green, blue, 0.0, false, Rgb{}}},
  };
  enum Prior { kPriorMask, kPriorRectangles, kPriorNoRectangles };
  std::mt19937 random(19);
  for (const Case& c : cases) {
    Canvas canvas(c.canvasWidth, c.canvasHeight);
    Display* display = canvas.display();
    const Pixmap mask = XCreatePixmap(display, RootWindow(display, 0), 4, 4, 1);
    for (Prior prior : {kPriorMask, kPriorRectangles, kPriorNoRectangles}) {
      const std::vector<uint32_t> before = canvas.Scramble(random);
      XRectangle strip{0, 0, 3, 2};
      if (prior == kPriorMask) {
        XSetClipMask(display, canvas.gc(), mask);
        XSetClipOrigin(display, canvas.gc(), 5, 7);
      } else {
        XSetClipRectangles(display, canvas.gc(), 5, 7, &strip, prior == kPriorRectangles ? 1 : 0, Unsorted);
      }
      const std::string what = std::string(c.name) + "-prior-" + std::to_string(int(prior));
      ASSERT_TRUE(canvas.Draw(c.shape)) << what;
      ASSERT_TRUE(shape_cases::SameBytes(what.c_str(), Expected(c.shape, before, canvas.width(), canvas.height()),
                                         canvas.Read(), canvas.width()));
      XGCValues values{};
      ASSERT_TRUE(XGetGCValues(display, canvas.gc(), GCClipXOrigin | GCClipYOrigin, &values)) << what;
      EXPECT_EQ(values.clip_x_origin, 0) << what;
      EXPECT_EQ(values.clip_y_origin, 0) << what;
      XSetForeground(display, canvas.gc(), 0x123456);
      const unsigned w = unsigned(canvas.width()), h = unsigned(canvas.height());
      XFillRectangle(display, canvas.drawable(), canvas.gc(), 0, 0, w, h);
      const std::vector<uint32_t> filled(size_t(canvas.width()) * size_t(canvas.height()), 0x123456);
      ASSERT_TRUE(shape_cases::SameBytes((what + "-fill").c_str(), filled, canvas.Read(), canvas.width()));
    }
  }
}

// A buffer too large for memory raises its error with nothing cached, and
// the next shape draws as if it had never been asked for.
TEST(ShapeComposite, ABufferTooLargeRaisesAndTheNextShapeStillDraws) {
  Canvas canvas(120, 90);
  std::mt19937 random(3);
  const Rgb grey{128, 128, 128};
  const size_t entries = CachedShapeCount();
  const Placement huge{0, 0, 2'000'000'000, 2'000'000'000, 8, grey, grey, grey, 1.0, false, Rgb{}};
  EXPECT_THROW(canvas.Draw(huge), std::length_error);
  EXPECT_EQ(CachedShapeCount(), entries);
  const Placement next{30, 20, 50, 40, 8, Rgb{250, 0, 0}, Rgb{0, 0, 250}, grey, 1.0, false, Rgb{}};
  const std::vector<uint32_t> before = canvas.Scramble(random);
  ASSERT_TRUE(canvas.Draw(next));
  EXPECT_TRUE(shape_cases::SameBytes("after-error", Expected(next, before, canvas.width(), canvas.height()),
                                     canvas.Read(), canvas.width()));
}

}  // namespace
