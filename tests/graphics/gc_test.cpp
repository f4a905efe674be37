// GoogleTest first: the X headers define None, which its templates use.
#include <gtest/gtest.h>

#include "graphics/gc.h"

#include <string>

#include "X11/Xlib.h"
#include "display/display.h"

namespace {

using xgraphics::GcList;

// The honoured fields of a GC as one comparable text.
std::string Fields(GC gc) {
  // Each entry has the form "name=value " with a space after it, the last one included. The
  // expected texts in this file repeat this order and spacing exactly, and the mask test cuts
  // entries out by them, so a change here must be made there too. Only the components listed here
  // take part in a comparison.
  std::string text;
  // Widening to long long lets unsigned colours and negative origins share one path: -3 prints as
  // "-3" and 0xFFFFFF as "16777215".
  auto add = [&](const char* name, long long value) { text += std::string(name) + "=" + std::to_string(value) + " "; };
  add("function", gc->function);
  add("foreground", gc->foreground);
  add("background", gc->background);
  add("line_width", gc->line_width);
  add("line_style", gc->line_style);
  add("cap_style", gc->cap_style);
  add("join_style", gc->join_style);
  add("arc_mode", gc->arc_mode);
  add("font", gc->font);
  add("clip_mask", gc->clip_mask);
  add("clip_x_origin", gc->clip_x_origin);
  add("clip_y_origin", gc->clip_y_origin);
  add("has_clip_rects", gc->has_clip_rects);
  // Only the number of rectangles goes into the text. Tests that care about their coordinates look
  // at clip_rects directly.
  add("clip_rects", static_cast<long long>(gc->clip_rects.size()));
  return text;
}

// Must match the output of Fields() to the character. 16777215 is 0xFFFFFF, function 3 is GXcopy,
// cap style 1 is CapButt and arc mode 1 is ArcPieSlice.
const std::string kCreationValues =
    "function=3 foreground=0 background=16777215 line_width=1 line_style=0 cap_style=1 join_style=0 "
    "arc_mode=1 font=0 clip_mask=0 clip_x_origin=0 clip_y_origin=0 has_clip_rects=0 clip_rects=0 ";

// Values that differ from the creation values in every field.
XGCValues Distinct() {
  // The expected texts show these numbers in decimal: 0x123456 is 1193046, 0x654321 is 6636321 and
  // GXxor is 6.
  XGCValues v{};
  v.function = GXxor;
  v.plane_mask = 0x0F;
  v.foreground = 0x123456;
  v.background = 0x654321;
  v.line_width = 7;
  v.line_style = LineOnOffDash;
  v.cap_style = CapRound;
  v.join_style = JoinBevel;
  v.fill_style = 1;
  v.fill_rule = 1;
  v.arc_mode = ArcChord;
  v.tile = 9;
  v.stipple = 9;
  v.ts_x_origin = 4;
  v.ts_y_origin = 4;
  v.font = 42;
  v.subwindow_mode = 1;
  v.graphics_exposures = 0;
  v.clip_x_origin = -3;
  v.clip_y_origin = 11;
  v.clip_mask = 5;
  v.dash_offset = 2;
  v.dashes = 6;
  return v;
}

class GcTest : public testing::Test {
 protected:
  void SetUp() override {
    // GcList() takes no display, so GCs left over from an earlier test would upset the counts
    // checked here. Closing first gives each test a list that holds nothing but the new display's
    // default GC.
    XCloseDisplay(nullptr);
    display_ = XOpenDisplay(nullptr);
  }
  void TearDown() override { XCloseDisplay(display_); }
  Display* display_ = nullptr;
};

TEST_F(GcTest, CreationValues) {
  GC gc = XCreateGC(display_, 1, 0, nullptr);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(Fields(gc), kCreationValues);
  // The mask alone decides what is read: with mask 0 the filled structure has no effect. The
  // reverse holds as well, as a set bit without a structure still gives a GC with the creation
  // values.
  XGCValues values = Distinct();
  EXPECT_EQ(Fields(XCreateGC(display_, 1, 0, &values)), kCreationValues);
  EXPECT_EQ(Fields(XCreateGC(display_, 1, GCForeground, nullptr)), kCreationValues);
  // The drawable is not looked at.
  EXPECT_NE(XCreateGC(display_, 9999, 0, nullptr), nullptr);
}

// Pairs one honoured mask bit with the entry it should produce, in the format of Fields(). The
// closing space is part of the entry, because the test swaps whole entries.
struct MaskCase {
  uint32_t mask;
  const char* changed;  // the fields' text after applying only this bit
};

TEST_F(GcTest, EachHonouredBitCopiesItsField) {
  const MaskCase cases[] = {
      {GCFunction, "function=6 "},
      {GCForeground, "foreground=1193046 "},
      {GCBackground, "background=6636321 "},
      {GCLineWidth, "line_width=7 "},
      {GCLineStyle, "line_style=1 "},
      {GCCapStyle, "cap_style=2 "},
      {GCJoinStyle, "join_style=2 "},
      {GCFont, "font=42 "},
      {GCClipXOrigin, "clip_x_origin=-3 "},
      {GCClipYOrigin, "clip_y_origin=11 "},
      {GCClipMask, "clip_mask=5 "},
      {GCArcMode, "arc_mode=0 "},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.changed);
    XGCValues values = Distinct();
    // Every case starts from a new GC, so the changes of earlier bits cannot add up.
    GC gc = XCreateGC(display_, 1, 0, nullptr);
    EXPECT_EQ(XChangeGC(display_, gc, c.mask, &values), 1);
    std::string expected = kCreationValues;
    // The name up to and including its '=', for example "line_width=".
    std::string name = std::string(c.changed).substr(0, std::string(c.changed).find('=') + 1);
    // The leading space ties the match to the start of an entry. The first entry, "function=", has
    // no space before it, so find() gives npos, and adding 1 wraps that to 0, which is just where
    // the entry begins.
    size_t at = expected.find(" " + name) + 1;
    // Replaces from the name through the space that ends the entry. For GCLineWidth the 13
    // characters "line_width=1 " become "line_width=7 ", and the rest of the text must stay as it
    // was.
    expected.replace(at, expected.find(' ', at) + 1 - at, c.changed);
    EXPECT_EQ(Fields(gc), expected);
    // The same bit given at creation has the same effect.
    EXPECT_EQ(Fields(XCreateGC(display_, 1, c.mask, &values)), expected);
  }
}

