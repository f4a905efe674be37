// The GC attribute calls beyond the creation values: what XGetGCValues
// reads back, what XCopyGC copies, and the values XSetDashes refuses.
#include <gtest/gtest.h>

#include "X11/Xlib.h"

namespace {

// Opens a display for each test and closes it afterwards. A test need not free what NewGC() gives
// it, because closing the display frees the GCs still in the list.
class GcAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override { display_ = XOpenDisplay(nullptr); }
  void TearDown() override { XCloseDisplay(display_); }
  GC NewGC() { return XCreateGC(display_, RootWindow(display_, 0), 0, nullptr); }
  Display* display_ = nullptr;
};

// Bits 0 to GCLastBit (22) make 0x7FFFFF. Taking away GCClipMask (bit 19) and GCDashList (bit 21)
// leaves 0x57FFFF. Plain subtraction works because both are single bits that are set. They have to
// go because XGetGCValues refuses a mask that holds either of them.
constexpr uint32_t kReadable = (1u << (GCLastBit + 1)) - 1 - GCClipMask - GCDashList;

TEST_F(GcAttributesTest, SettersAreReadBackComponentByComponent) {
  GC gc = NewGC();
  XGCValues fresh{};
  ASSERT_TRUE(XGetGCValues(display_, gc, kReadable, &fresh));
  EXPECT_EQ(fresh.function, GXcopy);
  EXPECT_EQ(fresh.plane_mask, AllPlanes);
  // The X protocol's own defaults are a background of 1 and a line width of 0. A new GC here
  // starts with white and 1 instead, so both are pinned by number.
  EXPECT_EQ(fresh.background, 0x00FFFFFFu);
  EXPECT_EQ(fresh.line_width, 1);
  EXPECT_EQ(fresh.fill_style, FillSolid);
  EXPECT_EQ(fresh.arc_mode, ArcPieSlice);
  EXPECT_EQ(fresh.subwindow_mode, ClipByChildren);
  EXPECT_EQ(fresh.graphics_exposures, True);

  // One call sets four components: foreground, background, function and plane mask, in that order.
  XSetState(display_, gc, 0x10, 0x20, GXxor, 0x0F0F);
  XSetFillStyle(display_, gc, FillOpaqueStippled);
  XSetFillRule(display_, gc, WindingRule);
  XSetTile(display_, gc, 7);
  XSetStipple(display_, gc, 8);
  XSetTSOrigin(display_, gc, -3, 4);
  XSetArcMode(display_, gc, ArcChord);
  XSetSubwindowMode(display_, gc, IncludeInferiors);
  XSetGraphicsExposures(display_, gc, False);
  const char dashes[] = {2, 5};
  // The dash list cannot be read back, so only the return value and the offset, 3, show that the
  // call took effect.
  ASSERT_TRUE(XSetDashes(display_, gc, 3, dashes, 2));
  XGCValues v{};
  ASSERT_TRUE(XGetGCValues(display_, gc, kReadable, &v));
  EXPECT_EQ(v.foreground, 0x10u);
  EXPECT_EQ(v.background, 0x20u);
  EXPECT_EQ(v.function, GXxor);
  EXPECT_EQ(v.plane_mask, 0x0F0Fu);
  EXPECT_EQ(v.fill_style, FillOpaqueStippled);
  EXPECT_EQ(v.fill_rule, WindingRule);
  EXPECT_EQ(v.tile, 7u);
  EXPECT_EQ(v.stipple, 8u);
  EXPECT_EQ(v.ts_x_origin, -3);
  EXPECT_EQ(v.ts_y_origin, 4);
  EXPECT_EQ(v.arc_mode, ArcChord);
  EXPECT_EQ(v.subwindow_mode, IncludeInferiors);
  EXPECT_EQ(v.graphics_exposures, False);
  EXPECT_EQ(v.dash_offset, 3);

  // Only the components asked for are written.
  XGCValues one{};
  // 99 is not the GC's line width, which is still 1, so a write outside the mask would show.
  one.line_width = 99;
  ASSERT_TRUE(XGetGCValues(display_, gc, GCTile, &one));
  EXPECT_EQ(one.tile, 7u);
  EXPECT_EQ(one.line_width, 99);
}

// XChangeGC and XCreateGC keep to the colours, lines, function, font, clip
// and arc mode; the other components change through their own calls only.
TEST_F(GcAttributesTest, ChangeGcLeavesTheComponentsOfTheirOwnCalls) {
  XGCValues values{};
  // Each value differs from the one a new GC has, so a component that was wrongly taken over would
  // show below. Arc mode is the counter-check: its bit is honoured at creation, which proves that
  // the mask and values were read.
  values.fill_style = FillTiled;
  values.tile = 5;
  values.plane_mask = 1;
  values.dash_offset = 3;
  values.arc_mode = ArcChord;
  GC gc = XCreateGC(display_, RootWindow(display_, 0), GCFillStyle | GCTile | GCPlaneMask | GCDashOffset | GCArcMode,
                    &values);
  XGCValues v{};
  ASSERT_TRUE(XGetGCValues(display_, gc, kReadable, &v));
  EXPECT_EQ(v.fill_style, FillSolid);
  EXPECT_EQ(v.tile, 0u);
  EXPECT_EQ(v.plane_mask, AllPlanes);
  EXPECT_EQ(v.dash_offset, 0);
  EXPECT_EQ(v.arc_mode, ArcChord);
}

