#include <gtest/gtest.h>

#include <cstdlib>

#include "support/gdi_objects.h"
#include "drawing_fixture.h"
#include "graphics/draw_state.h"
#include "graphics/realise.h"

using namespace drawing_test;
using xgraphics::BeginDraw;
using xgraphics::DrawBracket;
using xgraphics::DrawState;
using xgraphics::EndDraw;

namespace {

DWORD LiveGdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

class DrawStateTest : public DrawingTest {
 protected:
  xdisplay::DrawableRecord& Record(Drawable drawable) { return *xdisplay::LookupDrawable(drawable); }
};

TEST(PixelToColorref, SwapsRedAndBlueAndDropsTheTopByte) {
  EXPECT_EQ(xgraphics::PixelToColorref(0x00123456), 0x00563412u);
  EXPECT_EQ(xgraphics::PixelToColorref(0xFF0000FF), 0x00FF0000u);
  EXPECT_EQ(xgraphics::PixelToColorref(0x0000FF00), 0x0000FF00u);
}

TEST(RasterOpFor, MapsFiveFunctionsAndCopiesForTheRest) {
  const std::map<int, int> mapped = {
      {GXclear, R2_BLACK}, {GXnoop, R2_NOP}, {GXxor, R2_XORPEN}, {GXinvert, R2_NOT}, {GXset, R2_WHITE}};
  for (int function = -2; function <= 17; ++function) {
    auto it = mapped.find(function);
    EXPECT_EQ(xgraphics::RasterOpFor(function), it == mapped.end() ? R2_COPYPEN : it->second) << function;
  }
}

struct PenCase {
  int line_width, line_style, cap_style, join_style;
  int32_t width;
  uint32_t style_bits;
};

TEST(PenAttributes, FollowTheLineFields) {
  const PenCase cases[] = {
      {1, LineSolid, CapButt, JoinMiter, 1, 0x2200},
      {0, LineSolid, CapNotLast, JoinMiter, 1, 0x2200},
      {-5, 7, 9, 9, 1, 0x2200},
      {1, LineSolid, CapRound, JoinMiter, 1, 0x2000},
      {4, LineOnOffDash, CapProjecting, JoinBevel, 4, 0x1101},
      {3, LineDoubleDash, CapButt, JoinRound, 3, 0x0201},
  };
  for (const PenCase& c : cases) {
    _XGC gc;
    gc.line_width = c.line_width;
    gc.line_style = c.line_style;
    gc.cap_style = c.cap_style;
    gc.join_style = c.join_style;
    EXPECT_EQ(xgraphics::PenWidth(gc), c.width) << c.line_width;
    EXPECT_EQ(xgraphics::PenStyleBits(gc), c.style_bits) << c.line_width;
  }
}

// The next call with the same GC finds its state selected; under the plain
// rule the device context is put back after every call.
TEST_F(DrawStateTest, TheGcStaysSelectedUnlessThePlainRuleRuns) {
  GC gc = NewGC();
  XSetFunction(display_, gc, GXxor);
  for (bool plain : {false, true}) {
    Pixmap target = NewPixmap(4, 4);
    HDC dc = Record(target).dc;
    int rop_before = GetROP2(dc);
    xgraphics::SetRealiseInFull(plain);
    {
      DrawBracket bracket(Record(target), gc, false);
      EXPECT_EQ(bracket.dc(), dc);
      EXPECT_EQ(GetROP2(dc), R2_XORPEN);
      EXPECT_NE(bracket.state().pen, nullptr);
      EXPECT_NE(bracket.state().brush, nullptr);
    }
    xgraphics::SetRealiseInFull(false);
    EXPECT_EQ(GetROP2(dc), plain ? rop_before : R2_XORPEN) << plain;
  }
}

TEST_F(DrawStateTest, HollowCallsTakeTheStockNullBrush) {
  Pixmap target = NewPixmap(4, 4);
  DrawBracket bracket(Record(target), NewGC(), true);
  EXPECT_EQ(bracket.state().brush, GetStockObject(NULL_BRUSH));
  EXPECT_EQ(bracket.state().brush_shared, 1);
}

HGDIOBJ SelectedFont(HDC dc) {
  HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, font);
  return font;
}

