/*
 * Checks how XImages are laid out, how their pixels are read and written, and how they travel to
 * and from a drawable. In most put tests a WordImage goes through XPutImage into the root's
 * pixels, which Corner() turns into text. Without clipping the put takes a direct path that
 * ignores the GC's function and leaves draw_count alone; clip rectangles send it down another path
 * that raises the count. Random cases at the end hold the fast row code to a plain per-pixel
 * version. XDestroyImage frees an image's data, so images over borrowed memory must drop the
 * pointer first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "display/display.h"
#include "graphics/images.h"
#include "platform/cpu_features.h"

namespace {

using xdisplay::DrawableRecord;

// A 32-bit image over caller-owned words, released without freeing them.
struct WordImage {
  std::vector<uint32_t> words;
  XImage* image = nullptr;
  // Four spare words a row leave room for up to 16 bytes of row padding. The widening to size_t
  // comes before each multiplication, and the words start as zero. With bytesPerLine 0,
  // XCreateImage works out the row length itself.
  WordImage(int width, int height, int bytesPerLine = 0) : words(size_t(width) * height + size_t(height) * 4) {
    image = XCreateImage(nullptr, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(words.data()), width, height,
                         32, bytesPerLine);
  }
  ~WordImage() {
    // The vector owns the words. If the pointer stayed, XDestroyImage would free memory that did
    // not come from malloc.
    image->data = nullptr;
    XDestroyImage(image);
  }
};

// Gives each test an open display and its root record. The root pointer belongs to that display,
// so it must not be used once the display is closed.
class Images : public testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    root = LockedRoot();
    // The fill differs from 0 and from every pixel of the 4 x 4 test image, so an untouched pixel
    // can be told from one written as zero.
    std::fill_n(root->pixels, size_t(root->width) * root->height, 0x777777u);
  }
  void TearDown() override { XCloseDisplay(display); }

  static DrawableRecord* LockedRoot() {
    // The lock covers only the lookup and is released on return. The tests then read and write the
    // record without it. Drawable 1 is the root window.
    xdisplay::DisplayLockGuard lock;
    return xdisplay::LookupDrawable(1);
  }

  // The root's top-left w x h pixels, one character per pixel: '.' for the
  // untouched fill, '0' for 0, else the letter `key` gives the pixel.
  std::string Corner(int w, int h, const std::string& key) const {
    std::string text;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t pixel = root->pixels[size_t(y) * root->width + x];
        // The order of the tests matters: the fill and 0 are settled before `key` is indexed. A
        // word that kept its top byte, such as 0xFF000001, is larger than the key and shows as
        // '?', so a matching text also proves that the put cleared that byte.
        text += pixel == 0x777777u ? '.' : pixel == 0 ? '0' : pixel < key.size() ? key[pixel] : '?';
      }
      text += '\n';
    }
    return text;
  }

  Display* display = nullptr;
  DrawableRecord* root = nullptr;
};

// Pixel (x, y) of the 4 x 4 test image is x + 4y + 1, shown as a .. p.
const std::string kKey = "?abcdefghijklmnop";

void FillFourByFour(WordImage& picture) {
  // The top byte is set on purpose, because a put must drop it. Indexing by i is right only for
  // rows of exactly four words, without padding.
  for (int i = 0; i < 16; ++i) picture.words[i] = 0xFF000000u | uint32_t(i + 1);
}

TEST(ImageRecord, RowLengthFollowsDepth) {
  // Depths 0 and 1 give one bit per pixel, so 10 pixels need (10 + 7) / 8 = 2 bytes; 24 and 32
  // give four bytes, so 10 pixels need 40. The row is not rounded up to the pad, which only
  // becomes 32 when given as 0. A row length from the caller is kept: 64 bytes for 3 pixels.
  struct Case {
    unsigned depth, width;
    int bytesPerLine, pad;
    int wantBitsPerPixel, wantBytesPerLine, wantPad;
  } cases[] = {{1, 10, 0, 0, 1, 2, 32}, {0, 9, 0, 8, 1, 2, 8}, {24, 10, 0, 32, 32, 40, 32},
               {32, 3, 64, 16, 32, 64, 16}};
  for (const Case& c : cases) {
    XImage* image = XCreateImage(nullptr, nullptr, c.depth, ZPixmap, 3, nullptr, c.width, 5, c.pad, c.bytesPerLine);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bits_per_pixel, c.wantBitsPerPixel) << c.depth;
    EXPECT_EQ(image->bytes_per_line, c.wantBytesPerLine) << c.depth;
    EXPECT_EQ(image->bitmap_pad, c.wantPad);
    EXPECT_EQ(image->xoffset, 3);
    EXPECT_EQ(image->bitmap_unit, 32);
    EXPECT_EQ(image->red_mask, 0x00FF0000u);
    EXPECT_EQ(image->blue_mask, 0x000000FFu);
    EXPECT_EQ(XDestroyImage(image), 1);
  }
  EXPECT_EQ(XDestroyImage(nullptr), 0);
}

TEST(ImageRecord, RefusesRowsTooLongForItsFields) {
  // 2^30 pixels of 4 bytes need 2^32 bytes a row, more than the int field bytes_per_line can hold.
  // At one bit per pixel the same width takes 2^27 bytes and is accepted.
  EXPECT_EQ(XCreateImage(nullptr, nullptr, 24, ZPixmap, 0, nullptr, 1u << 30, 1, 32, 0), nullptr);
  XImage* bits = XCreateImage(nullptr, nullptr, 1, XYBitmap, 0, nullptr, 1u << 30, 1, 32, 0);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits->bytes_per_line, 1 << 27);
  XDestroyImage(bits);
}

TEST(ImagePixels, WordsKeepTheirTopByteButReadWithoutIt) {
  WordImage picture(3, 2);
  // Word 4 is pixel (1, 1), as 1 * 3 + 1 = 4. Reading masks the value to 24 bits, while writing
  // stores all 32.
  picture.words[4] = 0xAB123456u;
  EXPECT_EQ(XGetPixel(picture.image, 1, 1), 0x123456u);
  EXPECT_EQ(XPutPixel(picture.image, 2, 0, 0xFE654321u), 1);
  EXPECT_EQ(picture.words[2], 0xFE654321u);
  EXPECT_EQ(XGetPixel(picture.image, 2, 0), 0x654321u);
}

TEST(ImagePixels, BitsAreLeastSignificantFirst) {
  // Allocated with calloc because XDestroyImage frees it below. Ten pixels take 2 bytes a row, so
  // two rows need 4.
  uint8_t* bits = static_cast<uint8_t*>(std::calloc(4, 1));
  XImage* image = XCreateImage(nullptr, nullptr, 1, XYBitmap, 0, reinterpret_cast<char*>(bits), 10, 2, 32, 0);
  // Pixel 9 is bit 1 of byte 1, hence 0x02, and the value 5 is stored as a single 1. Row 1 starts
  // at byte 2, which is where pixel (0, 1) lands.
  EXPECT_EQ(XPutPixel(image, 9, 0, 5), 1);
  EXPECT_EQ(bits[1], 0x02);
  EXPECT_EQ(XGetPixel(image, 9, 0), 1u);
  EXPECT_EQ(XPutPixel(image, 0, 1, 1), 1);
  EXPECT_EQ(bits[2], 0x01);
  EXPECT_EQ(XPutPixel(image, 9, 0, 0), 1);
  EXPECT_EQ(bits[1], 0x00);
  XDestroyImage(image);
}

TEST(ImagePixels, OutsideOrWithoutDataIsZeroAndUnwritten) {
  WordImage picture(2, 2);
  // Fills the spare words too, so that a read without a bounds check would give something other
  // than 0: (2, 0) would fall on word 2, which is pixel (0, 1), and (0, 2) on spare word 4.
  std::fill(picture.words.begin(), picture.words.end(), 0x010101u);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_EQ(XGetPixel(picture.image, x, y), 0u);
    EXPECT_EQ(XPutPixel(picture.image, x, y, 9), 0);
  }
  EXPECT_EQ(picture.words[0], 0x010101u);
  EXPECT_EQ(XGetPixel(nullptr, 0, 0), 0u);
  EXPECT_EQ(XPutPixel(nullptr, 0, 0, 1), 0);
  XImage* empty = XCreateImage(nullptr, nullptr, 24, ZPixmap, 0, nullptr, 2, 2, 32, 0);
  EXPECT_EQ(XGetPixel(empty, 0, 0), 0u);
  EXPECT_EQ(XPutPixel(empty, 0, 0, 1), 0);
  XDestroyImage(empty);
}

struct PutCase {
  const char* name;
  int srcX, srcY, destX, destY;
  unsigned width, height;
  const char* corner;  // the root's top-left 6 x 4 pixels afterwards
};

// Combines the Images fixture with a table of puts, so that each case starts on a freshly filled
// root.
class PutImageDirect : public Images, public testing::WithParamInterface<PutCase> {};

TEST_P(PutImageDirect, WritesTheSourceRuleIntoTheDrawable) {
  const PutCase& c = GetParam();
  WordImage picture(4, 4);
  FillFourByFour(picture);
  // A null GC is accepted and means no clipping, which selects the direct path.
  EXPECT_EQ(XPutImage(display, 1, nullptr, picture.image, c.srcX, c.srcY, c.destX, c.destY, c.width, c.height), 1);
  EXPECT_EQ(Corner(6, 4, kKey), c.corner) << c.name;
}

// Source pixels outside the image are written as 0, while target pixels outside the root are
// dropped. In "above_left" the destination (-2, -2) brings source pixel (2, 2), value 2 + 4 * 2 +
// 1 = 11 or 'k', to the root's corner. In "source_right" columns 2 and 3 give "cd" and columns 4
// and 5 give "00". The names become test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutImageDirect,
    testing::Values(PutCase{"whole", 0, 0, 0, 0, 4, 4, "abcd..\nefgh..\nijkl..\nmnop..\n"},
                    PutCase{"above_left", 0, 0, -2, -2, 4, 4, "kl....\nop....\n......\n......\n"},
                    PutCase{"source_right", 2, 0, 1, 0, 4, 1, ".cd00.\n......\n......\n......\n"},
                    PutCase{"source_above", 0, -1, 0, 0, 2, 3, "00....\nab....\nef....\n......\n"},
                    PutCase{"empty", 0, 0, 0, 0, 4, 0, "......\n......\n......\n......\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Images, DirectPathIgnoresTheFunctionAndCountsNoDraw) {
  XGCValues values{};
  values.function = GXxor;
  GC gc = XCreateGC(display, 1, GCFunction, &values);
  WordImage picture(4, 4);
  FillFourByFour(picture);
  // Under GXxor the first pixel would become 0xF0 ^ 0x01 = 0xF1 and show as '?'. Reading 'a'
  // proves a plain copy.
  root->pixels[0] = 0xF0;
  const int32_t draws = root->draw_count;
  EXPECT_EQ(XPutImage(display, 1, gc, picture.image, 0, 0, 0, 0, 2, 1), 1);
  EXPECT_EQ(Corner(3, 1, kKey), "ab.\n");
  EXPECT_EQ(root->draw_count, draws);
}

TEST_F(Images, BitImagesWriteZeroAndOne) {
  // 0x05 sets pixels 0 and 2 of the first row. They reach the root as the numbers 1 and 0, not as
  // foreground and background colours.
  uint8_t bits[2] = {0x05, 0x00};
  XImage* image = XCreateImage(display, nullptr, 1, XYBitmap, 0, reinterpret_cast<char*>(bits), 4, 2, 8, 0);
  EXPECT_EQ(XPutImage(display, 1, nullptr, image, 0, 0, 0, 0, 4, 2), 1);
  EXPECT_EQ(root->pixels[0], 1u);
  EXPECT_EQ(root->pixels[1], 0u);
  EXPECT_EQ(root->pixels[2], 1u);
  // The bits live on the stack, so XDestroyImage must not see them.
  image->data = nullptr;
  XDestroyImage(image);
}

TEST_F(Images, UnresolvableTargetsOrMissingPixelsFail) {
  WordImage picture(2, 2);
  EXPECT_EQ(XPutImage(display, 0, nullptr, picture.image, 0, 0, 0, 0, 2, 2), 0);
  EXPECT_EQ(XPutImage(display, 9999, nullptr, picture.image, 0, 0, 0, 0, 2, 2), 0);
  EXPECT_EQ(XPutImage(display, 1, nullptr, nullptr, 0, 0, 0, 0, 2, 2), 0);
  XImage* empty = XCreateImage(display, nullptr, 24, ZPixmap, 0, nullptr, 2, 2, 32, 0);
  EXPECT_EQ(XPutImage(display, 1, nullptr, empty, 0, 0, 0, 0, 2, 2), 0);
  XDestroyImage(empty);
  EXPECT_EQ(XGetImage(display, 0, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
  EXPECT_EQ(XGetImage(display, 9999, 0, 0, 1, 1, AllPlanes, ZPixmap), nullptr);
  // No failed call may have written anything, so the fill is still there.
  EXPECT_EQ(Corner(2, 2, kKey), "..\n..\n");
}

// The copy is SRCCOPY whatever the GC's function.
TEST_F(Images, ClipRectanglesLimitThePutThroughTheClippedPath) {
  XGCValues values{};
  values.function = GXxor;
  GC gc = XCreateGC(display, 1, GCFunction, &values);
  // Lets through only (1, 1) and (2, 1), whose source values 6 and 7 show as 'f' and 'g'.
  XRectangle only{1, 1, 2, 1};
  XSetClipRectangles(display, gc, 0, 0, &only, 1, Unsorted);
  WordImage picture(4, 4);
  FillFourByFour(picture);
  const int32_t draws = root->draw_count;
  EXPECT_EQ(XPutImage(display, 1, gc, picture.image, 0, 0, 0, 0, 4, 4), 1);
  EXPECT_EQ(Corner(5, 3, kKey), ".....\n.fg..\n.....\n");
  // The count goes up here, unlike on the direct path, which shows that the clipped path was
  // taken.
  EXPECT_GT(root->draw_count, draws);
}

// 2^29 pixels, more than any bitmap may hold, of which only the root's
// part is staged and written.
TEST_F(Images, ClippedPutOfAHugeRequestWritesWhatLandsOnTheTarget) {
  GC gc = XCreateGC(display, 1, 0, nullptr);
  XRectangle all{0, 0, 100, 100};
  XSetClipRectangles(display, gc, 0, 0, &all, 1, Unsorted);
  WordImage picture(4, 4);
  FillFourByFour(picture);
  EXPECT_EQ(XPutImage(display, 1, gc, picture.image, 0, 0, 0, 0, 1u << 15, 1u << 14), 1);
  // The source is only 4 x 4, so everything past its edge comes out as 0 within the clip. (99, 99)
  // is the last pixel inside the 100 x 100 clip, and (100, 100) keeps the fill.
  EXPECT_EQ(Corner(5, 2, kKey), "abcd0\nefgh0\n");
  EXPECT_EQ(root->pixels[size_t(99) * root->width + 99], 0u);
  EXPECT_EQ(root->pixels[size_t(100) * root->width + 100], 0x777777u);
}

TEST_F(Images, ClipMaskLetsOnlyItsSetPixelsThrough) {
  // One byte per row, lowest bit first: only pixel (0, 0) of the 4 x 2 mask is set. The clip
  // origin (2, 1) equals the put's destination, so that pixel meets source pixel (0, 0) and just
  // the 'a' gets through.
  const char mask[] = {0x01, 0x00};
  Pixmap bitmap = XCreateBitmapFromData(display, 1, mask, 4, 2);
  ASSERT_NE(bitmap, 0u);
  GC gc = XCreateGC(display, 1, 0, nullptr);
  XSetClipMask(display, gc, bitmap);
  XSetClipOrigin(display, gc, 2, 1);
  WordImage picture(4, 4);
  FillFourByFour(picture);
  EXPECT_EQ(XPutImage(display, 1, gc, picture.image, 0, 0, 2, 1, 4, 2), 1);
  EXPECT_EQ(Corner(6, 3, kKey), "......\n..a...\n......\n");
}

TEST_F(Images, GetImageReadsZeroBeyondTheEdges) {
  const int w = root->width;
  for (int y = 0; y < 2; ++y)
    for (int x = w - 3; x < w; ++x) root->pixels[size_t(y) * w + x] = 0xAB000000u | uint32_t(x);
  // Starts one row above the root and three columns before its right edge. Image row 0 is
  // therefore all outside, and row 1 is the root's row 0 with three real pixels followed by five
  // zeros.
  XImage* image = XGetImage(display, 1, w - 3, -1, 8, 3, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->depth, 32);
  EXPECT_EQ(image->bytes_per_line, 32);
  EXPECT_EQ(image->format, ZPixmap);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(XGetPixel(image, x, 0), 0u);
  // Reads the raw words, because XGetPixel would hide the top byte 0xAB that XGetImage has to
  // keep.
  const uint32_t* row = reinterpret_cast<const uint32_t*>(image->data + image->bytes_per_line);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x], 0xAB000000u | uint32_t(w - 3 + x));
  for (int x = 3; x < 8; ++x) EXPECT_EQ(row[x], 0u);
  XDestroyImage(image);
}

TEST_F(Images, GetImageOfADepthOnePixmapGivesItsStoredWords) {
  const char bits[] = {0x05};
  Pixmap bitmap = XCreateBitmapFromData(display, 1, bits, 4, 1);
  ASSERT_NE(bitmap, 0u);
  // The result is a 32-bit image even for a bitmap: the bits of 0x05 come back as the whole words
  // 1, 0, 1, 0.
  XImage* image = XGetImage(display, bitmap, 0, 0, 4, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->depth, 32);
  const uint32_t want[] = {1, 0, 1, 0};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(XGetPixel(image, x, 0), want[x]);
  XDestroyImage(image);
}

// 32768 x 32769 pixels of 4 bytes wrap to 131072 bytes in 32 bits. The data
// is only touched where the drawable is, so the test stays small.
TEST_F(Images, GetImageSizesItsDataIn64Bits) {
  root->pixels[5] = 0x00C0FFEEu;
  XImage* image = XGetImage(display, 1, 0, 0, 32768, 32769, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 5, 0), 0x00C0FFEEu);
  // The last pixel starts at byte 4295098364, far past the 131072 bytes that a wrapped size would
  // give. Writing it and reading it back shows that the allocation really reaches that far.
  EXPECT_EQ(XGetPixel(image, 32767, 32768), 0u);
  EXPECT_EQ(XPutPixel(image, 32767, 32768, 7), 1);
  EXPECT_EQ(XGetPixel(image, 32767, 32768), 7u);
  XDestroyImage(image);
  // 2^29 pixels of 4 bytes make a row of 2^31 bytes, one more than an int can hold, so the call
  // fails instead of wrapping.
  EXPECT_EQ(XGetImage(display, 1, 0, 0, 1u << 29, 1, AllPlanes, ZPixmap), nullptr);
}

TEST_F(Images, GetImageOfNothingIsAnEmptyImage) {
  XImage* image = XGetImage(display, 1, 0, 0, 0, 5, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 0);
  // An empty request still has a data pointer, which keeps it apart from a failed call, where the
  // image itself is null.
  EXPECT_NE(image->data, nullptr);
  XDestroyImage(image);
}

// The row-wise transfer against the per-pixel rule on generated cases: both
// image layouts, padded rows, every kind of overhang.
TEST(PutImageRows, MatchThePixelRule) {
  // The fixed seed repeats the same cases with the same standard library, so the case number in a
  // failure message leads back to its input.
  std::mt19937 random(20261222);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int n = 0; n < 3000; ++n) {
    const bool bits = pick(0, 3) == 0;
    // The row padding is 0, 4 or 8 bytes. It makes the row length differ from the pixel width, so
    // code that steps by width alone would drift from row to row.
    const int iw = pick(1, 40), ih = pick(1, 12), pad = pick(0, 2) * 4;
    const int bytesPerLine = bits ? (iw + 7) / 8 + pad : iw * 4 + pad;
    std::vector<uint8_t> data(size_t(bytesPerLine) * ih);
    for (uint8_t& byte : data) byte = uint8_t(random());
    XImage* image = XCreateImage(nullptr, nullptr, bits ? 1 : 24, ZPixmap, 0, reinterpret_cast<char*>(data.data()),
                                 iw, ih, 32, bytesPerLine);
    const int tw = pick(1, 30), th = pick(1, 10);
    // Both targets start with the same fill, so a pixel written by only one of the two versions
    // makes them differ.
    std::vector<uint32_t> fast(size_t(tw) * th, 0x5A5A5Au), plain = fast;
    DrawableRecord fastTarget, plainTarget;
    fastTarget.width = plainTarget.width = tw;
    fastTarget.height = plainTarget.height = th;
    fastTarget.pixels = fast.data();
    plainTarget.pixels = plain.data();
    // The ranges go past both sides of the image (up to 40 x 12) and of the target (up to 30 x
    // 10), so source and destination can overhang on each edge, and some puts miss altogether.
    const int sx = pick(-10, 45), sy = pick(-5, 15), dx = pick(-35, 35), dy = pick(-12, 12);
    const unsigned w = unsigned(pick(0, 50)), h = unsigned(pick(0, 15));
    // The row-wise version is the one under test. The plain version defines the expected result
    // and must get exactly the same arguments.
    xgraphics::PutImageDirect(fastTarget, *image, sx, sy, dx, dy, w, h);
    xgraphics::PutImageDirectPlain(plainTarget, *image, sx, sy, dx, dy, w, h);
    ASSERT_EQ(fast, plain) << "case " << n << ": image " << iw << "x" << ih << (bits ? " bits" : " words")
                           << " src " << sx << "," << sy << " dest " << dx << "," << dy << " size " << w << "x" << h
                           << " target " << tw << "x" << th;
    // The vector owns the bytes, so they are taken out of the image before it is destroyed.
    image->data = nullptr;
    XDestroyImage(image);
  }
}

}  // namespace

namespace {

TEST(PutImageRows, EveryWordCopyFormClearsOnlyTheTopByte) {
  std::mt19937 random(5);
  // Room for 40 words from the largest offset used, 3 bytes.
  std::vector<uint8_t> source(4 * 40 + 3);
  for (uint8_t& byte : source) byte = uint8_t(random());
  const bool avx2 = CpuSupportsAvx2();
  // Offsets 1 and 3 make the source words unaligned, as the rows of a caller's image may be. The
  // counts from 0 to 40 cover empty rows, rows shorter than one 8-word AVX2 register, and longer
  // rows with and without a remainder.
  for (size_t offset : {0, 1, 3}) {
    for (size_t count = 0; count <= 40; ++count) {
      std::vector<uint32_t> want(count);
      for (size_t i = 0; i < count; ++i) {
        // memcpy, because reading a uint32_t through an unaligned pointer is undefined in C++.
        std::memcpy(&want[i], &source[offset + 4 * i], 4);
        want[i] &= 0x00FFFFFFu;
      }
      std::vector<uint32_t> scalar(count, 7), vector(count, 7), chosen(count, 7);
      xgraphics::CopyWordsWithoutTopByteScalar(scalar.data(), source.data() + offset, count);
      xgraphics::CopyWordsWithoutTopByte(chosen.data(), source.data() + offset, count);
      EXPECT_EQ(scalar, want) << offset << " " << count;
      EXPECT_EQ(chosen, want) << offset << " " << count;
      // The AVX2 form is called directly, and on a processor without it the instructions would
      // stop the program. The other two forms have been checked by then.
      if (!avx2) continue;
      xgraphics::CopyWordsWithoutTopByteAvx2(vector.data(), source.data() + offset, count);
      EXPECT_EQ(vector, want) << offset << " " << count;
    }
  }
}

}  // namespace