TEST_F(GcTest, IgnoredBitsChangeNothing) {
  // Besides the components that have their own calls, the list holds bits that name no component:
  // bit 23 alone, and bits 23 to 31 together. XChangeGC reports success for these too.
  const uint32_t masks[] = {GCPlaneMask,        GCFillStyle,     GCFillRule,  GCTile,          GCStipple,
                            GCTileStipXOrigin,  GCTileStipYOrigin, GCSubwindowMode, GCGraphicsExposures,
                            GCDashOffset,       GCDashList,      1u << 23,    0xFF800000u};
  for (uint32_t mask : masks) {
    SCOPED_TRACE(mask);
    XGCValues values = Distinct();
    GC gc = XCreateGC(display_, 1, 0, nullptr);
    EXPECT_EQ(XChangeGC(display_, gc, mask, &values), 1);
    EXPECT_EQ(Fields(gc), kCreationValues);
  }
}

TEST_F(GcTest, AllHonouredBitsAtOnce) {
  XGCValues values = Distinct();
  // Unknown and ignored bits do not keep the honoured ones from being applied. The clip mask
  // arrives as pixmap 5, not as rectangles, so both rectangle entries stay 0.
  GC gc = XCreateGC(display_, 1, 0xFFFFFFFFu, &values);
  EXPECT_EQ(Fields(gc),
            "function=6 foreground=1193046 background=6636321 line_width=7 line_style=1 cap_style=2 "
            "join_style=2 arc_mode=0 font=42 clip_mask=5 clip_x_origin=-3 clip_y_origin=11 has_clip_rects=0 "
            "clip_rects=0 ");
}

TEST_F(GcTest, ChangeNeedsAGcAndValues) {
  XGCValues values = Distinct();
  GC gc = XCreateGC(display_, 1, 0, nullptr);
  // A missing GC or a missing structure makes XChangeGC return 0, unlike the single setters, which
  // return 1 for a null GC.
  EXPECT_EQ(XChangeGC(display_, nullptr, GCForeground, &values), 0);
  EXPECT_EQ(XChangeGC(display_, gc, GCForeground, nullptr), 0);
  EXPECT_EQ(Fields(gc), kCreationValues);
}

TEST_F(GcTest, OutOfRangeValuesAreStoredAsGiven) {
  GC gc = XCreateGC(display_, 1, 0, nullptr);
  // The setters check no ranges. 99 lies outside the sixteen GX functions, and a width of 0 stays
  // 0 instead of becoming the creation value 1, so code that draws with a GC has to cope with such
  // values.
  XSetFunction(display_, gc, 99);
  XSetLineAttributes(display_, gc, 0, -3, 17, 5);
  EXPECT_EQ(gc->function, 99);
  EXPECT_EQ(gc->line_width, 0);
  EXPECT_EQ(gc->line_style, -3);
  EXPECT_EQ(gc->cap_style, 17);
  EXPECT_EQ(gc->join_style, 5);
}