// A GC whose font id names no GDI font draws in the device context's own
// font, also right after a call that left a loaded font selected.
TEST_F(DrawStateTest, AGcWithoutALoadedFontGetsTheDeviceContextsOwnFontBack) {
  Pixmap target = NewPixmap(4, 4);
  HDC dc = Record(target).dc;
  const HGDIOBJ own = SelectedFont(dc);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"DejaVu Sans");
  ASSERT_NE(font, nullptr);
  xdisplay::FontTable()[900] = {font, nullptr};
  xdisplay::FontTable()[901] = {nullptr, nullptr};
  GC gc = NewGC();
  for (Font id : {Font(900), Font(901), Font(900), Font(902), Font(900)}) {
    XSetFont(display_, gc, id);
    { DrawBracket bracket(Record(target), gc, false); }
    EXPECT_EQ(SelectedFont(dc), id == 900 ? font : own) << id;
  }
}

// A font that drawing left selected is taken out of the device context
// when it is freed, so that it can be deleted.
TEST_F(DrawStateTest, FreeingAFontLeftSelectedDeletesIt) {
  SKIP_UNLESS_GDI_OBJECTS_COUNTED();
  Pixmap target = NewPixmap(40, 20);
  GC gc = NewGC();
  XFillRectangle(display_, target, gc, 0, 0, 1, 1);
  DWORD before = LiveGdiObjects();
  XFontStruct* font = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(font, nullptr);
  XSetFont(display_, gc, font->fid);
  XDrawString(display_, target, gc, 2, 15, "Ag", 2);
  XFreeFont(display_, font);
  EXPECT_EQ(LiveGdiObjects(), before);
  XDrawString(display_, target, gc, 2, 15, "Ag", 2);
}

TEST_F(DrawStateTest, EveryBeginDrawAdvancesTheTargetsDrawCount) {
  Pixmap target = NewPixmap(4, 4);
  GC gc = NewGC();
  for (int i = 1; i <= 3; ++i) {
    DrawBracket bracket(Record(target), gc, i % 2 == 0);
    EXPECT_EQ(DrawCount(target), i);
  }
}

TEST_F(DrawStateTest, TheDrawCountWrapsAroundAtItsEnd) {
  Pixmap target = NewPixmap(1, 1);
  Record(target).draw_count = 2147483647;
  XDrawPoint(display_, target, NewGC(), 0, 0);
  EXPECT_EQ(DrawCount(target), -2147483647 - 1);
}

TEST_F(DrawStateTest, EndDrawWithoutDeviceContextDoesNothing) {
  DrawState state;
  EndDraw(state);
  EXPECT_EQ(state.dc, nullptr);
}

TEST_F(DrawStateTest, GcsWithEqualAttributesShareOnePenAndBrush) {
  Pixmap target = NewPixmap(4, 4);
  GC first = NewGC(0x00123456);
  GC second = NewGC(0x00123456);
  XSetBackground(display_, second, 0x00ABCDEF);
  DrawState a, b;
  BeginDraw(a, Record(target), first, false);
  HPEN pen = a.pen;
  HBRUSH brush = a.brush;
  EndDraw(a);
  BeginDraw(b, Record(target), second, false);
  EXPECT_EQ(b.pen, pen);
  EXPECT_EQ(b.brush, brush);
  EXPECT_EQ(b.pen_shared, 1);
  EXPECT_EQ(b.brush_shared, 1);
  EndDraw(b);
}

TEST_F(DrawStateTest, ThinSolidWidthsShareTheCosmeticPenButRoundCapsDoNot) {
  Pixmap target = NewPixmap(4, 4);
  GC gc = NewGC(0x00345678);
  auto pen_for = [&](int width, int cap) {
    XSetLineAttributes(display_, gc, width, LineSolid, cap, JoinMiter);
    DrawBracket bracket(Record(target), gc, false);
    return bracket.state().pen;
  };
  HPEN thin = pen_for(1, CapButt);
  EXPECT_EQ(pen_for(0, CapButt), thin);
  EXPECT_EQ(pen_for(-5, CapButt), thin);
  EXPECT_NE(pen_for(1, CapRound), thin);
}

