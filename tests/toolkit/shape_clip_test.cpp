// Clip rectangles from mask runs: exactly the runs' pixels, in YX-banded
// order, on generated coverage with repeated rows, empty rows and rows that
// differ from their neighbours only in one run.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "tavrin/panel_aa.h"
#include "toolkit/shape_clip.h"

namespace {

std::vector<uint8_t> Covered(const std::vector<MaskRun>& runs, int32_t w, int32_t h) {
  std::vector<uint8_t> pixels(size_t(w) * size_t(h));
  for (const MaskRun& r : runs) {
    for (int32_t x = r.runStart; x < r.runEnd; ++x) pixels[size_t(r.runRow) * size_t(w) + size_t(x)] = 1;
  }
  return pixels;
}

// Counts every pixel of every rectangle, so that an overlap shows as a 2.
std::vector<uint8_t> Covered(const std::vector<XRectangle>& rectangles, int32_t w, int32_t h) {
  std::vector<uint8_t> pixels(size_t(w) * size_t(h));
  for (const XRectangle& r : rectangles) {
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
      for (int32_t x = r.x; x < r.x + r.width; ++x) {
        if (x < w && y < h) ++pixels[size_t(y) * size_t(w) + size_t(x)];
      }
    }
  }
  return pixels;
}

// Bands from the top, each band's rectangles left to right with one top and
// one height, and every rectangle below or right of the one before.
bool YxBanded(const std::vector<XRectangle>& rectangles) {
  for (size_t i = 1; i < rectangles.size(); ++i) {
    const XRectangle& a = rectangles[i - 1];
    const XRectangle& b = rectangles[i];
    const bool sameBand = a.y == b.y && a.height == b.height && a.x + a.width <= b.x;
    if (!sameBand && b.y < a.y + a.height) return false;
  }
  return true;
}

// Rows drawn from a few patterns, so that neighbours often repeat, and now
// and then one byte changed or the whole row left empty.
std::vector<uint8_t> GeneratedCoverage(std::mt19937& random, int32_t w, int32_t h) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<std::vector<uint8_t>> patterns(3, std::vector<uint8_t>(size_t(w)));
  for (auto& pattern : patterns) {
    for (uint8_t& b : pattern) b = pick(0, 2) == 0 ? 0 : 255;
  }
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < h; ++y) {
    std::vector<uint8_t> row = patterns[size_t(pick(0, 2))];
    if (pick(0, 7) == 0) row.assign(size_t(w), 4);
    if (pick(0, 5) == 0 && w > 0) row[size_t(pick(0, w - 1))] ^= 0xFF;
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

TEST(ShapeClip, RectanglesCoverExactlyTheRunsOnGeneratedCoverage) {
  std::mt19937 random(0xc11b);
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t w = std::uniform_int_distribution<int32_t>(1, 40)(random);
    const int32_t h = std::uniform_int_distribution<int32_t>(1, 30)(random);
    const std::vector<uint8_t> coverage = GeneratedCoverage(random, w, h);
    std::vector<MaskRun> runs;
    ExtractMaskRuns(coverage.data(), w, h, runs);
    std::vector<XRectangle> rectangles{XRectangle{9, 9, 9, 9}};  // replaced
    ClipRectanglesOfRuns(runs, rectangles);
    ASSERT_EQ(Covered(rectangles, w, h), Covered(runs, w, h)) << "trial " << trial << ", " << w << "x" << h;
    ASSERT_TRUE(YxBanded(rectangles)) << "trial " << trial;
    ASSERT_LE(rectangles.size(), runs.size()) << "trial " << trial;
  }
}

TEST(ShapeClip, RepeatedRowsShareABandAndAGapOrAChangeStartsANewOne) {
  // Rows 0-2 alike, row 3 empty, rows 4-5 like row 0, row 6 with its second
  // run one pixel longer.
  const std::vector<MaskRun> runs{{0, 1, 3}, {0, 5, 6}, {1, 1, 3}, {1, 5, 6}, {2, 1, 3}, {2, 5, 6},
                                  {4, 1, 3}, {4, 5, 6}, {5, 1, 3}, {5, 5, 6}, {6, 1, 3}, {6, 5, 7}};
  std::vector<XRectangle> rectangles;
  ClipRectanglesOfRuns(runs, rectangles);
  struct Expected {
    short x, y;
    unsigned short width, height;
  };
  const Expected expected[] = {{1, 0, 2, 3}, {5, 0, 1, 3}, {1, 4, 2, 2}, {5, 4, 1, 2}, {1, 6, 2, 1}, {5, 6, 2, 1}};
  ASSERT_EQ(rectangles.size(), std::size(expected));
  for (size_t i = 0; i < rectangles.size(); ++i) {
    EXPECT_EQ(rectangles[i].x, expected[i].x) << i;
    EXPECT_EQ(rectangles[i].y, expected[i].y) << i;
    EXPECT_EQ(rectangles[i].width, expected[i].width) << i;
    EXPECT_EQ(rectangles[i].height, expected[i].height) << i;
  }
}

TEST(ShapeClip, RectangleFieldsBoundTheBufferSize) {
  EXPECT_TRUE(ClipRectanglesFit(32767, 32767));
  EXPECT_FALSE(ClipRectanglesFit(32768, 10));
  EXPECT_FALSE(ClipRectanglesFit(10, 32768));
}

}  // namespace