TEST_F(GcTest, SettersChangeTheirFieldsAndIgnoreANullGc) {
  GC gc = XCreateGC(display_, 1, 0, nullptr);
  EXPECT_EQ(XSetForeground(display_, gc, 0xABCDEF), 1);
  EXPECT_EQ(XSetBackground(display_, gc, 0x010203), 1);
  EXPECT_EQ(XSetFunction(display_, gc, GXinvert), 1);
  EXPECT_EQ(XSetFont(display_, gc, 3), 1);
  EXPECT_EQ(XSetLineAttributes(display_, gc, 4, LineDoubleDash, CapProjecting, JoinRound), 1);
  EXPECT_EQ(XSetClipOrigin(display_, gc, 8, 9), 1);
  EXPECT_EQ(XSetClipMask(display_, gc, 6), 1);
  // In decimal 0xABCDEF is 11259375 and 0x010203 is 66051. The remaining numbers are the X
  // constants: GXinvert 10, LineDoubleDash 2, CapProjecting 3 and JoinRound 1.
  EXPECT_EQ(Fields(gc),
            "function=10 foreground=11259375 background=66051 line_width=4 line_style=2 cap_style=3 "
            "join_style=1 arc_mode=1 font=3 clip_mask=6 clip_x_origin=8 clip_y_origin=9 has_clip_rects=0 "
            "clip_rects=0 ");
  // A valid rectangle, so that the null GC is the only thing out of order in the last call.
  XRectangle rectangle{0, 0, 1, 1};
  EXPECT_EQ(XSetForeground(display_, nullptr, 1), 1);
  EXPECT_EQ(XSetBackground(display_, nullptr, 1), 1);
  EXPECT_EQ(XSetFunction(display_, nullptr, 1), 1);
  EXPECT_EQ(XSetFont(display_, nullptr, 1), 1);
  EXPECT_EQ(XSetLineAttributes(display_, nullptr, 1, 1, 1, 1), 1);
  EXPECT_EQ(XSetClipMask(display_, nullptr, 1), 1);
  EXPECT_EQ(XSetClipOrigin(display_, nullptr, 1, 1), 1);
  EXPECT_EQ(XSetClipRectangles(display_, nullptr, 0, 0, &rectangle, 1, Unsorted), 1);
}

TEST_F(GcTest, ClipRectanglesAreCopiedAndTakeOver) {
  GC gc = XCreateGC(display_, 1, 0, nullptr);
  // Sets a mask first, so that its return to 0 below shows the rectangles replacing it. A GC clips
  // by a pixmap or by rectangles, and the later call wins.
  XSetClipMask(display_, gc, 5);
  XRectangle rectangles[] = {{1, 2, 3, 4}, {-5, 6, 7, 8}};
  EXPECT_EQ(XSetClipRectangles(display_, gc, 10, 20, rectangles, 2, YXBanded), 1);
  rectangles[0].x = 99;  // the caller's array is not kept
  ASSERT_EQ(gc->clip_rects.size(), 2u);
  EXPECT_EQ(gc->clip_rects[0].x, 1);
  EXPECT_EQ(gc->clip_rects[1].x, -5);
  EXPECT_EQ(gc->clip_rects[1].height, 8);
  EXPECT_EQ(gc->clip_mask, 0u);
  EXPECT_EQ(gc->clip_x_origin, 10);
  EXPECT_EQ(gc->clip_y_origin, 20);
  EXPECT_EQ(gc->has_clip_rects, 1);
}

TEST_F(GcTest, ClipMaskNoneTurnsRectanglesOffForGood) {
  XRectangle rectangle{0, 0, 4, 4};
  GC gc = XCreateGC(display_, 1, 0, nullptr);
  XSetClipRectangles(display_, gc, 0, 0, &rectangle, 1, Unsorted);
  XSetClipMask(display_, gc, None);
  EXPECT_EQ(gc->has_clip_rects, 0);
  EXPECT_EQ(gc->clip_rects.size(), 1u);  // kept, not in force
  // Moving the origin must not bring the stored rectangles back into force.
  XSetClipOrigin(display_, gc, 1, 1);
  EXPECT_EQ(gc->has_clip_rects, 0);

  // Puts the rectangles in force again, so that the same switch-off can be tried through XChangeGC
  // with a clip mask of None.
  XSetClipRectangles(display_, gc, 0, 0, &rectangle, 1, Unsorted);
  XGCValues values{};
  values.clip_mask = None;
  XChangeGC(display_, gc, GCClipMask, &values);
  EXPECT_EQ(gc->has_clip_rects, 0);
  EXPECT_EQ(gc->clip_mask, 0u);
  // XChangeGC never touches the list itself.
  EXPECT_EQ(gc->clip_rects.size(), 1u);
}

