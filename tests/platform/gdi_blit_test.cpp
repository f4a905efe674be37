// BitBlt: copies and the other raster operations against a plain
// per-pixel model, overlapping copies within one bitmap in every
// direction, and clipping by the destination only.
#include <gtest/gtest.h>

#include <random>

#include "gdi_canvas.h"

namespace {

constexpr uint32_t kMask = 0x00FFFFFF;

// The rule, one pixel at a time, from a copy of the source taken first.
void PlainBlit(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src, int sw, int sh, int x,
               int y, int cx, int cy, int x1, int y1, DWORD rop, uint32_t pattern,
               const std::vector<std::vector<bool>>* clip) {
  for (int j = 0; j < cy; ++j)
    for (int i = 0; i < cx; ++i) {
      int dx = x + i, dy = y + j, sx = x1 + i, sy = y1 + j;
      if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
      if (clip && !(*clip)[dy][dx]) continue;
      bool sourced = rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT;
      if (sourced && (sx < 0 || sy < 0 || sx >= sw || sy >= sh)) continue;
      uint32_t s = sourced ? src[size_t(sy) * sw + sx] : 0, &d = dst[size_t(dy) * dw + dx];
      switch (rop) {
        case SRCCOPY: d = s; break;
        case SRCAND: d = (s & d) & kMask; break;
        case SRCPAINT: d = (s | d) & kMask; break;
        case SRCINVERT: d = (s ^ d) & kMask; break;
        case PATCOPY: d = pattern; break;
        case DSTINVERT: d = ~d & kMask; break;
        case BLACKNESS: d = 0; break;
        case WHITENESS: d = kMask; break;
      }
    }
}

std::vector<uint32_t> Contents(const GdiCanvas& c) {
  return std::vector<uint32_t>(c.pixels(), c.pixels() + c.width() * c.height());
}

void Randomise(GdiCanvas& c, std::mt19937& random) {
  for (int i = 0; i < c.width() * c.height(); ++i) c.pixels()[i] = random();
}

const DWORD kRops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, PATCOPY, DSTINVERT, BLACKNESS, WHITENESS};

TEST(GdiBlit, EveryRasterOperationMatchesThePlainRuleBetweenBitmaps) {
  std::mt19937 random(21);
  std::uniform_int_distribution<int> pos(-6, 14), size(0, 14);
  for (int round = 0; round < 600; ++round) {
    // Every third round the bitmaps are equally wide and the block spans
    // whole rows, which are one run in memory.
    const bool whole_rows = round % 3 == 0;
    const int source_width = whole_rows ? 13 : 11;
    GdiCanvas source(source_width, 9), target(13, 10);
    Randomise(source, random);
    Randomise(target, random);
    Selected brush(target.dc(), CreateSolidBrush(RGB(1, 2, 3)));
    DWORD rop = kRops[round % std::size(kRops)];
    int x = pos(random), y = pos(random), cx = size(random), cy = size(random), x1 = pos(random), y1 = pos(random);
    if (whole_rows) {
      x = x1 = -int(random() % 3);
      cx = 13 - x + int(random() % 3);
    }
    std::vector<uint32_t> expected = Contents(target);
    PlainBlit(expected, 13, 10, Contents(source), source_width, 9, x, y, cx, cy, x1, y1, rop, 0x00010203, nullptr);
    ASSERT_TRUE(BitBlt(target.dc(), x, y, cx, cy, source.dc(), x1, y1, rop));
    ASSERT_EQ(Contents(target), expected) << "rop " << std::hex << rop << std::dec << " " << x << "," << y << " "
                                          << cx << "x" << cy << " from " << x1 << "," << y1;
  }
}

TEST(GdiBlit, OverlappingCopiesWithinOneBitmapActAsIfCopiedAsideFirst) {
  std::mt19937 random(22);
  std::uniform_int_distribution<int> pos(-3, 12), size(1, 14), offset(-4, 4);
  std::bernoulli_distribution clipped(0.5);
  for (int round = 0; round < 400; ++round) {
    GdiCanvas canvas(16, 12);
    Randomise(canvas, random);
    int x1 = pos(random), y1 = pos(random), x = x1 + offset(random), y = y1 + offset(random);
    int cx = size(random), cy = size(random);
    // Sometimes through a clip of two rectangles on one band, so one row
    // copies in two pieces.
    std::vector<std::vector<bool>> mask(12, std::vector<bool>(16, true));
    bool use_clip = clipped(random);
    if (use_clip) {
      HRGN a = CreateRectRgn(0, 0, 6, 12), b = CreateRectRgn(8, 0, 16, 12);
      CombineRgn(a, a, b, RGN_OR);
      SelectClipRgn(canvas.dc(), a);
      DeleteObject(a);
      DeleteObject(b);
      for (auto& row : mask) row[6] = row[7] = false;
    }
    std::vector<uint32_t> before = Contents(canvas), expected = before;
    PlainBlit(expected, 16, 12, before, 16, 12, x, y, cx, cy, x1, y1, SRCCOPY, 0, use_clip ? &mask : nullptr);
    ASSERT_TRUE(BitBlt(canvas.dc(), x, y, cx, cy, canvas.dc(), x1, y1, SRCCOPY));
    ASSERT_EQ(Contents(canvas), expected) << x1 << "," << y1 << " to " << x << "," << y << " " << cx << "x" << cy
                                          << (use_clip ? " clipped" : "");
  }
}

TEST(GdiBlit, OnlyTheDestinationClipsAndSourceCopiesKeepTheTopByte) {
  GdiCanvas source(4, 4), target(4, 4);
  source.Fill(0xAB00FF00u);
  HRGN clip = CreateRectRgn(1, 1, 3, 3);
  SelectClipRgn(target.dc(), clip);
  HRGN other = CreateRectRgn(0, 0, 1, 1);
  SelectClipRgn(source.dc(), other);  // never consulted
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(1, 1), 0xAB00FF00u);
  EXPECT_EQ(target.At(2, 2), 0xAB00FF00u);
  EXPECT_EQ(target.At(0, 0), GdiCanvas::Word(kPaper));
  EXPECT_EQ(target.At(3, 2), GdiCanvas::Word(kPaper));
  SetROP2(target.dc(), R2_XORPEN);  // the DC's mode does not reach BitBlt
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(1, 1), 0xAB00FF00u);
  DeleteObject(clip);
  DeleteObject(other);
}

TEST(GdiBlit, BadArgumentsFailAndZeroSizesCopyNothing) {
  GdiCanvas source(3, 3), target(3, 3);
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, source.dc(), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 0x00123456));
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, -1, 1, source.dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 0, 3, source.dc(), 0, 0, BLACKNESS));
  EXPECT_EQ(target.Count(GdiCanvas::Word(kPaper)), 9);
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 3, 3, nullptr, 0, 0, BLACKNESS));  // needs no source
  EXPECT_EQ(target.Count(0), 9);
  EXPECT_TRUE(BitBlt(target.dc(), INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MAX, source.dc(), INT32_MIN, 5,
                     SRCCOPY));
}

}  // namespace
