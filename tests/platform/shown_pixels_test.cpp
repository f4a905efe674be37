#include "platform/screen/x11/shown_pixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using screen::x11::ShownPixels;

// A stand-in for the server's copy: what arrives is written, nothing else.
void Apply(std::vector<uint32_t>& server, const gdi::PixelSurface& surface, const RECT& sent) {
  for (int32_t y = sent.top; y < sent.bottom; ++y)
    for (int32_t x = sent.left; x < sent.right; ++x) server[size_t(y) * surface.width + x] = surface.Row(y)[x];
}

// Sending only what changed leaves the server with the same pixels as
// sending the whole rectangle every time, on generated changes.
TEST(ShownPixelsTest, TheServerAlwaysHoldsTheSurface) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    int32_t width = 1 + int32_t(random() % 40), height = 1 + int32_t(random() % 30);
    int32_t stride = width + int32_t(random() % 3);
    std::vector<uint32_t> memory(size_t(stride) * height, 0);
    gdi::PixelSurface surface{memory.data(), stride, width, height};
    std::vector<uint32_t> server(size_t(width) * height, 0xDEAD);
    ShownPixels shown;
    for (int step = 0; step < 20; ++step) {
      RECT rect{int32_t(random() % width), int32_t(random() % height), 0, 0};
      rect.right = rect.left + 1 + int32_t(random() % (width - rect.left));
      rect.bottom = rect.top + 1 + int32_t(random() % (height - rect.top));
      int changes = int(random() % 4);
      for (int c = 0; c < changes; ++c) {
        int32_t x = rect.left + int32_t(random() % (rect.right - rect.left));
        int32_t y = rect.top + int32_t(random() % (rect.bottom - rect.top));
        surface.Row(y)[x] = random() & 0xFFFFFF;
      }
      if (random() % 10 == 0) {
        // Lost on the server, as an exposure loses it.
        shown.Forget();
        server.assign(server.size(), 0xDEAD);
      }
      Apply(server, surface, shown.Present(surface, rect));
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
          ASSERT_EQ(server[size_t(y) * width + x], surface.Row(y)[x]) << round << "/" << step << " " << x << "," << y;
    }
  }
}

TEST(ShownPixelsTest, SendsOnlyTheRowsThatChanged) {
  std::vector<uint32_t> memory(10 * 8, 5);
  gdi::PixelSurface surface{memory.data(), 10, 10, 8};
  ShownPixels shown;
  RECT all{0, 0, 10, 8};
  RECT first = shown.Present(surface, RECT{2, 2, 4, 4});
  EXPECT_EQ(first.right - first.left, 10) << "the first present sends everything";
  EXPECT_EQ(first.bottom - first.top, 8);
  RECT none = shown.Present(surface, all);
  EXPECT_EQ(none.right - none.left, 0);
  memory[3 * 10 + 7] = 9;
  memory[5 * 10 + 1] = 9;
  RECT rows = shown.Present(surface, all);
  EXPECT_EQ(rows.left, 0);
  EXPECT_EQ(rows.top, 3);
  EXPECT_EQ(rows.right, 10);
  EXPECT_EQ(rows.bottom, 6);
}

}  // namespace
