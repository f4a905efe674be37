/*
 * Checks how pixmaps are created, stored and freed, and how XCopyArea moves pixels between
 * drawables. The tests act through the X calls and then look at the result twice over: as pixels,
 * and as the library's own record of the drawable, found by XID. Two rules carry most
 * expectations: XIDs count upward from the root's 1, and a pixel is one 32-bit word whatever the
 * depth. The copy tests number the pixels of their source by position, so a wrong pixel in the
 * destination tells where it came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "drawing_fixture.h"

using namespace drawing_test;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PixmapTest : public DrawingTest {};

// The root is 1, so the pixmaps here get 2 and 3, and the one made after 2 is freed gets 4.
// Because 2 is not handed out again, a stale XID cannot come to name someone else's pixmap.
TEST_F(PixmapTest, XidsAreConsecutiveAndNeverReused) {
  Pixmap first = NewPixmap(3, 2, 1);
  Pixmap second = NewPixmap(3, 2);
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(XFreePixmap(display_, first), 1);
  EXPECT_EQ(NewPixmap(1, 1), second + 1);
}

TEST_F(PixmapTest, DepthIsStoredButStorageIsAlways32Bit) {
  // 77 is in the list to show that the depth is recorded as given and not checked against a set of
  // known depths.
  for (unsigned depth : {1u, 8u, 24u, 32u, 77u}) {
    Pixmap pixmap = NewPixmap(3, 2, depth);
    const xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(pixmap);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->depth, depth);
    EXPECT_EQ(record->width, 3);
    EXPECT_EQ(record->height, 2);
    EXPECT_EQ(record->is_window, 0);
    EXPECT_EQ(record->window, nullptr);
    EXPECT_EQ(record->draw_count, 0);
    EXPECT_EQ(Picture(pixmap), Rows({"...", "..."}));
  }
  Pixmap bitmap = NewPixmap(1, 1, 1);
  // Filling a depth 1 pixmap keeps the whole colour; nothing reduces it to one bit.
  XFillRectangle(display_, bitmap, NewGC(0x00ABCDEF), 0, 0, 1, 1);
  EXPECT_EQ(PixelAt(bitmap, 0, 0), 0x00ABCDEFu);
}

TEST_F(PixmapTest, ImagesOfADepthOnePixmapAre32BitZeros) {
  Pixmap pixmap = NewPixmap(3, 2, 1);
  XImage* image = XGetImage(display_, pixmap, 0, 0, 3, 2, 0xFFFFFFFF, ZPixmap);
  ASSERT_NE(image, nullptr);
  // The image reports the depth of the storage, 32, not the 1 the pixmap was created with.
  EXPECT_EQ(image->depth, 32);
  // At 32 bits a pixel the rows need no padding, so 3 x 2 pixels are six words in a row.
  const uint32_t* words = reinterpret_cast<const uint32_t*>(image->data);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(words[i], 0u) << i;
  XDestroyImage(image);
}

// Every pixel of a new pixmap reads 0, also where the memory of a freed one,
// drawn all over, may come back: small sizes from the heap, large ones
// mapped afresh.
TEST_F(PixmapTest, ANewPixmapReadsZeroWhereAFreedOneWasDrawn) {
  for (auto [width, height] : {std::pair{3u, 2u}, std::pair{300u, 200u}, std::pair{800u, 600u}}) {
    // The first round leaves drawn and freed memory behind, and the next two can then be given it.
    for (int round = 0; round < 3; ++round) {
      Pixmap pixmap = NewPixmap(width, height);
      XImage* image = XGetImage(display_, pixmap, 0, 0, width, height, 0xFFFFFFFF, ZPixmap);
      ASSERT_NE(image, nullptr);
      const uint32_t* words = reinterpret_cast<const uint32_t*>(image->data);
      const size_t count = size_t(width) * height;
      EXPECT_EQ(std::count(words, words + count, 0u), ptrdiff_t(count)) << width << " x " << height;
      XDestroyImage(image);
      // Every pixel is made nonzero before the free, so any word that is reused without clearing
      // shows up in the next round's count.
      XFillRectangle(display_, pixmap, NewGC(0x00ABCDEF), 0, 0, width, height);
      EXPECT_EQ(PixelAt(pixmap, int(width) - 1, int(height) - 1), 0x00ABCDEFu);
      XFreePixmap(display_, pixmap);
    }
  }
}

TEST_F(PixmapTest, ZeroSizesMakeNoPixmapAndTakeNoXid) {
  // The table grows with each new record, so an unchanged size proves that the refused calls used
  // up no XID.
  size_t records = xdisplay::DrawableTable().size();
  EXPECT_EQ(NewPixmap(0, 5), None);
  EXPECT_EQ(NewPixmap(5, 0), None);
  // 2^31 is nonzero but becomes negative as an int, and is refused like a size of zero.
  EXPECT_EQ(NewPixmap(0x80000000u, 1), None);
  EXPECT_EQ(xdisplay::DrawableTable().size(), records);
}

TEST_F(PixmapTest, BitmapDataIsLeastSignificantBitFirstWithPaddedRows) {
  // Ten pixels take two bytes a row. In the first row bit 0 of the first byte is x = 0 and bit 1
  // of the second is x = 8 + 1 = 9, which gives "1........1". The upper six bits of each second
  // byte are padding.
  const char data[] = {0x01, 0x02, char(0xFF), 0x03};
  Pixmap bitmap = XCreateBitmapFromData(display_, 1, data, 10, 2);
  ASSERT_NE(bitmap, None);
  EXPECT_EQ(xdisplay::LookupDrawable(bitmap)->depth, 1u);
  EXPECT_EQ(Picture(bitmap, {{0, '.'}, {1, '1'}}), Rows({"1........1", "1111111111"}));
  // Loading the bits does not count as drawing on the pixmap.
  EXPECT_EQ(DrawCount(bitmap), 0);
}

TEST_F(PixmapTest, BitmapsFromNoDataOrOfNoSizeAreRefused) {
  const char data[] = {0x01};
  // As with the zero sizes, the table's size is compared to show that a refused bitmap leaves no
  // record.
  size_t records = xdisplay::DrawableTable().size();
  EXPECT_EQ(XCreateBitmapFromData(display_, 1, nullptr, 8, 1), None);
  EXPECT_EQ(XCreateBitmapFromData(display_, 1, data, 0, 1), None);
  EXPECT_EQ(xdisplay::DrawableTable().size(), records);
}

TEST_F(PixmapTest, AFreedPixmapIsNothingToEveryLaterCall) {
  Pixmap freed = NewPixmap(2, 2);
  Pixmap other = NewPixmap(2, 2);
  GC gc = NewGC();
  ASSERT_EQ(XFreePixmap(display_, freed), 1);
  // Freeing clears the record but does not remove it, so the lookup still succeeds. Code that
  // holds a record must therefore check its dc or pixels, not just that the lookup gave one.
  const xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(freed);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->dc, nullptr);
  EXPECT_EQ(record->pixels, nullptr);
  EXPECT_EQ(record->width, 0);
  EXPECT_EQ(record->depth, 32u);
  // A second free reports 1, like the first, because the slot still exists; drawing and copying
  // report 0.
  EXPECT_EQ(XFreePixmap(display_, freed), 1);
  EXPECT_EQ(XFillRectangle(display_, freed, gc, 0, 0, 2, 2), 0);
  EXPECT_EQ(XCopyArea(display_, freed, other, gc, 0, 0, 2, 2, 0, 0), 0);
  EXPECT_EQ(XCopyArea(display_, other, freed, gc, 0, 0, 2, 2, 0, 0), 0);
  // Neither refused copy, with the freed pixmap as source or as destination, counts as a draw on
  // the live one.
  EXPECT_EQ(DrawCount(other), 0);
}

TEST_F(PixmapTest, FreeingTheRootOrAnUnknownXidIsRefused) {
  EXPECT_EQ(XFreePixmap(display_, RootWindow(display_, 0)), 0);
  // A refused free must leave the root usable, so its device context has to be there still.
  EXPECT_NE(xdisplay::LookupDrawable(1)->dc, nullptr);
  EXPECT_EQ(XFreePixmap(display_, 0), 0);
  EXPECT_EQ(XFreePixmap(display_, 9999), 0);
}

// A window takes part in fills and copies on either side, but XFreePixmap must refuse it, since
// XDestroyWindow is what ends it.
TEST_F(PixmapTest, WindowsAreDrawablesOnBothSidesButNotPixmaps) {
  Window window = XCreateSimpleWindow(display_, RootWindow(display_, 0), 0, 0, 4, 2, 0, 0, 0);
  ASSERT_NE(window, None);
  EXPECT_EQ(XFreePixmap(display_, window), 0);
  EXPECT_EQ(XFillRectangle(display_, window, NewGC(0x00FFFFFF), 0, 0, 4, 2), 1);
  EXPECT_EQ(XFillRectangle(display_, window, NewGC(), 0, 0, 2, 2), 1);
  Pixmap copy = NewPixmap(4, 2);
  // A null GC stands for the display's default one; the last test in this file frees that GC and
  // the same kind of copy then fails.
  EXPECT_EQ(XCopyArea(display_, window, copy, nullptr, 0, 0, 4, 2, 0, 0), 1);
  EXPECT_EQ(Picture(copy, {{kInk, '#'}, {0x00FFFFFF, 'w'}}), Rows({"##ww", "##ww"}));
  // Copies the inked pixel (0, 0) back to the window's (3, 1), the only cell that differs between
  // the two pictures.
  EXPECT_EQ(XCopyArea(display_, copy, window, nullptr, 0, 0, 1, 1, 3, 1), 1);
  EXPECT_EQ(Picture(window, {{kInk, '#'}, {0x00FFFFFF, 'w'}}), Rows({"##ww", "##w#"}));
  XDestroyWindow(display_, window);
}

class CopyAreaTest : public DrawingTest {
 protected:
  // A source whose pixel (x, y) is 0x00100000 + 16 * y + x.
  Pixmap NumberedSource(unsigned width, unsigned height) {
    // The words are written straight into the record, row after row with no padding. That bypasses
    // the drawing calls, so the source's draw count stays 0, which a test below relies on.
    Pixmap source = NewPixmap(width, height);
    for (unsigned y = 0; y < height; ++y)
      for (unsigned x = 0; x < width; ++x)
        xdisplay::LookupDrawable(source)->pixels[y * width + x] = Numbered(x, y);
    return source;
  }
  // Values are distinct while x stays below 16. In a wider source they repeat: (16, 0) and (0, 1)
  // both give 0x00100010.
  static uint32_t Numbered(unsigned x, unsigned y) { return 0x00100000 + 16 * y + x; }
};

TEST_F(CopyAreaTest, CopiesWordsAndIgnoresTheGcsFunction) {
  Pixmap source = NumberedSource(4, 4);
  Pixmap dest = NewPixmap(4, 4);
  Fill(dest, 0x00FFFFFF);
  GC gc = NewGC(0x00123456);
  // If the function were applied, the copied words would be combined with the 0x00FFFFFF already
  // there. The line attributes are set for the same reason: a copy must not look at them.
  XSetFunction(display_, gc, GXxor);
  XSetLineAttributes(display_, gc, 9, LineOnOffDash, CapRound, JoinRound);
  EXPECT_EQ(XCopyArea(display_, source, dest, gc, 1, 1, 2, 3, 0, 1), 1);
  for (unsigned y = 0; y < 4; ++y)
    for (unsigned x = 0; x < 4; ++x) {
      // The 2 x 3 block at (1, 1) goes to (0, 1), so it covers columns 0 and 1 of rows 1 to 3,
      // each pixel coming from one column to the right in the same row.
      bool copied = x < 2 && y >= 1;
      EXPECT_EQ(PixelAt(dest, x, y), copied ? Numbered(x + 1, y) : 0x00FFFFFFu) << x << "," << y;
    }
  EXPECT_EQ(DrawCount(dest), 1);
  EXPECT_EQ(DrawCount(source), 0);
}

// The mask's words, 0 and 1, arrive unchanged. They are not turned into the GC's foreground and
// background.
TEST_F(CopyAreaTest, MasksCopyInAsTheirWordsWithoutDepthConversion) {
  const char data[] = {0x05};
  Pixmap mask = XCreateBitmapFromData(display_, 1, data, 3, 1);
  Pixmap dest = NewPixmap(3, 1);
  Fill(dest, 0x00FFFFFF);
  EXPECT_EQ(XCopyArea(display_, mask, dest, nullptr, 0, 0, 3, 1, 0, 0), 1);
  EXPECT_EQ(Picture(dest, {{0, '0'}, {1, '1'}}), Rows({"101"}));
}

TEST_F(CopyAreaTest, AMaskAtTheDestinationOriginChangesExactlyItsPixels) {
  Pixmap source = NumberedSource(2, 2);
  Pixmap dest = NewPixmap(6, 6);
  Pixmap mask = NewMask({"..", ".#"});
  GC gc = NewGC();
  XSetClipMask(display_, gc, mask);
  // The clip origin is in destination coordinates. With (3, 2), the mask's only set cell, (1, 1),
  // falls on destination (4, 3), which receives source pixel (1, 1).
  XSetClipOrigin(display_, gc, 3, 2);
  EXPECT_EQ(XCopyArea(display_, source, dest, gc, 0, 0, 2, 2, 3, 2), 1);
  for (unsigned y = 0; y < 6; ++y)
    for (unsigned x = 0; x < 6; ++x)
      EXPECT_EQ(PixelAt(dest, x, y), x == 4 && y == 3 ? Numbered(1, 1) : kPaper) << x << "," << y;
}

// Generated masks, stamped the way the toolkit stamps a shape: clip mask and
// origin set, copy, mask reset. Exactly the mask's pixels change.
TEST_F(CopyAreaTest, StampingThroughGeneratedMasksChangesExactlyTheMasksPixels) {
  // A fixed seed gives the same masks on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    unsigned width = 1 + random() % 24, height = 1 + random() % 12;
    // Offsets run from -2 to 5, so some masks stick out to the left or above, and tall ones can
    // pass the bottom of the 16-row destination.
    int dx = int(random() % 8) - 2, dy = int(random() % 8) - 2;
    Pixmap source = NumberedSource(width, height);
    Pixmap mask = NewPixmap(width, height, 1);
    std::vector<uint32_t> words(size_t(width) * height);
    // Set cells hold 1 to 5, because any nonzero word must let a pixel through, not just 1.
    for (uint32_t& word : words) word = random() % 3 == 0 ? 0 : 1 + random() % 5;
    std::copy(words.begin(), words.end(), xdisplay::LookupDrawable(mask)->pixels);
    Pixmap dest = NewPixmap(30, 16);
    Fill(dest, 0x00777777);
    GC gc = NewGC();
    XSetClipMask(display_, gc, mask);
    XSetClipOrigin(display_, gc, dx, dy);
    XCopyArea(display_, source, dest, gc, 0, 0, width, height, dx, dy);
    XSetClipMask(display_, gc, None);
    XSetClipOrigin(display_, gc, 0, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 30; ++x) {
        int mx = x - dx, my = y - dy;
        // The bounds are tested first, so the mask is indexed only with coordinates that lie in
        // it.
        bool inside = mx >= 0 && my >= 0 && mx < int(width) && my < int(height) && words[size_t(my) * width + mx];
        ASSERT_EQ(PixelAt(dest, x, y), inside ? Numbered(mx, my) : 0x00777777u)
            << "round " << round << " at " << x << "," << y;
      }
  }
}

TEST_F(CopyAreaTest, RectangleListsClipTheDestination) {
  Pixmap source = NumberedSource(4, 4);
  Pixmap dest = NewPixmap(4, 4);
  GC gc = NewGC();
  XRectangle keep{0, 0, 1, 4};
  // The origin shifts the list as well: a one-pixel column at 0 moved by 2 leaves only x = 2
  // writable.
  XSetClipRectangles(display_, gc, 2, 0, &keep, 1, 0);
  XCopyArea(display_, source, dest, gc, 0, 0, 4, 4, 0, 0);
  for (unsigned y = 0; y < 4; ++y)
    for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(dest, x, y), x == 2 ? Numbered(2, y) : kPaper);
}

// Top left corners of a 4 x 4 block before and after its move inside a 5 x 5 pixmap.
struct OverlapCase {
  int src_x, src_y, dest_x, dest_y;
};

TEST_F(CopyAreaTest, OverlappingCopiesWithinOnePixmapCopyAsIfThroughATemporary) {
  // Covers both diagonals and the four straight directions, since no single loop order suits them
  // all. Moving (0, 0) to (1, 1) in plain forward order would overwrite (1, 1) first and then copy
  // the wrong word on to (2, 2).
  const OverlapCase cases[] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}};
  for (const OverlapCase& c : cases) {
    Pixmap pixmap = NumberedSource(5, 5);
    XCopyArea(display_, pixmap, pixmap, nullptr, c.src_x, c.src_y, 4, 4, c.dest_x, c.dest_y);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        int sx = x - c.dest_x + c.src_x, sy = y - c.dest_y + c.src_y;
        bool copied = x >= c.dest_x && y >= c.dest_y && x < c.dest_x + 4 && y < c.dest_y + 4;
        EXPECT_EQ(PixelAt(pixmap, x, y), copied ? Numbered(sx, sy) : Numbered(x, y))
            << c.src_x << "," << c.src_y << " -> " << c.dest_x << "," << c.dest_y << " at " << x << "," << y;
      }
  }
}

TEST_F(CopyAreaTest, FarOutAndEmptyCopiesStayInsideBothBitmaps) {
  Pixmap source = NumberedSource(4, 4);
  Pixmap dest = NewPixmap(4, 4);
  EXPECT_EQ(XCopyArea(display_, source, dest, nullptr, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(XCopyArea(display_, source, dest, nullptr, 0, 0, 4, 4, 30000, -30000), 1);
  // 0xFFFFFFFF is -1 as a signed int. The call reports 1 but copies nothing, as the blank picture
  // afterwards shows.
  EXPECT_EQ(XCopyArea(display_, source, dest, nullptr, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0), 1);
  EXPECT_EQ(Picture(dest), Rows({"....", "....", "....", "...."}));
  // Source and destination are shifted equally, so (3, 3) maps to itself, 30003 pixels into a
  // block of 60000. Only the part inside both pixmaps is copied.
  EXPECT_EQ(XCopyArea(display_, source, dest, nullptr, -30000, -30000, 60000, 60000, -30000, -30000), 1);
  EXPECT_EQ(PixelAt(dest, 3, 3), Numbered(3, 3));
}

TEST_F(CopyAreaTest, NoGcMeansNoCopy) {
  Pixmap source = NumberedSource(2, 2);
  Pixmap dest = NewPixmap(2, 2);
  // Takes away the GC that a null argument falls back on, which leaves the next copy with none.
  XFreeGC(display_, DefaultGC(display_, 0));
  EXPECT_EQ(XCopyArea(display_, source, dest, nullptr, 0, 0, 2, 2, 0, 0), 0);
  EXPECT_EQ(XCopyArea(display_, 0, dest, NewGC(), 0, 0, 2, 2, 0, 0), 0);
  EXPECT_EQ(Picture(dest), Rows({"..", ".."}));
}

}  // namespace
