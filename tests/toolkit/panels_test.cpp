#include <gtest/gtest.h>

#include <string>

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

}  // namespace
