// What a careless or hostile program gets: every row calls the library with
// a freed handle, an impossible size or an absurd attribute, and must come
// back with the call's failure result and without touching memory it does
// not own (the sanitizer build runs these rows too).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "X11/Xlib.h"
#include "drawing_fixture.h"

namespace {

using drawing_test::DrawingTest;
using drawing_test::Fill;
using drawing_test::PixelAt;

// XCreateImage must refuse, with a null image, a stride that cannot hold a row or a total size
// that does not fit an int. A row at depth 24 or 32 takes 4 bytes a pixel, so width 4 needs 16. A
// bitmap row takes one bit a pixel, so width 17 needs 3 bytes.
TEST(MisuseImages, StridesThatDoNotHoldTheRowsAreRefused) {
  struct Case {
    const char* what;
    unsigned depth, width, height;
    // Zero asks the call to work out the stride itself, so the rows named "computed" test that
    // arithmetic. With width 1 << 30 a row would be 2^32 bytes, which is 0 in 32 bits; it has to
    // be refused even though the height is 0 and the total would be too.
    int bytesPerLine;
  } cases[] = {
      {"shorter than a 32-bit row", 24, 4, 4, 4},
      {"one byte short of a 32-bit row", 32, 4, 1, 15},
      {"shorter than a bit row", 1, 17, 2, 2},
      {"negative", 24, 4, 4, -16},
      {"negative for a bitmap", 1, 8, 1, -1},
      {"INT_MAX for two rows", 24, 1, 2, INT_MAX},
      {"row x height past INT_MAX", 24, 1024, 1 << 20, 4096},
      {"computed rows past INT_MAX", 24, 1 << 16, 1 << 16, 0},
      {"computed rows of 2^33 bytes, INT_MAX of them", 24, INT_MAX, INT_MAX, 0},
      {"computed row past INT_MAX, no rows", 24, 1u << 30, 0, 0},
      {"negative with no width", 24, 0, 1, -4},
  };
  // Display, visual and data are null in the accepted cases below as well, so a refusal here can
  // only come from depth, size or stride.
  for (const Case& c : cases)
    EXPECT_EQ(XCreateImage(nullptr, nullptr, c.depth, ZPixmap, 0, nullptr, c.width, c.height, 32, c.bytesPerLine),
              nullptr)
        << c.what;

  // The near side of the same limits: an exact stride, one with slack, 3 bytes for 17 bits, an
  // empty row, and INT_MAX / 4 rows of 4 bytes, whose 2147483644 bytes still fit an int. A
  // stricter check in XCreateImage would fail here.
  struct Kept {
    unsigned depth, width, height;
    int bytesPerLine;
  } kept[] = {{24, 4, 4, 16}, {24, 4, 4, 100}, {1, 17, 2, 3}, {24, 0, 5, 0}, {24, 1, INT_MAX / 4, 4}};
  for (const Kept& k : kept) {
    XImage* image = XCreateImage(nullptr, nullptr, k.depth, ZPixmap, 0, nullptr, k.width, k.height, 32, k.bytesPerLine);
    ASSERT_NE(image, nullptr) << k.width << " x " << k.height << " by " << k.bytesPerLine;
    XDestroyImage(image);
  }
}

// Collects two kinds of dead GC, then passes each to every call in the tables. The tables are
// built while the display is still the first one, but nothing in them runs until the second is
// open.
TEST_F(DrawingTest, MisuseStaleGcsAreRefused) {
  // The lambdas capture this variable by reference, so giving it a new pixmap later redirects
  // every row to that pixmap.
  Pixmap target = NewPixmap(4, 4);
  XImage* image = XCreateImage(display_, nullptr, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
  // XDestroyImage frees the pixel data along with the image, so the data has to come from the
  // malloc family.
  image->data = static_cast<char*>(calloc(1, 4));
  XPoint points[3] = {{0, 0}, {3, 0}, {0, 3}};
  XRectangle rectangles[1] = {{0, 0, 2, 2}};
  XSegment segments[1] = {{0, 0, 3, 3}};
  // Arc angles are in 64ths of a degree, so 90 * 64 is a quarter turn.
  XArc arcs[1] = {{0, 0, 3, 3, 0, 90 * 64}};
  XGCValues values{};
  struct Case {
    const char* call;
    std::function<int(GC)> run;
    // The setters return 1 even for a dead GC, while XChangeGC, XFreeGC and the single drawing
    // calls return 0. For the setters the row therefore shows only that the call comes back; it
    // does not tell a refusal from a success.
    int failure;
  } cases[] = {
      {"XChangeGC", [&](GC gc) { return XChangeGC(display_, gc, GCForeground, &values); }, 0},
      {"XFreeGC", [&](GC gc) { return XFreeGC(display_, gc); }, 0},
      {"XSetForeground", [&](GC gc) { return XSetForeground(display_, gc, 1); }, 1},
      {"XSetBackground", [&](GC gc) { return XSetBackground(display_, gc, 1); }, 1},
      {"XSetFunction", [&](GC gc) { return XSetFunction(display_, gc, GXxor); }, 1},
      {"XSetFont", [&](GC gc) { return XSetFont(display_, gc, 1); }, 1},
      {"XSetLineAttributes", [&](GC gc) { return XSetLineAttributes(display_, gc, 3, 0, 0, 0); }, 1},
      {"XSetClipMask", [&](GC gc) { return XSetClipMask(display_, gc, None); }, 1},
      {"XSetClipOrigin", [&](GC gc) { return XSetClipOrigin(display_, gc, 1, 1); }, 1},
      {"XSetClipRectangles", [&](GC gc) { return XSetClipRectangles(display_, gc, 0, 0, rectangles, 1, 0); }, 1},
      {"XDrawPoint", [&](GC gc) { return XDrawPoint(display_, target, gc, 1, 1); }, 0},
      {"XDrawLine", [&](GC gc) { return XDrawLine(display_, target, gc, 0, 0, 3, 3); }, 0},
      {"XDrawLines", [&](GC gc) { return XDrawLines(display_, target, gc, points, 3, 0); }, 0},
      {"XDrawRectangle", [&](GC gc) { return XDrawRectangle(display_, target, gc, 0, 0, 2, 2); }, 0},
      {"XFillRectangle", [&](GC gc) { return XFillRectangle(display_, target, gc, 0, 0, 2, 2); }, 0},
      {"XDrawArc", [&](GC gc) { return XDrawArc(display_, target, gc, 0, 0, 3, 3, 0, 64 * 90); }, 0},
      {"XFillArc", [&](GC gc) { return XFillArc(display_, target, gc, 0, 0, 3, 3, 0, 64 * 90); }, 0},
      {"XFillPolygon", [&](GC gc) { return XFillPolygon(display_, target, gc, points, 3, 0, 0); }, 0},
      {"XDrawString", [&](GC gc) { return XDrawString(display_, target, gc, 0, 3, "x", 1); }, 0},
      {"XDrawImageString", [&](GC gc) { return XDrawImageString(display_, target, gc, 0, 3, "x", 1); }, 0},
      {"XCopyArea", [&](GC gc) { return XCopyArea(display_, target, target, gc, 0, 0, 2, 2, 1, 1); }, 0},
      {"XPutImage", [&](GC gc) { return XPutImage(display_, target, gc, image, 0, 0, 0, 0, 1, 1); }, 0},
  };
  // The list calls go on past elements that do not resolve and report 1.
  struct ListCase {
    const char* call;
    std::function<int(GC)> run;
  } lists[] = {
      {"XDrawPoints", [&](GC gc) { return XDrawPoints(display_, target, gc, points, 3, 0); }},
      {"XDrawSegments", [&](GC gc) { return XDrawSegments(display_, target, gc, segments, 1); }},
      {"XDrawRectangles", [&](GC gc) { return XDrawRectangles(display_, target, gc, rectangles, 1); }},
      {"XFillRectangles", [&](GC gc) { return XFillRectangles(display_, target, gc, rectangles, 1); }},
      {"XDrawArcs", [&](GC gc) { return XDrawArcs(display_, target, gc, arcs, 1); }},
      {"XFillArcs", [&](GC gc) { return XFillArcs(display_, target, gc, arcs, 1); }},
  };
  // One GC dies by XFreeGC while its display is open, the other by the close of its display
  // without ever being freed. Both pointers are kept on purpose.
  GC freed = NewGC();
  ASSERT_EQ(XFreeGC(display_, freed), 1);
  GC fromClosedDisplay = NewGC();
  XCloseDisplay(display_);
  // The lambdas read display_ through the fixture when they run, so from here on they use the
  // reopened display with GCs that belong to the old one.
  display_ = XOpenDisplay(nullptr);
  // The first target went with the closed display. Without a live pixmap here the drawing calls
  // could fail because of the drawable, and the rows would say nothing about the GC.
  target = NewPixmap(4, 4);
  for (GC stale : {freed, fromClosedDisplay}) {
    for (const Case& c : cases) EXPECT_EQ(c.run(stale), c.failure) << c.call;
    for (const ListCase& c : lists) EXPECT_EQ(c.run(stale), 1) << c.call;
  }
  // Both pixels lie on the diagonal line and in the filled rectangle, and (1, 1) is also where
  // XDrawPoint aims. A new pixmap reads 0, so any other value means a dead GC was used.
  EXPECT_EQ(PixelAt(target, 0, 0), 0u) << "a stale GC drew";
  EXPECT_EQ(PixelAt(target, 1, 1), 0u) << "a stale GC drew";
  XDestroyImage(image);
}

// Drawables that name nothing: a freed pixmap, XID 0, one past the table,
// and one from before the display was closed and opened again.
TEST_F(DrawingTest, MisuseDrawablesThatNameNothingAreRefused) {
  // The valid partner of the two XCopyArea rows, so that only the other side can make the copy
  // fail.
  Pixmap live = NewPixmap(4, 4);
  GC gc = NewGC();
  // The vector owns the pixel that the image points at, so the image must let go of it before it
  // is destroyed.
  std::vector<uint32_t> word(1, 0x00123456);
  XImage* image = XCreateImage(display_, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(word.data()), 1, 1, 32, 0);
  XPoint points[3] = {{0, 0}, {3, 0}, {0, 3}};
  struct Case {
    const char* call;
    // XGetImage returns a pointer, so its row turns that into 1 or 0 to share this signature.
    std::function<int(Drawable)> run;
    int failure;
  } cases[] = {
      {"XDrawPoint", [&](Drawable d) { return XDrawPoint(display_, d, gc, 1, 1); }, 0},
      {"XDrawLine", [&](Drawable d) { return XDrawLine(display_, d, gc, 0, 0, 3, 3); }, 0},
      {"XDrawLines", [&](Drawable d) { return XDrawLines(display_, d, gc, points, 3, 0); }, 0},
      {"XDrawRectangle", [&](Drawable d) { return XDrawRectangle(display_, d, gc, 0, 0, 2, 2); }, 0},
      {"XFillRectangle", [&](Drawable d) { return XFillRectangle(display_, d, gc, 0, 0, 2, 2); }, 0},
      {"XDrawArc", [&](Drawable d) { return XDrawArc(display_, d, gc, 0, 0, 3, 3, 0, 64 * 360); }, 0},
      {"XFillArc", [&](Drawable d) { return XFillArc(display_, d, gc, 0, 0, 3, 3, 0, 64 * 360); }, 0},
      {"XFillPolygon", [&](Drawable d) { return XFillPolygon(display_, d, gc, points, 3, 0, 0); }, 0},
      {"XDrawString", [&](Drawable d) { return XDrawString(display_, d, gc, 0, 3, "x", 1); }, 0},
      {"XCopyArea from", [&](Drawable d) { return XCopyArea(display_, d, live, gc, 0, 0, 2, 2, 0, 0); }, 0},
      {"XCopyArea to", [&](Drawable d) { return XCopyArea(display_, live, d, gc, 0, 0, 2, 2, 0, 0); }, 0},
      {"XPutImage", [&](Drawable d) { return XPutImage(display_, d, gc, image, 0, 0, 0, 0, 1, 1); }, 0},
      {"XGetImage", [&](Drawable d) { return XGetImage(display_, d, 0, 0, 1, 1, AllPlanes, ZPixmap) ? 1 : 0; }, 0},
      {"XFreePixmap", [&](Drawable d) { return XFreePixmap(display_, d); }, 0},
  };
  // Freed before the rows run, and kept apart from the other bad ids because XFreePixmap answers
  // differently for it.
  Pixmap freed = NewPixmap(4, 4);
  ASSERT_EQ(XFreePixmap(display_, freed), 1);
  // Read after the last NewPixmap of the test. Ids are handed out in sequence, so pixmaps made
  // after this point could turn the middle number into a live drawable.
  const Drawable nothing[] = {0, Drawable(xdisplay::DrawableTable().size() + 1), 0xFFFFFFFFu};
  for (const Case& c : cases) {
    for (Drawable d : nothing) EXPECT_EQ(c.run(d), c.failure) << c.call << " on " << d;
    // A freed pixmap keeps its slot: XFreePixmap of it again says 1.
    if (std::string(c.call) != "XFreePixmap") {
      EXPECT_EQ(c.run(freed), c.failure) << c.call << " on a freed pixmap";
    }
  }
  // The root is a real drawable, unlike the ids above, but it is not the caller's to free.
  EXPECT_EQ(XFreePixmap(display_, RootWindow(display_, 0)), 0);
  EXPECT_EQ(PixelAt(live, 0, 0), 0u);
  // Detaches the vector's memory; otherwise XDestroyImage would free a block it did not allocate
  // and the vector would free it again.
  image->data = nullptr;
  XDestroyImage(image);
}

// Uses a Display pointer after its close. The two queries on it come before the reopening, since a
// new Display may be given the same address and the old pointer would then look alive.
TEST_F(DrawingTest, MisuseClosedDisplaysAreNotRead) {
  Display* closed = display_;
  XCloseDisplay(closed);
  EXPECT_EQ(DefaultGC(closed, 0), nullptr);
  // Zero cannot be mistaken for a real answer: the first request number of an open display is 1,
  // as the last check shows.
  EXPECT_EQ(XNextRequest(closed), 0u);
  // Puts an open display back into the fixture, and shows that a close does not stop later
  // displays from working.
  display_ = XOpenDisplay(nullptr);
  EXPECT_NE(DefaultGC(display_, 0), nullptr);
  EXPECT_EQ(XNextRequest(display_), 1u);
}

// Runs without the fixture so that no display is open at the start. Closing a null display has to
// be harmless, and both ways of making a pixmap must return None.
TEST(MisuseNoDisplay, PixmapsNeedAnOpenDisplayAndNeverTakeTheRoot) {
  XCloseDisplay(nullptr);
  const char bits[] = {0x01};
  EXPECT_EQ(XCreatePixmap(nullptr, 0, 4, 4, 24), None);
  EXPECT_EQ(XCreateBitmapFromData(nullptr, 0, bits, 1, 1), None);
  Display* display = XOpenDisplay(nullptr);
  EXPECT_TRUE(xdisplay::LookupDrawable(RootWindow(display, 0))->is_root);
  // The root holds XID 1, so the first pixmap of a freshly opened display gets 2.
  EXPECT_EQ(XCreatePixmap(display, 1, 4, 4, 24), 2u);
  XCloseDisplay(display);
}

// XNextRequest and XFlush advance the same count from any thread.
TEST(MisuseThreads, RequestCountsAreNotLost) {
  // Three threads, this one included, each advance the count 20000 times at once. An increment
  // that is not atomic would lose some of them and leave the final number too low.
  Display* display = XOpenDisplay(nullptr);
  constexpr int kEach = 20000;
  auto next = [display] {
    for (int i = 0; i < kEach; ++i) XNextRequest(display);
  };
  std::thread first(next), second(next);
  for (int i = 0; i < kEach; ++i) XFlush(display);
  // Both joins come before the count is read; a thread still running would make the number below
  // unpredictable.
  first.join();
  second.join();
  // XNextRequest counts itself, so after 3 * 20000 calls it returns 60001.
  EXPECT_EQ(XNextRequest(display), uint32_t(3 * kEach + 1));
  XCloseDisplay(display);
}

// Makes one font stale by freeing it and another by closing its display, then asks for widths and
// frees through both pointers.
TEST_F(DrawingTest, MisuseStaleFontsAreAnsweredWithoutBeingRead) {
  XFontStruct* freed = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(freed, nullptr);
  // Left unfreed so that the close of the display is what ends it.
  XFontStruct* closed = XLoadQueryFont(display_, "helvetica");
  ASSERT_NE(closed, nullptr);
  // Shows the font measured properly while it was alive, which gives the 0 expected later its
  // meaning.
  EXPECT_GT(XTextWidth(freed, "abc", 3), 0);
  EXPECT_EQ(XFreeFont(display_, freed), 1);
  XCloseDisplay(display_);
  display_ = XOpenDisplay(nullptr);
  // Loaded before the stale frees run, so that a free which hit the wrong font would show up as a
  // lost width afterwards.
  XFontStruct* live = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(live, nullptr);
  struct Case {
    const char* what;
    std::function<int()> run;
    // A stale font measures 0 wide, yet freeing it again still reports 1, so the return value of
    // XFreeFont does not tell whether anything was freed.
    int want;
  } cases[] = {
      {"width of a freed font", [&] { return XTextWidth(freed, "abc", 3); }, 0},
      {"width of a font from a closed display", [&] { return XTextWidth(closed, "abc", 3); }, 0},
      {"second free", [&] { return XFreeFont(display_, freed); }, 1},
      {"free after the close", [&] { return XFreeFont(display_, closed); }, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.want) << c.what;
  const int width = XTextWidth(live, "abc", 3);
  EXPECT_GT(width, 0) << "a stale free took a live font";
  EXPECT_EQ(XFreeFont(display_, live), 1);
}

// Pens far wider than any surface: each call draws and the pixmap is
// covered where the pen passes, without overflow on the way.
TEST_F(DrawingTest, MisuseHugeLineWidthsCoverTheSurface) {
  // Tries each width with every cap, join and line style on six drawing calls, 432 calls in all.
  Pixmap target = NewPixmap(8, 8);
  GC gc = NewGC();
  XPoint points[3] = {{0, 0}, {7, 0}, {7, 7}};
  XSegment segments[1] = {{0, 4, 7, 4}};
  struct Call {
    const char* call;
    std::function<int()> run;
  } calls[] = {
      {"XDrawLine", [&] { return XDrawLine(display_, target, gc, 0, 4, 7, 4); }},
      {"XDrawLines", [&] { return XDrawLines(display_, target, gc, points, 3, CoordModeOrigin); }},
      {"XDrawSegments", [&] { return XDrawSegments(display_, target, gc, segments, 1); }},
      {"XDrawRectangle", [&] { return XDrawRectangle(display_, target, gc, 2, 2, 3, 3); }},
      {"XDrawArc", [&] { return XDrawArc(display_, target, gc, 2, 2, 3, 3, 0, 360 * 64); }},
      {"XDrawArc part", [&] { return XDrawArc(display_, target, gc, 2, 2, 3, 3, 0, 90 * 64); }},
  };
  // The first two are positive as an int, 2^31 - 1 being the largest. The last two turn negative
  // when converted, to -2^31 and -1, and must still not break the call.
  const unsigned widths[] = {1u << 30, (1u << 31) - 1, 1u << 31, 0xFFFFFFFFu};
  const int caps[] = {CapButt, CapRound, CapProjecting};
  const int joins[] = {JoinMiter, JoinRound, JoinBevel};
  for (unsigned width : widths)
    for (int cap : caps)
      for (int join : joins)
        for (int style : {LineSolid, LineOnOffDash})
          for (const Call& c : calls) {
            // Wiped before each call, or ink from the previous one would pass for coverage.
            Fill(target, 0);
            XSetLineAttributes(display_, gc, width, style, cap, join);
            EXPECT_EQ(c.run(), 1) << c.call << " width " << width;
            // Ink is demanded only for solid lines whose width is positive as an int; in the other
            // combinations only the return value of 1 is checked. The rectangle's outline runs
            // from 2 to 5, so a thin pen would leave (4, 4) bare and the ink there comes from the
            // width.
            if (int32_t(width) > 0 && style == LineSolid) {
              EXPECT_EQ(PixelAt(target, 4, 4), drawing_test::kInk) << c.call << " width " << width;
            }
          }
}

// A request far larger than its target works on the part that lands on it:
// the clipped transfer stages only the target's pixels, and an image of rows
// beyond the drawable reads 0 there without those rows being written.
TEST_F(DrawingTest, MisuseHugeTransfersWorkOnWhatTheyTouch) {
  Pixmap target = NewPixmap(16, 16);
  // With the clip origin at (4, 4) the mask lets through only (4, 4), (5, 5), (6, 6) and (7, 7) of
  // the target.
  Pixmap mask = NewMask({"#...", ".#..", "..#.", "...#"});
  GC gc = NewGC();
  XSetClipMask(display_, gc, mask);
  XSetClipOrigin(display_, gc, 4, 4);
  std::vector<uint32_t> word{0x00123456};
  XImage* image = XCreateImage(display_, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(word.data()), 1, 1, 32, 0);
  // Source (-5, -5) lands on target (0, 0), so the image's only pixel, (0, 0), lands on (5, 5),
  // which the mask lets through. (6, 6) passes the mask but has no source pixel, and (4, 5) is
  // masked out.
  ASSERT_EQ(XPutImage(display_, target, gc, image, -5, -5, 0, 0, 16384, 16384), 1);
  EXPECT_EQ(PixelAt(target, 5, 5), 0x00123456u);
  EXPECT_EQ(PixelAt(target, 6, 6), 0u);
  EXPECT_EQ(PixelAt(target, 4, 5), 0u);
  // Target (5, 5) now corresponds to source (100005, 100005), far outside the image. The pixel
  // written above is still there beforehand, so a 0 proves that it was overwritten.
  ASSERT_EQ(XPutImage(display_, target, gc, image, 0, 0, -100000, -100000, 0xFFFFFFFFu, 0xFFFFFFFFu), 1);
  EXPECT_EQ(PixelAt(target, 5, 5), 0u) << "source pixels outside the image write 0";
  // Starts just past the last row and column of a 16 x 16 target: nothing lands, and that still
  // counts as success.
  EXPECT_EQ(XPutImage(display_, target, gc, image, 0, 0, 16, 16, 1u << 20, 1u << 20), 1);
  image->data = nullptr;
  XDestroyImage(image);

  Fill(target, 0x00ABCDEF);
  // A gigabyte of rows, of which only the sixteen the pixmap has are written.
  constexpr unsigned kTall = 1u << 28;
  XImage* tall = XGetImage(display_, target, 0, 0, 1, kTall, AllPlanes, ZPixmap);
  ASSERT_NE(tall, nullptr);
  // Row 15 is the pixmap's last and row 16 the first beyond it, so the two checks pin the edge
  // from both sides.
  EXPECT_EQ(XGetPixel(tall, 0, 15), 0x00ABCDEFu);
  EXPECT_EQ(XGetPixel(tall, 0, 16), 0u);
  EXPECT_EQ(XGetPixel(tall, 0, kTall - 1), 0u);
  XDestroyImage(tall);
  // Wholly outside the pixmap on both axes. The result is still an image, all zeros, and not a
  // null pointer.
  XImage* far = XGetImage(display_, target, -(1 << 30), 1 << 30, 1024, 1024, AllPlanes, ZPixmap);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(XGetPixel(far, 1023, 1023), 0u);
  XDestroyImage(far);
}

}  // namespace