TEST_F(GcTest, EmptyOrBadRectangleListsClipEverything) {
  XRectangle rectangle{0, 0, 4, 4};
  struct Case {
    XRectangle* rectangles;
    int n;
  };
  // No rectangles, no array, a count without an array, and a negative count all end as an empty
  // list.
  const Case cases[] = {{&rectangle, 0}, {nullptr, 0}, {nullptr, 3}, {&rectangle, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    GC gc = XCreateGC(display_, 1, 0, nullptr);
    // Starts with one rectangle in force, so the empty list seen afterwards must come from the
    // second call and not from creation.
    XSetClipRectangles(display_, gc, 0, 0, &rectangle, 1, Unsorted);
    EXPECT_EQ(XSetClipRectangles(display_, gc, 2, 3, c.rectangles, c.n, Unsorted), 1);
    // has_clip_rects tells two cases apart: set with an empty list it lets nothing through, while
    // cleared it means that rectangles do not limit drawing at all.
    EXPECT_EQ(gc->has_clip_rects, 1);
    EXPECT_TRUE(gc->clip_rects.empty());
  }
}

TEST_F(GcTest, FreeRemovesOnlyListedGcsAndKeepsTheOrder) {
  GC first = XCreateGC(display_, 1, 0, nullptr);
  GC second = XCreateGC(display_, 1, 0, nullptr);
  GC third = XCreateGC(display_, 1, 0, nullptr);
  ASSERT_EQ(GcList().size(), 4u);  // the default GC comes first
  EXPECT_EQ(XFreeGC(display_, second), 1);
  ASSERT_EQ(GcList().size(), 3u);
  EXPECT_EQ(GcList()[0].get(), DefaultGC(display_, 0));
  EXPECT_EQ(GcList()[1].get(), first);
  EXPECT_EQ(GcList()[2].get(), third);
  // The pointer is no longer in the list, so a second free finds nothing and returns 0. No GC is
  // created after the first free, as it might take over the same address.
  EXPECT_EQ(XFreeGC(display_, second), 0);
  EXPECT_EQ(XFreeGC(display_, nullptr), 0);
  EXPECT_EQ(GcList().size(), 3u);
}

TEST_F(GcTest, FreeingTheDefaultGcClearsIt) {
  GC gc = DefaultGC(display_, 0);
  ASSERT_NE(gc, nullptr);
  // The display keeps its own pointer to the default GC besides the list. Freeing must clear that
  // pointer too, or DefaultGC() would go on handing out a freed GC.
  EXPECT_EQ(XFreeGC(display_, gc), 1);
  EXPECT_EQ(DefaultGC(display_, 0), nullptr);
  EXPECT_EQ(display_->default_gc, nullptr);
  EXPECT_EQ(XFreeGC(display_, gc), 0);
}

TEST_F(GcTest, CloseFreesEveryGcAndReopenMakesANewDefault) {
  // The results can be dropped because the list owns the GCs until XFreeGC or the closing of the
  // display.
  XCreateGC(display_, 1, 0, nullptr);
  XCreateGC(display_, 1, 0, nullptr);
  XCloseDisplay(display_);
  EXPECT_TRUE(GcList().empty());
  // Stored in display_ so that TearDown closes the new display and not the one already closed.
  display_ = XOpenDisplay(nullptr);
  ASSERT_EQ(GcList().size(), 1u);
  EXPECT_EQ(GcList()[0].get(), DefaultGC(display_, 0));
  EXPECT_EQ(Fields(DefaultGC(display_, 0)), kCreationValues);
}

TEST(GcWithoutDisplay, GcsExistWithoutAnOpenDisplay) {
  // Empties the list of anything an earlier test left, so that the count of 1 below means this GC
  // alone. No default GC is counted, as no display is open.
  XCloseDisplay(nullptr);
  GC gc = XCreateGC(nullptr, 1, 0, nullptr);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(GcList().size(), 1u);
  EXPECT_EQ(XFreeGC(nullptr, gc), 1);
  EXPECT_TRUE(GcList().empty());
}

}  // namespace
