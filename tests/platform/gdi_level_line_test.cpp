// Solid level lines are drawn as one span and upright ones as one column;
// generated lines under every raster operation and clip agree with the
// per-pixel rule: the pixels from the first point up to the last, left out,
// mixed one by one.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/win32.h"
#include "support/dib_canvas.h"

namespace {

// The binary raster operation's truth table over (pen, destination) bits.
uint32_t Mix(int mode, uint32_t pen, uint32_t dest) {
  uint32_t table = uint32_t(mode - 1), out = 0;
  if (table & 1) out |= ~pen & ~dest;
  if (table & 2) out |= ~pen & dest;
  if (table & 4) out |= pen & ~dest;
  if (table & 8) out |= pen & dest;
  return out & 0x00FFFFFFu;
}

TEST(GdiLevelLineTest, LevelAndUprightLinesAgreeWithThePerPixelRule) {
  constexpr int kWidth = 48, kHeight = 40;
  std::mt19937 random(21);
  testing_support::DibCanvas canvas(kWidth, kHeight);
  HDC dc = canvas.dc();
  uint32_t* pixels = canvas.pixels();
  for (int round = 0; round < 2000; ++round) {
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = random() & 0x00FFFFFFu;
    std::vector<uint32_t> before(pixels, pixels + kWidth * kHeight);
    int mode = 1 + int(random() % 16);
    COLORREF colour = random() & 0x00FFFFFFu;
    HPEN pen = CreatePen(PS_SOLID, random() % 2, colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    SetROP2(dc, mode);
    HRGN clip = nullptr;
    if (random() % 2) {
      int left = int(random() % kWidth), top = int(random() % kHeight);
      clip = CreateRectRgn(left, top, left + 1 + int(random() % 20), top + 1 + int(random() % 20));
    }
    SelectClipRgn(dc, clip);
    // A line runs from a to b along its axis at c across it.
    const bool upright = round % 2;
    const int across = upright ? kWidth : kHeight, along = upright ? kHeight : kWidth;
    int c = int(random() % (across + 2)) - 1;
    int a = int(random() % (along + 20)) - 10, b = int(random() % (along + 20)) - 10;
    if (upright) {
      MoveToEx(dc, c, a, nullptr);
      LineTo(dc, c, b);
    } else {
      MoveToEx(dc, a, c, nullptr);
      LineTo(dc, b, c);
    }
    uint32_t pen_pixel = (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        int p = upright ? py : px, q = upright ? px : py;
        bool on_line = q == c && a != b && (b > a ? p >= a && p < b : p <= a && p > b);
        bool visible = !clip || PtInRegion(clip, px, py);
        uint32_t old_pixel = before[py * kWidth + px];
        uint32_t expected = on_line && visible ? Mix(mode, pen_pixel, old_pixel) : old_pixel;
        ASSERT_EQ(pixels[py * kWidth + px], expected)
            << "round " << round << " mode " << mode << (upright ? " upright " : " level ") << a << ".." << b
            << " at " << c << ", pixel " << px << "," << py;
      }
    SelectClipRgn(dc, nullptr);
    if (clip) DeleteObject(clip);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
}

}  // namespace