TEST_F(DrawStateTest, WarmCachesCreateNoGdiObject) {
  Pixmap target = NewPixmap(16, 16);
  Pixmap mask = NewMask({"#.#", ".#."});
  GC gc = NewGC(0x00456789);
  XSetClipMask(display_, gc, mask);
  XFillRectangle(display_, target, gc, 0, 0, 8, 8);
  XDrawLine(display_, target, gc, 0, 0, 5, 5);
  DWORD before = LiveGdiObjects();
  XFillRectangle(display_, target, gc, 0, 0, 8, 8);
  XDrawLine(display_, target, gc, 0, 0, 5, 5);
  XDrawRectangle(display_, target, gc, 1, 1, 3, 3);
  EXPECT_EQ(LiveGdiObjects(), before);
}

// A rectangle list is not cached: its region is built when the list or
// the origin changed since the target's last call, and deleted at its end.
TEST_F(DrawStateTest, RectangleListsAreBuiltOnlyWhenTheyChange) {
  SKIP_UNLESS_GDI_OBJECTS_COUNTED();
  Pixmap target = NewPixmap(8, 8);
  GC gc = NewGC(0x00567890);
  XRectangle rectangle{1, 1, 2, 2};
  XSetClipRectangles(display_, gc, 0, 0, &rectangle, 1, 0);
  size_t cached = xgraphics::ClipRegionCacheSize();
  XFillRectangle(display_, target, gc, 0, 0, 8, 8);
  DWORD before = LiveGdiObjects();
  {
    DrawBracket bracket(Record(target), gc, false);
    EXPECT_EQ(bracket.state().region, nullptr);
  }
  for (int origin : {1, 2}) {
    if (origin == 1) XSetClipOrigin(display_, gc, origin, 0);
    if (origin == 2) XSetClipRectangles(display_, gc, 1, 0, &rectangle, 1, 0);
    DrawBracket bracket(Record(target), gc, false);
    EXPECT_EQ(bracket.state().region != nullptr, origin == 1) << origin;
    EXPECT_EQ(bracket.state().region_shared, 0);
    EXPECT_EQ(LiveGdiObjects(), before + (origin == 1)) << origin;
  }
  EXPECT_EQ(LiveGdiObjects(), before);
  EXPECT_EQ(xgraphics::ClipRegionCacheSize(), cached);
}

