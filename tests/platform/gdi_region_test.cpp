// Regions: creation, the five combine modes with their results, queries,
// and the banded form, checked against a plain grid of booleans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "gdi_canvas.h"
#include "platform/gdi/region.h"

namespace {

constexpr int kGrid = 24;
using Grid = std::vector<std::vector<bool>>;

Grid EmptyGrid() { return Grid(kGrid, std::vector<bool>(kGrid, false)); }

Grid GridOf(HRGN region) {
  Grid grid = EmptyGrid();
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) grid[y][x] = PtInRegion(region, x - 2, y - 2);
  return grid;
}

const gdi::Region& RegionOf(HRGN handle) {
  std::lock_guard lock(gdi::GdiMutex());
  return gdi::Find<gdi::RegionObject>(handle)->Settled();
}

// The banded invariant, written out plainly.
void ExpectBanded(HRGN handle) {
  const std::vector<RECT>& rects = RegionOf(handle).rects;
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    ASSERT_LT(r.left, r.right);
    ASSERT_LT(r.top, r.bottom);
    if (i == 0) continue;
    const RECT& p = rects[i - 1];
    if (p.top == r.top) {
      ASSERT_EQ(p.bottom, r.bottom);
      ASSERT_LT(p.right, r.left) << "spans of a band overlap or touch";
    } else {
      ASSERT_LE(p.bottom, r.top) << "bands overlap";
    }
  }
  // Touching bands never hold the same spans.
  size_t begin = 0;
  std::vector<std::pair<size_t, size_t>> bands;
  for (size_t i = 1; i <= rects.size(); ++i)
    if (i == rects.size() || rects[i].top != rects[begin].top) {
      bands.emplace_back(begin, i);
      begin = i;
    }
  for (size_t b = 1; b < bands.size(); ++b) {
    auto [p0, p1] = bands[b - 1];
    auto [c0, c1] = bands[b];
    if (rects[p0].bottom != rects[c0].top || p1 - p0 != c1 - c0) continue;
    bool same = true;
    for (size_t k = 0; k < p1 - p0; ++k)
      same = same && rects[p0 + k].left == rects[c0 + k].left && rects[p0 + k].right == rects[c0 + k].right;
    ASSERT_FALSE(same) << "touching bands with equal spans";
  }
}

HRGN RandomRegion(std::mt19937& random, int count) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  std::uniform_int_distribution<int> coordinate(-2, kGrid - 2);
  for (int i = 0; i < count; ++i) {
    HRGN piece = CreateRectRgn(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
    CombineRgn(region, region, piece, RGN_OR);
    DeleteObject(piece);
  }
  return region;
}

bool Expected(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

int ExpectedComplexity(HRGN region) {
  size_t count = RegionOf(region).rects.size();
  return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TEST(GdiRegion, EveryModeMatchesTheGridOnGeneratedRegions) {
  std::mt19937 random(7);
  for (int round = 0; round < 150; ++round) {
    HRGN a = RandomRegion(random, 1 + round % 6), b = RandomRegion(random, 1 + round % 4);
    Grid ga = GridOf(a), gb = GridOf(b);
    for (int mode = RGN_AND; mode <= RGN_COPY; ++mode) {
      HRGN out = CreateRectRgn(0, 0, 0, 0);
      int result = CombineRgn(out, a, b, mode);
      ExpectBanded(out);
      EXPECT_EQ(result, ExpectedComplexity(out));
      Grid got = GridOf(out);
      for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
          ASSERT_EQ(got[y][x], Expected(mode, ga[y][x], gb[y][x]))
              << "round " << round << " mode " << mode << " at " << x - 2 << "," << y - 2;
      DeleteObject(out);
    }
    DeleteObject(a);
    DeleteObject(b);
  }
}

struct ResultCase {
  RECT a, b;
  int mode;
  int result;
  RECT box;
};

TEST(GdiRegion, CombineGivesTheRegionTypeOfTheNormalisedResult) {
  const ResultCase cases[] = {
      {{0, 0, 4, 4}, {4, 0, 8, 4}, RGN_OR, SIMPLEREGION, {0, 0, 8, 4}},      // side by side merge
      {{0, 0, 4, 4}, {0, 4, 4, 9}, RGN_OR, SIMPLEREGION, {0, 0, 4, 9}},      // stacked merge
      {{0, 0, 4, 4}, {5, 0, 8, 4}, RGN_OR, COMPLEXREGION, {0, 0, 8, 4}},
      {{0, 0, 4, 4}, {4, 4, 8, 8}, RGN_AND, NULLREGION, {0, 0, 0, 0}},
      {{0, 0, 4, 4}, {2, 2, 8, 8}, RGN_AND, SIMPLEREGION, {2, 2, 4, 4}},
      {{0, 0, 4, 4}, {0, 0, 4, 4}, RGN_XOR, NULLREGION, {0, 0, 0, 0}},
      {{0, 0, 8, 4}, {0, 0, 4, 4}, RGN_DIFF, SIMPLEREGION, {4, 0, 8, 4}},
      {{0, 0, 8, 8}, {2, 2, 4, 4}, RGN_DIFF, COMPLEXREGION, {0, 0, 8, 8}},
      {{1, 2, 3, 4}, {50, 50, 60, 60}, RGN_COPY, SIMPLEREGION, {1, 2, 3, 4}},
      {{0, 0, 0, 0}, {1, 1, 2, 2}, RGN_COPY, NULLREGION, {0, 0, 0, 0}},
  };
  for (const ResultCase& c : cases) {
    HRGN a = CreateRectRgn(c.a.left, c.a.top, c.a.right, c.a.bottom);
    HRGN b = CreateRectRgn(c.b.left, c.b.top, c.b.right, c.b.bottom);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.result) << "mode " << c.mode;
    RECT box{-1, -1, -1, -1};
    EXPECT_EQ(GetRgnBox(out, &box), c.result);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    for (HRGN r : {a, b, out}) EXPECT_TRUE(DeleteObject(r));
  }
}

TEST(GdiRegion, BadModesAndHandlesFailAndLeaveTheDestination) {
  HRGN a = CreateRectRgn(0, 0, 4, 4), out = CreateRectRgn(1, 1, 2, 2);
  EXPECT_EQ(CombineRgn(out, a, a, 0), ERROR);
  EXPECT_EQ(CombineRgn(out, a, a, 6), ERROR);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(nullptr, a, a, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_COPY), SIMPLEREGION);  // the second source is not looked at
  HRGN stale = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(stale);
  EXPECT_EQ(CombineRgn(out, stale, a, RGN_AND), ERROR);
  EXPECT_FALSE(PtInRegion(stale, 0, 0));
  RECT box;
  EXPECT_EQ(GetRgnBox(stale, &box), ERROR);
  EXPECT_EQ(GetRgnBox(a, nullptr), ERROR);
  EXPECT_FALSE(DeleteObject(stale));
  DeleteObject(a);
  DeleteObject(out);
}