TEST_F(GcAttributesTest, BadRequestsAreRefused) {
  GC gc = NewGC();
  XGCValues v{};
  EXPECT_FALSE(XGetGCValues(display_, gc, GCClipMask, &v));
  EXPECT_FALSE(XGetGCValues(display_, gc, GCDashList, &v));
  // Bit 23 is the first one past GCLastBit. Reading refuses such a bit, while XChangeGC ignores it
  // and still returns 1.
  EXPECT_FALSE(XGetGCValues(display_, gc, 1u << 23, &v));
  EXPECT_FALSE(XGetGCValues(display_, nullptr, GCFunction, &v));
  EXPECT_FALSE(XGetGCValues(display_, gc, GCFunction, nullptr));
  // A dash of length 0 makes the whole list invalid, although the 3 before it is fine.
  const char zero[] = {3, 0};
  EXPECT_FALSE(XSetDashes(display_, gc, 1, zero, 2));
  EXPECT_FALSE(XSetDashes(display_, gc, 1, zero, 0));
  EXPECT_FALSE(XSetDashes(display_, gc, 1, nullptr, 1));
  // The refused calls carried offset 1. Reading 0 shows that the arguments are checked before
  // anything is stored.
  ASSERT_TRUE(XGetGCValues(display_, gc, GCDashOffset, &v));
  EXPECT_EQ(v.dash_offset, 0);
  EXPECT_FALSE(XCopyGC(display_, nullptr, GCFunction, gc));
  // Setters ignore a null or freed GC; the other calls refuse it.
  EXPECT_EQ(XSetFillStyle(display_, nullptr, FillTiled), 1);
  EXPECT_EQ(XGContextFromGC(nullptr), 0u);
  // After XFreeGC the pointer serves only as a value that must no longer be recognised. No GC is
  // created between here and the last check, since a new one could get the same address and be
  // taken for this one.
  GC freed = NewGC();
  XFreeGC(display_, freed);
  EXPECT_EQ(XSetTile(display_, freed, 3), 1);
  EXPECT_FALSE(XGetGCValues(display_, freed, GCFunction, &v));
  EXPECT_FALSE(XCopyGC(display_, gc, GCFunction, freed));
  EXPECT_EQ(XGContextFromGC(freed), 0u);
}

TEST_F(GcAttributesTest, CopyGcCopiesTheMaskedComponentsOnly) {
  GC from = NewGC(), to = NewGC();
  XSetForeground(display_, from, 0x42);
  XSetLineAttributes(display_, from, 5, LineOnOffDash, CapRound, JoinBevel);
  XSetFillStyle(display_, from, FillTiled);
  XSetTile(display_, from, 11);
  XRectangle clip{1, 2, 3, 4};
  XSetClipRectangles(display_, from, 5, 6, &clip, 1, Unsorted);
  // The mask names the fill style but not the tile, and the x origin but not the y origin. The
  // copy must therefore end with tile 0 and origin (5, 0), though the source has tile 11 and
  // origin (5, 6).
  ASSERT_TRUE(XCopyGC(display_, from, GCForeground | GCFillStyle | GCClipMask | GCClipXOrigin, to));
  XGCValues v{};
  ASSERT_TRUE(XGetGCValues(display_, to, kReadable, &v));
  EXPECT_EQ(v.foreground, 0x42u);
  EXPECT_EQ(v.fill_style, FillTiled);
  EXPECT_EQ(v.tile, 0u);
  EXPECT_EQ(v.line_width, 1);
  EXPECT_EQ(v.clip_x_origin, 5);
  EXPECT_EQ(v.clip_y_origin, 0);
  // The clip rectangles came along: a fill through the copy clips alike.
  Pixmap target = XCreatePixmap(display_, RootWindow(display_, 0), 8, 8, 24);
  // The copied style is FillTiled while the tile stayed 0, so the fill is made solid to paint with
  // the foreground. The origin goes back to (0, 0) so that the clip rectangle lies wholly inside
  // the 8 x 8 target.
  XSetFillStyle(display_, to, FillSolid);
  XSetClipOrigin(display_, to, 0, 0);
  XFillRectangle(display_, target, to, 0, 0, 8, 8);
  XImage* image = XGetImage(display_, target, 0, 0, 8, 8, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // The rectangle {1, 2, 3, 4} covers columns 1 to 3 and rows 2 to 5, so 12 of the 64 pixels take
  // the foreground and (1, 2) is the first of them.
  int painted = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) painted += XGetPixel(image, x, y) == 0x42;
  EXPECT_EQ(painted, 3 * 4);
  EXPECT_EQ(XGetPixel(image, 1, 2), 0x42u);
  XDestroyImage(image);
  EXPECT_NE(XGContextFromGC(from), XGContextFromGC(to));
  EXPECT_NE(XGContextFromGC(from), 0u);
  // It names no font, even while fonts are loaded.
  XFontStruct* font = XLoadQueryFont(display_, "fixed");
  EXPECT_EQ(XQueryFont(display_, XGContextFromGC(from)), nullptr);
  XFreeFont(display_, font);
}

}  // namespace
