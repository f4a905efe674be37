// The rasteriser's sizes, its worked example and the edge cases of its
// per-pixel rule, read from the buffers it returns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "tavrin/tavrin.h"
#include "toolkit/rounded_shape_rule.h"
#include "toolkit/shape_cases.h"
#include "toolkit/shape_profile.h"

namespace {

RoundedShapeParams WorkedExample() {
  RoundedShapeParams p;
  p.shapeWidth = 100;
  p.shapeHeight = 50;
  p.cornerRadius = 8;
  p.borderWidth = 1;
  p.shadowOffset = 6;
  p.shadowBlur = 16;
  p.shadowOpacity = 0.45;
  p.fillTop = Rgb{200, 10, 60};
  p.fillBottom = Rgb{20, 220, 90};
  p.borderRgb = Rgb{255, 255, 255};
  p.backdrop = Rgb{13, 17, 23};
  return p;
}

uint32_t Pack(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

struct Shape {
  ShapePixels pixels;
  std::vector<uint8_t> coverage;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t Pixel(int col, int row) const { return pixels[size_t(row) * size_t(width) + size_t(col)]; }
  uint8_t Coverage(int col, int row) const { return coverage[size_t(row) * size_t(width) + size_t(col)]; }
};

Shape Rasterize(const RoundedShapeParams& p) {
  Shape s;
  s.pixels = RasterizeRoundedShape(p, &s.coverage, &s.width, &s.height);
  return s;
}

TEST(RoundedShape, WorkedExampleGivesItsSizesBoundsAndShadowPixel) {
  const RoundedShapeParams p = WorkedExample();
  const ShapeBounds b = ComputeShapeBounds(p);
  EXPECT_EQ(b.padding, 24);
  EXPECT_EQ(b.firstStraight, 14);
  EXPECT_EQ(b.lastStraight, 41);
  EXPECT_TRUE(b.fastPath);
  const ShapeSample left = SampleRoundedShape(p, -1, 25);
  EXPECT_EQ(left.coverage, 0.0);
  EXPECT_EQ(left.shadowAlpha, 0.2039337158203125);
  const Shape s = Rasterize(p);
  EXPECT_EQ(s.width, 148);
  EXPECT_EQ(s.height, 98);
  EXPECT_EQ(s.pixels.size(), 148u * 98u);
  EXPECT_EQ(s.coverage.size(), 148u * 98u);
  EXPECT_EQ(s.Pixel(23, 49), Pack(10, 14, 18));
  EXPECT_EQ(s.Coverage(23, 49), 52);
  // Whatever the fill colours.
  RoundedShapeParams other = p;
  other.fillTop = other.fillBottom = other.borderRgb = Rgb{0, 0, 0};
  const Shape t = Rasterize(other);
  EXPECT_EQ(t.Pixel(23, 49), Pack(10, 14, 18));
  EXPECT_EQ(t.Coverage(23, 49), 52);
}

TEST(RoundedShape, WithoutShadowTheTwoPixelRingIsBackdrop) {
  for (double opacity : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
    RoundedShapeParams p = WorkedExample();
    p.shadowOpacity = opacity;
    const Shape s = Rasterize(p);
    ASSERT_EQ(s.width, 104) << opacity;
    ASSERT_EQ(s.height, 54) << opacity;
    const uint32_t backdrop = Pack(13, 17, 23);
    for (int row = 0; row < s.height; ++row) {
      for (int col = 0; col < s.width; ++col) {
        const bool ring = row < 2 || row >= s.height - 2 || col < 2 || col >= s.width - 2;
        if (!ring) continue;
        ASSERT_EQ(s.Pixel(col, row), backdrop) << opacity << " at " << col << "," << row;
        ASSERT_EQ(s.Coverage(col, row), 0) << opacity << " at " << col << "," << row;
      }
    }
  }
}

TEST(RoundedShape, OneBorderPixelIsAnEvenMixAndNoBorderLeavesTheFill) {
  RoundedShapeParams p = WorkedExample();
  const int row = 24 + 25;
  const Rgb fill = MixRgb(p.fillTop, p.fillBottom, 25.0 / 49.0);
  EXPECT_EQ(Rasterize(p).Pixel(24, row), PackRgb(MixRgb(fill, p.borderRgb, 0.5)));
  EXPECT_EQ(Rasterize(p).Pixel(25, row), PackRgb(fill));
  p.borderWidth = 0;
  EXPECT_EQ(Rasterize(p).Pixel(24, row), PackRgb(fill));
}

TEST(RoundedShape, HeightOneTakesTheTopFill) {
  RoundedShapeParams p = WorkedExample();
  p.shapeHeight = 1;
  p.cornerRadius = 0;
  p.borderWidth = 0;
  const Shape s = Rasterize(p);
  for (int col = 24; col < 124; ++col) ASSERT_EQ(s.Pixel(col, 24), Pack(200, 10, 60)) << col;
}

TEST(RoundedShape, RowsAreMirrorImagesForOddAndEvenWidths) {
  for (int32_t width : {41, 42}) {
    RoundedShapeParams p = WorkedExample();
    p.shapeWidth = width;
    const Shape s = Rasterize(p);
    ASSERT_EQ(s.width % 2, width % 2);
    for (int row = 0; row < s.height; ++row) {
      for (int col = 0; col < s.width; ++col) {
        ASSERT_EQ(s.Pixel(col, row), s.Pixel(s.width - 1 - col, row)) << width << " at " << col << "," << row;
        ASSERT_EQ(s.Coverage(col, row), s.Coverage(s.width - 1 - col, row));
      }
    }
  }
}

// '.' no coverage, '#' full coverage, '+' partial coverage of a corner arc.
TEST(RoundedShape, CornerArcsGivePartialCoverageOnly) {
  RoundedShapeParams p;
  p.shapeWidth = 8;
  p.shapeHeight = 8;
  p.cornerRadius = 3;
  p.shadowOpacity = 0;
  const Shape s = Rasterize(p);
  std::string picture;
  for (int row = 0; row < s.height; ++row) {
    for (int col = 0; col < s.width; ++col) {
      const uint8_t c = s.Coverage(col, row);
      picture += c == 0 ? '.' : c == 255 ? '#' : '+';
    }
    picture += '\n';
  }
  EXPECT_EQ(picture,
            "............\n"
            "............\n"
            "...++##++...\n"
            "..+######+..\n"
            "..+######+..\n"
            "..########..\n"
            "..########..\n"
            "..+######+..\n"
            "..+######+..\n"
            "...++##++...\n"
            "............\n"
            "............\n");
}

TEST(RoundedShape, BuffersTooLargeRaiseTheLengthErrorAndCacheNothing) {
  const ShapeProfileCounts before = ShapeProfileCountsNow();
  RoundedShapeParams p = WorkedExample();
  struct Size {
    int32_t width, height, blur;
  };
  const Size sizes[] = {{std::numeric_limits<int32_t>::max(), 3, 16},
                        {2'000'000'000, 2'000'000'000, 16},
                        {3, 3, std::numeric_limits<int32_t>::max()},
                        {1, 1, -40}};
  for (const Size& size : sizes) {
    p.shapeWidth = size.width;
    p.shapeHeight = size.height;
    p.shadowBlur = size.blur;
    std::vector<uint8_t> coverage;
    EXPECT_THROW(RasterizeRoundedShape(p, &coverage, nullptr, nullptr), std::length_error) << size.width;
    EXPECT_TRUE(coverage.empty());
  }
  const ShapeProfileCounts after = ShapeProfileCountsNow();
  EXPECT_EQ(after.seen, before.seen);
  EXPECT_EQ(after.profiles, before.profiles);
  EXPECT_EQ(after.builds, before.builds);
}

}  // namespace

namespace {

// Halves away from zero, exactly: the cases are written out, since some C
// libraries' llround turns 0.49999999999999994 into 1.
TEST(RoundHalfAway, AgreesWithLround) {
  const struct {
    double value;
    int64_t rounded;
  } cases[] = {{0.0, 0},
               {-0.0, 0},
               {0.49999999999999994, 0},
               {0.5, 1},
               {1.5, 2},
               {2.5, 3},
               {-0.5, -1},
               {-1.5, -2},
               {-2.49999999999999956, -2},
               {254.5, 255},
               {4503599627370495.5, 4503599627370496},
               {4503599627370497.0, 4503599627370497},
               {0x1p61 + 512.0, (int64_t(1) << 61) + 512},
               {-0x1p61, -(int64_t(1) << 61)},
               {0x1p62, int64_t(1) << 62},
               {1e-300, 0},
               {127.49999, 127}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> spread(-300.0, 300.0);
  for (int i = 0; i < 100000; ++i) {
    const double v = spread(random);
    ASSERT_EQ(RoundHalfAway(v), std::llround(v)) << v;
    const double half = std::floor(v) + 0.5;
    ASSERT_EQ(RoundHalfAway(half), std::llround(half)) << half;
  }
}

}  // namespace
