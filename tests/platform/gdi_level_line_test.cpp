// Solid level lines are drawn as one span; generated lines under every
// raster operation and clip agree with the per-pixel rule: the pixels from
// the first point up to the last, left out, mixed one by one.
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

TEST(GdiLevelLineTest, AgreesWithThePerPixelRule) {
  constexpr int kWidth = 48, kHeight = 6;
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
      clip = CreateRectRgn(left, top, left + 1 + int(random() % 20), top + 1 + int(random() % 4));
    }
    SelectClipRgn(dc, clip);
    int y = int(random() % (kHeight + 2)) - 1;
    int x0 = int(random() % (kWidth + 20)) - 10, x1 = int(random() % (kWidth + 20)) - 10;
    MoveToEx(dc, x0, y, nullptr);
    LineTo(dc, x1, y);
    uint32_t pen_pixel = (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        bool on_line = py == y && x0 != x1 && (x1 > x0 ? px >= x0 && px < x1 : px <= x0 && px > x1);
        bool visible = !clip || PtInRegion(clip, px, py);
        uint32_t old_pixel = before[py * kWidth + px];
        uint32_t expected = on_line && visible ? Mix(mode, pen_pixel, old_pixel) : old_pixel;
        ASSERT_EQ(pixels[py * kWidth + px], expected)
            << "round " << round << " mode " << mode << " line " << x0 << ".." << x1 << " at " << px << "," << py;
      }
    SelectClipRgn(dc, nullptr);
    if (clip) DeleteObject(clip);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
}

}  // namespace
