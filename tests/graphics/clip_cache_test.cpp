// The regions cached for clip masks: bounded by the memory they take, and
// given back when their mask is freed, when the display closes, and when the
// mask is written without a drawing bracket.
#include <algorithm>

#include "drawing_fixture.h"
#include "graphics/realise.h"
#include "platform/win32.h"

namespace drawing_test {
namespace {

DWORD LiveGdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

using ClipCacheTest = DrawingTest;

// A 256 x 256 checkerboard is 32768 runs, half a megabyte of region; drawn
// into every frame, each frame asks for a new one. Kept without bound, 150
// frames would hold 75 MB.
TEST_F(ClipCacheTest, AMaskChangedEveryFrameKeepsTheCacheWithinItsBytes) {
  constexpr int kSide = 256, kFrames = 150;
  Pixmap mask = NewPixmap(kSide, kSide, 1);
  uint32_t* words = xdisplay::LookupDrawable(mask)->pixels;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) words[y * kSide + x] = (x + y) % 2;
  Pixmap target = NewPixmap(kSide, kSide);
  GC stamp = NewGC(), pen = NewGC(1);
  XSetClipMask(display_, stamp, mask);
  const DWORD objectsBefore = LiveGdiObjects();
  size_t most = 0;
  bool emptied = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    XDrawPoint(display_, mask, pen, frame % kSide, 0);
    const size_t before = xgraphics::ClipRegionCacheBytes();
    XFillRectangle(display_, target, stamp, 0, 0, kSide, kSide);
    const size_t after = xgraphics::ClipRegionCacheBytes();
    emptied = emptied || after < before;
    most = std::max(most, after);
    ASSERT_LE(after, xgraphics::kClipRegionCacheBytes) << "frame " << frame;
  }
  EXPECT_TRUE(emptied);
  EXPECT_GT(most, xgraphics::kClipRegionCacheBytes / 2);
  EXPECT_LE(LiveGdiObjects(), objectsBefore + xgraphics::kClipRegionCacheBytes / (kSide * kSide * 8) + 8);
  EXPECT_EQ(PixelAt(target, 3, 4), kInk);
  EXPECT_EQ(PixelAt(target, 2, 4), 0u);
}

TEST_F(ClipCacheTest, FreeingAMaskOrClosingTheDisplayGivesItsRegionsBack) {
  Pixmap target = NewPixmap(8, 8);
  Pixmap kept = NewMask({"#.#.", ".#.#"}), freed = NewMask({"##..", "..##"});
  GC gc = NewGC();
  for (Pixmap mask : {kept, freed}) {
    XSetClipMask(display_, gc, mask);
    for (int origin = 0; origin < 3; ++origin) {
      XSetClipOrigin(display_, gc, origin, origin);
      XFillRectangle(display_, target, gc, 0, 0, 8, 8);
    }
  }
  const Pixmap unused = NewPixmap(2, 2);
  const DWORD beforeUnused = LiveGdiObjects();
  XFreePixmap(display_, unused);
  const DWORD pixmapObjects = beforeUnused - LiveGdiObjects();
  const size_t cached = xgraphics::ClipRegionCacheSize();
  const DWORD objects = LiveGdiObjects();
  XFreePixmap(display_, freed);
  EXPECT_EQ(xgraphics::ClipRegionCacheSize(), cached - 3);
  EXPECT_EQ(LiveGdiObjects(), objects - pixmapObjects - 3);
  XCloseDisplay(display_);
  EXPECT_EQ(xgraphics::ClipRegionCacheSize(), 0u);
  EXPECT_EQ(xgraphics::ClipRegionCacheBytes(), 0u);
  display_ = XOpenDisplay(nullptr);
}

// XPutImage without a clip writes the pixels straight, without the bracket
// that advances draw_count; the mask's next use must still see them.
TEST_F(ClipCacheTest, AMaskWrittenByAnUnclippedPutImageClipsByItsNewPixels) {
  Pixmap target = NewPixmap(4, 1);
  Pixmap mask = NewMask({"#..."});
  GC stamp = NewGC();
  XSetClipMask(display_, stamp, mask);
  XFillRectangle(display_, target, stamp, 0, 0, 4, 1);
  EXPECT_EQ(Picture(target), Rows({"#..."}));

  uint32_t words[4] = {0, 0, 1, 1};
  XImage* image = XCreateImage(display_, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(words), 4, 1, 32, 0);
  GC plain = NewGC();
  ASSERT_EQ(XPutImage(display_, mask, plain, image, 0, 0, 0, 0, 4, 1), 1);
  image->data = nullptr;
  XDestroyImage(image);
  Fill(target, kPaper);
  XFillRectangle(display_, target, stamp, 0, 0, 4, 1);
  EXPECT_EQ(Picture(target), Rows({"..##"}));
}

}  // namespace
}  // namespace drawing_test