TEST(GdiRegion, RectanglesExcludeTheirRightAndBottomAndAreNormalised) {
  HRGN region = CreateRectRgn(5, 7, 1, 2);  // reversed corners
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 7);
  EXPECT_TRUE(PtInRegion(region, 1, 2));
  EXPECT_TRUE(PtInRegion(region, 4, 6));
  EXPECT_FALSE(PtInRegion(region, 5, 6));
  EXPECT_FALSE(PtInRegion(region, 4, 7));
  EXPECT_EQ(OffsetRgn(region, 10, -2), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(region, 11, 0));
  EXPECT_EQ(OffsetRgn(region, INT32_MAX, 0), ERROR);
  EXPECT_TRUE(PtInRegion(region, 11, 0));
  DeleteObject(region);
  HRGN empty = CreateRectRgn(3, 3, 3, 9);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(box.right, 0);
  DeleteObject(empty);
}

// A mask scan adds one-row runs in row order with dst == src1; that path
// appends in place and must give exactly the region the general combine
// gives for the same runs.
TEST(GdiRegion, RowRunsInRowOrderBuildTheSameRegionAsTheGeneralCombine) {
  std::mt19937 random(11);
  std::bernoulli_distribution set(0.45);
  const int width = 128, height = 80;
  std::vector<std::vector<bool>> mask(height, std::vector<bool>(width));
  for (int y = 0; y < height; ++y) {
    // Some rows repeat the row above, so bands merge and split again.
    if (y > 0 && y % 3 != 0) {
      mask[y] = mask[y - 1];
      if (y % 5 == 0) mask[y][width - 1] = true;
      continue;
    }
    for (int x = 0; x < width; ++x) mask[y][x] = set(random);
  }
  HRGN fast = CreateRectRgn(0, 0, 0, 0);
  HRGN general = CreateRectRgn(0, 0, 0, 0);
  HRGN scratch = CreateRectRgn(0, 0, 0, 0);
  int runs = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width;) {
      if (!mask[y][x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < width && mask[y][x]) ++x;
      HRGN piece = CreateRectRgn(start, y, x, y + 1);
      CombineRgn(fast, fast, piece, RGN_OR);
      CombineRgn(scratch, general, piece, RGN_OR);  // a third handle: the general path
      CombineRgn(general, scratch, nullptr, RGN_COPY);
      DeleteObject(piece);
      ++runs;
    }
  EXPECT_GT(runs, 1500);
  ExpectBanded(fast);
  const auto& a = RegionOf(fast).rects;
  const auto& b = RegionOf(general).rects;
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].left, b[i].left);
    ASSERT_EQ(a[i].top, b[i].top);
    ASSERT_EQ(a[i].right, b[i].right);
    ASSERT_EQ(a[i].bottom, b[i].bottom);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ASSERT_EQ(bool(PtInRegion(fast, x, y)), mask[y][x]);
  for (HRGN r : {fast, general, scratch}) DeleteObject(r);
}

