// A list of filled rectangles leaves out what its earlier rectangles filled;
// the pixels and the drawing counts are those of one XFillRectangle each.
#include <algorithm>
#include <random>
#include <vector>

#include "drawing_fixture.h"

namespace drawing_test {
namespace {

using FillRectanglesTest = DrawingTest;

TEST_F(FillRectanglesTest, AListDrawsAsItsRectanglesOneByOne) {
  std::mt19937 random(5);
  constexpr int kSide = 40;
  for (int round = 0; round < 400; ++round) {
    Pixmap list = NewPixmap(kSide, kSide), single = NewPixmap(kSide, kSide);
    Fill(list, kPaper);
    Fill(single, kPaper);
    GC gc = NewGC(0x00112233u + uint32_t(random() % 1000));
    if (random() % 3 == 0) {
      XRectangle clip[2] = {{short(random() % 20), short(random() % 20), 15, 12}, {25, 5, 10, 30}};
      XSetClipRectangles(display_, gc, int(random() % 5) - 2, int(random() % 5) - 2, clip, 1 + int(random() % 2),
                         Unsorted);
    }
    if (random() % 4 == 0) XSetFunction(display_, gc, GXxor);
    // A tile or stipple: the list makes its brush once, each single fill anew.
    const unsigned patternWidth = 3 + random() % 5, patternHeight = 2 + random() % 5;
    Pixmap pattern = NewPixmap(patternWidth, patternHeight);
    uint32_t* bits = xdisplay::LookupDrawable(pattern)->pixels;
    for (unsigned k = 0; k < patternWidth * patternHeight; ++k) bits[k] = random() % 2 ? 0x00AABBCCu : 0;
    if (int style = int(random() % 4); style != FillSolid) {
      XSetTile(display_, gc, pattern);
      XSetStipple(display_, gc, pattern);
      XSetFillStyle(display_, gc, style);
      XSetTSOrigin(display_, gc, int(random() % 7) - 3, int(random() % 7) - 3);
    }
    std::vector<XRectangle> rectangles(1 + random() % 12);
    for (XRectangle& r : rectangles)
      r = XRectangle{short(int(random() % 56) - 8), short(int(random() % 56) - 8), uint16_t(random() % 30),
                     uint16_t(random() % 30)};
    XFillRectangles(display_, list, gc, rectangles.data(), int(rectangles.size()));
    for (const XRectangle& r : rectangles) XFillRectangle(display_, single, gc, r.x, r.y, r.width, r.height);
    const auto* a = xdisplay::LookupDrawable(list);
    const auto* b = xdisplay::LookupDrawable(single);
    ASSERT_TRUE(std::equal(a->pixels, a->pixels + kSide * kSide, b->pixels)) << "round " << round;
    ASSERT_EQ(DrawCount(list), DrawCount(single));
    XFreeGC(display_, gc);
    XFreePixmap(display_, list);
    XFreePixmap(display_, single);
    XFreePixmap(display_, pattern);
  }
}

// A GC whose clip mask, tile or stipple is the target: each element changes
// the mask the next one is clipped by or the pattern it is painted with, so
// nothing may be left out.
TEST_F(FillRectanglesTest, AListClippedByItsOwnTargetDrawsAsItsRectanglesOneByOne) {
  std::mt19937 random(11);
  constexpr int kSide = 12;
  for (int round = 0; round < 300; ++round) {
    Pixmap list = NewPixmap(kSide, kSide), single = NewPixmap(kSide, kSide);
    auto* a = xdisplay::LookupDrawable(list);
    auto* b = xdisplay::LookupDrawable(single);
    for (int i = 0; i < kSide * kSide; ++i) a->pixels[i] = b->pixels[i] = random() % 3 == 0 ? 0x5 + i : 0;
    const uint32_t foreground = random() % 2 ? 0 : 0x00445566u;
    const int originX = int(random() % 5) - 2, originY = int(random() % 5) - 2;
    GC listGc = NewGC(foreground), singleGc = NewGC(foreground);
    if (round % 3 == 1) {
      XSetClipMask(display_, listGc, list);
      XSetClipMask(display_, singleGc, single);
      XSetClipOrigin(display_, listGc, originX, originY);
      XSetClipOrigin(display_, singleGc, originX, originY);
    } else {
      const bool tiled = round % 3 == 0;
      (tiled ? XSetTile : XSetStipple)(display_, listGc, list);
      (tiled ? XSetTile : XSetStipple)(display_, singleGc, single);
      XSetFillStyle(display_, listGc, tiled ? FillTiled : FillOpaqueStippled);
      XSetFillStyle(display_, singleGc, tiled ? FillTiled : FillOpaqueStippled);
      XSetTSOrigin(display_, listGc, originX, originY);
      XSetTSOrigin(display_, singleGc, originX, originY);
    }
    std::vector<XRectangle> rectangles(2 + random() % 5);
    for (XRectangle& r : rectangles)
      r = XRectangle{short(random() % kSide), short(random() % kSide), uint16_t(1 + random() % 8),
                     uint16_t(1 + random() % 8)};
    XFillRectangles(display_, list, listGc, rectangles.data(), int(rectangles.size()));
    for (const XRectangle& r : rectangles) XFillRectangle(display_, single, singleGc, r.x, r.y, r.width, r.height);
    ASSERT_TRUE(std::equal(a->pixels, a->pixels + kSide * kSide, b->pixels)) << "round " << round;
    XFreeGC(display_, listGc);
    XFreeGC(display_, singleGc);
    XFreePixmap(display_, list);
    XFreePixmap(display_, single);
  }
}

}  // namespace
}  // namespace drawing_test
