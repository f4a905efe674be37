// Presenting a window copies only what was drawn since the last present.
// The plain rule is the whole backing store at every flush: after each
// XFlush the screen must hold exactly the backing store, whatever was drawn.
#include <random>
#include <vector>

#include "display/x_window_fixture.h"

namespace {

constexpr int kWidth = 200, kHeight = 150;

class PresentTest : public xtest::XWindowTest {
 protected:
  std::vector<uint32_t> Screen(Window window) {
    testing_support::DibCanvas canvas(kWidth, kHeight);
    canvas.ReadScreen(Handle(window));
    return canvas.Words();
  }
  std::vector<uint32_t> Store(Window window) {
    xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window);
    return std::vector<uint32_t>(record->pixels, record->pixels + size_t(kWidth) * kHeight);
  }
  // Writes a word straight onto the screen, behind the library's back.
  void Poke(Window window, int x, int y, uint32_t word) {
    HDC dc = GetDC(Handle(window));
    SetPixelV(dc, x, y, RGB(word >> 16, (word >> 8) & 0xFF, word & 0xFF));
    ReleaseDC(Handle(window), dc);
  }
  uint32_t Shown(Window window, int x, int y) { return Screen(window)[size_t(y) * kWidth + x]; }
};

TEST_F(PresentTest, AFlushCopiesOnlyWhatWasDrawnSinceTheLastPresent) {
  Window window = MappedWindow(0, 0, kWidth, kHeight, 0);
  GC gc = XCreateGC(display_, window, 0, nullptr);
  XFlush(display_);
  Poke(window, 100, 100, 0x00ABCD);
  XFlush(display_);
  EXPECT_EQ(Shown(window, 100, 100), 0x00ABCDu) << "nothing was drawn, so nothing was copied";
  XSetForeground(display_, gc, 0x123456);
  XDrawPoint(display_, window, gc, 5, 6);
  XFlush(display_);
  EXPECT_EQ(Shown(window, 5, 6), 0x123456u);
  EXPECT_EQ(Shown(window, 100, 100), 0x00ABCDu);
  XFillRectangle(display_, window, gc, 90, 90, 20, 20);
  XFlush(display_);
  EXPECT_EQ(Screen(window), Store(window));
  XFreeGC(display_, gc);
}

TEST_F(PresentTest, WhatAnUnmappedWindowDrewAppearsAtTheNextMap) {
  Window window = MappedWindow(0, 0, kWidth, kHeight, 0);
  GC gc = XCreateGC(display_, window, 0, nullptr);
  XUnmapWindow(display_, window);
  XSetForeground(display_, gc, 0xFF0000);
  XFillRectangle(display_, window, gc, 10, 10, 30, 5);
  XFlush(display_);
  XMapWindow(display_, window);
  EXPECT_EQ(Screen(window), Store(window));
  XFreeGC(display_, gc);
}

// Random drawing of every kind that reaches a window, through clips and
// past the edges, with a flush after every few calls.
TEST_F(PresentTest, GeneratedDrawingAlwaysLeavesTheScreenEqualToTheBackingStore) {
  Window window = MappedWindow(0, 0, kWidth, kHeight, 0, 0x203040);
  GC gc = XCreateGC(display_, window, 0, nullptr);
  XFontStruct* font = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(font, nullptr);
  XSetFont(display_, gc, font->fid);
  Pixmap pixmap = XCreatePixmap(display_, window, 64, 64, 32);
  std::vector<uint32_t> image_pixels(40 * 30);
  XImage* image = XCreateImage(display_, DefaultVisual(display_, 0), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(image_pixels.data()), 40, 30, 32, 0);
  std::mt19937 random(20261224);
  auto coordinate = [&](int limit) { return int(random() % unsigned(limit + 60)) - 30; };
  auto size = [&] { return unsigned(random() % 70); };
  for (int round = 0; round < 400; ++round) {
    XSetForeground(display_, gc, random() & 0xFFFFFF);
    if (random() % 5 == 0) {
      XRectangle clips[2] = {{short(coordinate(kWidth)), short(coordinate(kHeight)), 50, 40},
                             {short(coordinate(kWidth)), short(coordinate(kHeight)), 30, 60}};
      XSetClipRectangles(display_, gc, 0, 0, clips, 2, Unsorted);
    } else if (random() % 3 == 0) {
      XSetClipMask(display_, gc, None);
    }
    const int x = coordinate(kWidth), y = coordinate(kHeight);
    switch (random() % 9) {
      case 0:
        XFillRectangle(display_, window, gc, x, y, size(), size());
        break;
      case 1:
        XDrawLine(display_, window, gc, x, y, coordinate(kWidth), coordinate(kHeight));
        break;
      case 2:
        XDrawPoint(display_, window, gc, x, y);
        break;
      case 3:
        XFillArc(display_, window, gc, x, y, size(), size(), int(random() % 23040), int(random() % 23040));
        break;
      case 4:
        XDrawString(display_, window, gc, x, y, "present", 7);
        break;
      case 5:
        for (uint32_t& p : image_pixels) p = random();
        XPutImage(display_, window, gc, image, 0, 0, x, y, 40, 30);
        break;
      case 6:
        XFillRectangle(display_, pixmap, gc, 0, 0, 64, 64);
        XCopyArea(display_, pixmap, window, gc, 0, 0, size(), size(), x, y);
        break;
      case 7:
        XClearArea(display_, window, x, y, size(), size(), False);
        break;
      case 8:
        XDrawRectangle(display_, window, gc, x, y, size(), size());
        break;
    }
    if (random() % 3 == 0) {
      XFlush(display_);
      ASSERT_EQ(Screen(window), Store(window)) << "after round " << round;
    }
  }
  image->data = nullptr;
  XDestroyImage(image);
  XFreePixmap(display_, pixmap);
  XFreeGC(display_, gc);
}

// A large change goes to the screen in bands of rows; boxes of every height
// and place, large and small, must still leave the screen equal to the
// backing store.
TEST_F(PresentTest, LargeChangesOfAnyShapeReachTheScreenWhole) {
  constexpr int kLargeWidth = 700, kLargeHeight = 420;
  Window window = MappedWindow(0, 0, kLargeWidth, kLargeHeight, 0, 0x102030);
  GC gc = XCreateGC(display_, window, 0, nullptr);
  XFlush(display_);
  std::mt19937 random(1224);
  testing_support::DibCanvas canvas(kLargeWidth, kLargeHeight);
  const xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window);
  for (int round = 0; round < 60; ++round) {
    for (int draw = int(random() % 3); draw >= 0; --draw) {
      XSetForeground(display_, gc, random() & 0xFFFFFF);
      const bool large = random() % 2;
      const int width = large ? 400 + int(random() % 301) : 1 + int(random() % 40);
      const int height = large ? 300 + int(random() % 121) : 1 + int(random() % 40);
      XFillRectangle(display_, window, gc, int(random() % unsigned(kLargeWidth - width + 1)),
                     int(random() % unsigned(kLargeHeight - height + 1)), unsigned(width), unsigned(height));
    }
    XFlush(display_);
    canvas.ReadScreen(Handle(window));
    ASSERT_EQ(canvas.Words(), std::vector<uint32_t>(record->pixels, record->pixels + canvas.Words().size()))
        << "after round " << round;
  }
  XFreeGC(display_, gc);
}

}  // namespace