TEST(GdiRegion, SelectClipRgnCopiesTheRegionAndNullRemovesClipping) {
  GdiCanvas canvas(4, 4);
  HRGN region = CreateRectRgn(1, 1, 3, 3);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), region), SIMPLEREGION);
  // Changing or deleting the caller's region afterwards leaves the clip.
  HRGN other = CreateRectRgn(0, 0, 1, 1);
  CombineRgn(region, region, other, RGN_OR);
  EXPECT_TRUE(DeleteObject(region));
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(canvas.dc(), copy), 1);
  RECT box;
  EXPECT_EQ(GetRgnBox(copy, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(reinterpret_cast<intptr_t>(SelectObject(canvas.dc(), other)), SIMPLEREGION);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(canvas.dc(), copy), 0);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), reinterpret_cast<HRGN>(intptr_t(0x5550))), ERROR);
  EXPECT_EQ(SelectClipRgn(nullptr, other), ERROR);
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), empty), NULLREGION);
  for (HRGN r : {other, copy, empty}) DeleteObject(r);
}

TEST(GdiRegion, RegionsAreCountedWhileAlive) {
  DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before + 1);
  DeleteObject(region);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

HRGN FromData(const std::vector<RECT>& rects) {
  std::vector<char> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(rects.size()), 0, RECT{}};
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, DWORD(bytes.size()), data);
}

void ExpectSameRects(HRGN a, HRGN b, int round) {
  const auto& x = RegionOf(a).rects;
  const auto& y = RegionOf(b).rects;
  ASSERT_EQ(x.size(), y.size()) << "round " << round;
  for (size_t i = 0; i < x.size(); ++i)
    ASSERT_TRUE(x[i].left == y[i].left && x[i].top == y[i].top && x[i].right == y[i].right &&
                x[i].bottom == y[i].bottom)
        << "round " << round << " rectangle " << i;
}

// Rectangles in row order, in reverse row order and shuffled, touching,
// overlapping or apart: a union with one rectangle at a time and
// ExtCreateRegion give the region of the general combine, and every
// CombineRgn its kind.
TEST(GdiRegion, UnionsInAnyOrderMatchTheGeneralCombine) {
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    std::vector<RECT> rects;
    const int rows = 1 + int(random() % 12), height = 1 + int(random() % 3);
    const bool overlapping = round % 4 == 3;
    for (int row = 0; row < rows; ++row) {
      for (int x = int(random() % 4); x < 40; x += 1 + int(random() % 6)) {
        const int width = 1 + int(random() % 5);
        const int top = overlapping ? int(random() % 30) : row * height;
        rects.push_back(RECT{x, top, x + width, top + (overlapping ? 1 + int(random() % 9) : height)});
        if (random() % 7 == 0) rects.push_back(RECT{x, top, x, top + 1});  // empty
        x += width;
      }
    }
    if (round % 3 == 1) {
      // Rows from the bottom up, each still from the left.
      std::stable_sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top > b.top; });
    } else if (round % 3 == 2) {
      std::shuffle(rects.begin(), rects.end(), random);
    }
    HRGN united = CreateRectRgn(0, 0, 0, 0), general = CreateRectRgn(0, 0, 0, 0), scratch = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
      HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      const int kind = CombineRgn(united, united, piece, RGN_OR);
      const int want = CombineRgn(scratch, general, piece, RGN_OR);
      CombineRgn(general, scratch, nullptr, RGN_COPY);
      DeleteObject(piece);
      ASSERT_EQ(kind, want) << "round " << round;
    }
    HRGN built = FromData(rects);
    ASSERT_NE(built, nullptr);
    ExpectBanded(united);
    ExpectBanded(built);
    ExpectSameRects(united, general, round);
    ExpectSameRects(built, general, round);
    for (HRGN r : {united, general, scratch, built}) DeleteObject(r);
  }
}

TEST(GdiRegion, ExtCreateRegionTakesOnlyWholeRectangleDataAndNoTransform) {
  std::vector<char> bytes(sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 2, 0, RECT{}};
  const RECT rects[2] = {{5, 5, 9, 6}, {0, 0, 3, 2}};
  std::memcpy(data->Buffer, rects, sizeof(rects));
  HRGN region = ExtCreateRegion(nullptr, DWORD(bytes.size()), data);
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(PtInRegion(region, 2, 1));
  EXPECT_TRUE(PtInRegion(region, 8, 5));
  EXPECT_FALSE(PtInRegion(region, 4, 4));
  DeleteObject(region);
  const XFORM scale{2, 0, 0, 2, 0, 0}, identity{1, 0, 0, 1, 0, 0};
  EXPECT_EQ(ExtCreateRegion(&scale, DWORD(bytes.size()), data), nullptr);
  region = ExtCreateRegion(&identity, DWORD(bytes.size()), data);
  EXPECT_NE(region, nullptr);
  DeleteObject(region);
  EXPECT_EQ(ExtCreateRegion(nullptr, DWORD(bytes.size() - 1), data), nullptr);  // the last rectangle cut short
  EXPECT_EQ(ExtCreateRegion(nullptr, 0, nullptr), nullptr);
  data->rdh.iType = 2;
  EXPECT_EQ(ExtCreateRegion(nullptr, DWORD(bytes.size()), data), nullptr);
}

}  // namespace