// A 3 by 1 mask with the words 0, 7, 0 at the clip origin (10, 20) lets
// exactly the pixel (11, 20) through.
TEST_F(DrawStateTest, MaskWordsThatAreNonZeroClipInTargetCoordinates) {
  Pixmap target = NewPixmap(16, 24);
  Pixmap mask = NewPixmap(3, 1, 1);
  xdisplay::LookupDrawable(mask)->pixels[1] = 7;
  GC gc = NewGC();
  XSetClipMask(display_, gc, mask);
  XSetClipOrigin(display_, gc, 10, 20);
  XFillRectangle(display_, target, gc, 0, 0, 16, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(PixelAt(target, x, y), x == 11 && y == 20 ? kInk : kPaper) << x << "," << y;
}

TEST_F(DrawStateTest, DrawingIntoAMaskMakesItsNextUseBuildAFreshRegion) {
  Pixmap target = NewPixmap(4, 1);
  Pixmap mask = NewMask({"#..."});
  GC clipped = NewGC();
  XSetClipMask(display_, clipped, mask);
  XFillRectangle(display_, target, clipped, 0, 0, 4, 1);
  EXPECT_EQ(Picture(target), Rows({"#..."}));

  size_t cached = xgraphics::ClipRegionCacheSize();
  GC mask_gc = NewGC(1);
  XFillRectangle(display_, mask, mask_gc, 2, 0, 1, 1);
  XFillRectangle(display_, target, clipped, 0, 0, 4, 1);
  EXPECT_EQ(xgraphics::ClipRegionCacheSize(), cached + 1);
  Fill(target, kPaper);
  XFillRectangle(display_, target, clipped, 0, 0, 4, 1);
  EXPECT_EQ(Picture(target), Rows({"#.#."}));
  EXPECT_EQ(xgraphics::ClipRegionCacheSize(), cached + 1);
}

// After a reopen the same XID names a new mask with the same draw count; the
// region cached for the old mask must not clip for the new one.
TEST_F(DrawStateTest, AMaskOfAReopenedDisplayIsNotTakenForTheOldOne) {
  auto stamp = [&](const char* mask_row) {
    Pixmap target = NewPixmap(4, 1);
    Pixmap mask = NewMask({mask_row});
    GC gc = NewGC();
    XSetClipMask(display_, gc, mask);
    XFillRectangle(display_, target, gc, 0, 0, 4, 1);
    std::string picture = Picture(target);
    XCloseDisplay(display_);
    display_ = XOpenDisplay(nullptr);
    return picture;
  };
  EXPECT_EQ(stamp("#..."), Rows({"#..."}));
  EXPECT_EQ(stamp("...#"), Rows({"...#"}));
}

TEST_F(DrawStateTest, AFreedMaskNoLongerClips) {
  Pixmap target = NewPixmap(3, 1);
  Pixmap mask = NewMask({"#.."});
  GC gc = NewGC();
  XSetClipMask(display_, gc, mask);
  XFillRectangle(display_, target, gc, 0, 0, 3, 1);
  XFreePixmap(display_, mask);
  XSetForeground(display_, gc, 0x00FFFFFF);
  XFillRectangle(display_, target, gc, 0, 0, 3, 1);
  EXPECT_EQ(Picture(target, {{0x00FFFFFF, 'w'}}), Rows({"www"}));
}

// The limits are process-wide and never reset, so they are reached in a child
// process that the other tests do not share.
TEST(DrawStateCacheLimits, PastTheLimitEndDrawDeletesTheExtraObjects) {
  SKIP_UNLESS_GDI_OBJECTS_COUNTED();
  EXPECT_EXIT(
      {
        Display* display = XOpenDisplay(nullptr);
        Pixmap target = XCreatePixmap(display, 1, 2, 2, 32);
        GC gc = XCreateGC(display, 1, 0, nullptr);
        for (uint32_t colour = 0; xgraphics::PenCacheSize() < xgraphics::kPenCacheLimit ||
                                  xgraphics::BrushCacheSize() < xgraphics::kBrushCacheLimit;
             ++colour) {
          XSetForeground(display, gc, 0x00100000 + colour);
          XFillRectangle(display, target, gc, 0, 0, 1, 1);
        }
        XSetForeground(display, gc, 0x00ABCDEF);
        DWORD before = LiveGdiObjects();
        bool unshared;
        {
          DrawBracket bracket(*xdisplay::LookupDrawable(target), gc, false);
          unshared = bracket.state().pen && !bracket.state().pen_shared && bracket.state().brush &&
                     !bracket.state().brush_shared && LiveGdiObjects() == before + 2;
        }
        bool ok = unshared && LiveGdiObjects() == before && xgraphics::PenCacheSize() == xgraphics::kPenCacheLimit &&
                  xgraphics::BrushCacheSize() == xgraphics::kBrushCacheLimit;
        XCloseDisplay(display);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DrawStateCacheLimits, PastTheRegionLimitMaskRegionsAreDeletedByEndDraw) {
  EXPECT_EXIT(
      {
        Display* display = XOpenDisplay(nullptr);
        Pixmap target = XCreatePixmap(display, 1, 2, 2, 32);
        Pixmap mask = XCreatePixmap(display, 1, 1, 1, 1);
        GC gc = XCreateGC(display, 1, 0, nullptr);
        XSetClipMask(display, gc, mask);
        for (int origin = 0; xgraphics::ClipRegionCacheSize() < xgraphics::kClipRegionCacheLimit; ++origin) {
          XSetClipOrigin(display, gc, origin, 0);
          XFillRectangle(display, target, gc, 0, 0, 1, 1);
        }
        XSetClipOrigin(display, gc, -1, -1);
        DWORD before = LiveGdiObjects();
        bool unshared;
        {
          DrawBracket bracket(*xdisplay::LookupDrawable(target), gc, false);
          unshared = bracket.state().region && !bracket.state().region_shared;
        }
        bool ok = unshared && LiveGdiObjects() == before &&
                  xgraphics::ClipRegionCacheSize() == xgraphics::kClipRegionCacheLimit;
        XCloseDisplay(display);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
