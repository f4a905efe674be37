// XCopyPlane: one plane of the source as foreground and background, placed
// block for block, through the GC's clip and function.
#include "drawing_fixture.h"

namespace {

using namespace drawing_test;

constexpr uint32_t kBack = 0x000000FF;
const Palette kLegend = {{kPaper, '.'}, {kInk, '#'}, {kBack, 'b'}};

class CopyPlaneTest : public DrawingTest {
 protected:
  // Words whose bit 4 spells out the rows given ('#' set).
  Pixmap Source(std::initializer_list<const char*> rows) {
    Pixmap source = NewPixmap(unsigned(std::string(*rows.begin()).size()), unsigned(rows.size()));
    uint32_t* pixels = xdisplay::LookupDrawable(source)->pixels;
    uint32_t noise = 0x00A5A5A5 & ~0x10u;
    for (const char* row : rows)
      for (const char* c = row; *c; ++c) *pixels++ = (*c == '#' ? 0x10u : 0u) | noise;
    return source;
  }
  GC PlaneGC() {
    GC gc = NewGC(kInk);
    XSetBackground(display_, gc, kBack);
    return gc;
  }
};

TEST_F(CopyPlaneTest, ThePlaneIsDrawnInForegroundAndBackground) {
  Pixmap source = Source({"#..#", ".##."}), target = NewPixmap(6, 4);
  ASSERT_EQ(XCopyPlane(display_, source, target, PlaneGC(), 1, 0, 3, 2, 2, 1, 0x10), 1);
  EXPECT_EQ(Picture(target, kLegend), Rows({"......", "..bb#.", "..##b.", "......"}));

  // A block reaching beyond the source changes only what the source covers.
  Fill(target, kPaper);
  ASSERT_EQ(XCopyPlane(display_, source, target, PlaneGC(), -1, 1, 4, 3, 0, 0, 0x10), 1);
  EXPECT_EQ(Picture(target, kLegend), Rows({".b##..", "......", "......", "......"}));
}

TEST_F(CopyPlaneTest, BitmapsClipsAndFunctionsApply) {
  const char bits[] = {0x05};
  Pixmap bitmap = XCreateBitmapFromData(display_, RootWindow(display_, 0), bits, 4, 1), target = NewPixmap(4, 1);
  GC gc = PlaneGC();
  XRectangle keep{1, 0, 3, 1};
  XSetClipRectangles(display_, gc, 0, 0, &keep, 1, Unsorted);
  ASSERT_EQ(XCopyPlane(display_, bitmap, target, gc, 0, 0, 4, 1, 0, 0, 1), 1);
  EXPECT_EQ(Picture(target, kLegend), Rows({".b#b"}));

  XSetClipMask(display_, gc, None);
  XSetFunction(display_, gc, GXxor);
  Fill(target, kBack);
  ASSERT_EQ(XCopyPlane(display_, bitmap, target, gc, 0, 0, 4, 1, 0, 0, 1), 1);
  EXPECT_EQ(PixelAt(target, 0, 0), kBack ^ kInk);
  EXPECT_EQ(PixelAt(target, 1, 0), 0u);
}

TEST_F(CopyPlaneTest, BadPlanesAndDrawablesDrawNothing) {
  Pixmap source = Source({"##"}), target = NewPixmap(2, 1);
  GC gc = PlaneGC();
  EXPECT_EQ(XCopyPlane(display_, source, target, gc, 0, 0, 2, 1, 0, 0, 0), 0);
  EXPECT_EQ(XCopyPlane(display_, source, target, gc, 0, 0, 2, 1, 0, 0, 0x30), 0);
  EXPECT_EQ(XCopyPlane(display_, 9999, target, gc, 0, 0, 2, 1, 0, 0, 1), 0);
  EXPECT_EQ(XCopyPlane(display_, source, 9999, gc, 0, 0, 2, 1, 0, 0, 1), 0);
  XFreePixmap(display_, source);
  EXPECT_EQ(XCopyPlane(display_, source, target, gc, 0, 0, 2, 1, 0, 0, 1), 0);
  EXPECT_EQ(Picture(target, kLegend), Rows({".."}));
}

}  // namespace
