// XDrawString and XDrawImageString into a pixmap: the demo's title in the
// demo's font, legible and in place; the rules for lengths, NULs and bad
// UTF-8; and the calls that draw nothing. Anti-aliased edges depend on the
// FreeType build, so the checks look at fully covered pixels and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "display/display.h"
#include "platform/win32.h"

namespace {

// Draws short strings into a small pixmap and inspects its pixel memory directly. The fixture sets
// up the display, pixmap, GC and font and paints the pixmap in paper; the tests then draw and look
// at ink bounds, fully covered pixels or whole snapshots. Most checks compare two drawings made on
// the same machine, so they need a clear between them but no stored picture. The direct pixel
// access needs a live pixmap, so a test that frees it or closes the display does its pixel checks
// first.
constexpr uint32_t kPaper = 0x00F0F0F0;
constexpr uint32_t kInk = 0x00203040;
constexpr int kWidth = 200, kHeight = 40;
constexpr const char* kDemoFont = "-misc-fixed-medium-r-normal--13-*";

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  // Also true for the inverted box that Ink returns when it finds nothing, {200, 40, 0, 0}.
  bool empty() const { return left >= right || top >= bottom; }
};

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    pixmap_ = XCreatePixmap(display_, RootWindow(display_, 0), kWidth, kHeight, 32);
    gc_ = XCreateGC(display_, pixmap_, 0, nullptr);
    font_ = XLoadQueryFont(display_, kDemoFont);
    ASSERT_NE(font_, nullptr);
    XSetFont(display_, gc_, font_->fid);
    XSetForeground(display_, gc_, kInk);
    // Red differs from both paper and ink, so a background painted by the image string call would
    // show in the snapshots.
    XSetBackground(display_, gc_, 0x00FF0000);
    Clear();
  }
  void TearDown() override { XCloseDisplay(display_); }

  // Looks the pixmap up on each call and gives its own memory, not a copy, so Clear can write
  // through it and a drawing shows at once.
  uint32_t* Pixels() { return xdisplay::LookupDrawable(pixmap_)->pixels; }
  uint32_t At(int x, int y) { return Pixels()[y * kWidth + x]; }
  void Clear() { std::fill_n(Pixels(), kWidth * kHeight, kPaper); }
  // Scans all rows of the columns from left up to but not including right, which lets a test
  // isolate one glyph. Pixels are compared as whole 32-bit values, so the top byte must stay zero
  // for a pixel to count as paper.
  Box Ink(int left = 0, int right = kWidth) {
    Box box{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) != kPaper) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }
  // Asks for the exact ink colour, which a blended edge pixel does not have, so one hit means a
  // fully covered pixel.
  bool FullInkIn(int left, int right) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) == kInk) return true;
    return false;
  }
  std::vector<uint32_t> Snapshot() { return std::vector<uint32_t>(Pixels(), Pixels() + kWidth * kHeight); }
  bool Blank() { return Ink().empty(); }

  Display* display_ = nullptr;
  Pixmap pixmap_ = 0;
  GC gc_ = nullptr;
  XFontStruct* font_ = nullptr;
};

TEST_F(Text, TitleIsLegibleOnItsBaseline) {
  const char* title = "Image preview";
  const int x = 12, y = 25;
  ASSERT_EQ(XDrawString(display_, pixmap_, gc_, x, y, title, int(strlen(title))), 1);
  const int width = XTextWidth(font_, title, int(strlen(title)));
  Box ink = Ink();
  ASSERT_FALSE(ink.empty());
  // Nowhere outside the text's advance and its ascent and descent.
  EXPECT_GE(ink.left, x);
  EXPECT_LE(ink.right, x + width);
  EXPECT_GE(ink.top, y - font_->ascent);
  EXPECT_LE(ink.bottom, y + font_->descent);
  // Each glyph in its own advance, with some pixel at full coverage; the
  // letters without descenders stand exactly on the baseline.
  for (size_t i = 0; i < strlen(title); ++i) {
    // A space leaves no ink, so there is nothing to find in its advance.
    if (title[i] == ' ') continue;
    SCOPED_TRACE(std::string(1, title[i]));
    // The widths of the text before and through the character give its columns: 'm' at index 1
    // runs from the width of "I" to the width of "Im".
    int left = x + XTextWidth(font_, title, int(i));
    int right = x + XTextWidth(font_, title, int(i + 1));
    EXPECT_TRUE(FullInkIn(left, right));
    Box glyph = Ink(left, right);
    // Only g and p go below the baseline in this title. The bottom edge is exclusive, so for the
    // others a bottom of 25 means that the last inked row is 24, just above y.
    if (title[i] != 'g' && title[i] != 'p')
      EXPECT_EQ(glyph.bottom, y);
    else
      EXPECT_GT(glyph.bottom, y);
  }
}

TEST_F(Text, BoldNameDrawsHeavierStrokes) {
  // Sums how far the lowest colour byte falls below paper. A fully inked pixel adds 0xF0 - 0x40 =
  // 176 and a soft edge adds less, so partial coverage counts in proportion.
  auto darkness = [this] {
    int64_t sum = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) sum += (kPaper & 0xFF) - (Pixels()[i] & 0xFF);
    return sum;
  };
  XDrawString(display_, pixmap_, gc_, 5, 20, "Image preview", 13);
  int64_t normal = darkness();
  XFontStruct* bold = XLoadQueryFont(display_, "-misc-fixed-bold-r-normal--13-*");
  ASSERT_NE(bold, nullptr);
  XSetFont(display_, gc_, bold->fid);
  Clear();
  XDrawString(display_, pixmap_, gc_, 5, 20, "Image preview", 13);
  // Requires at least a fifth more darkness, so a small difference in edge smoothing does not pass
  // for bold.
  EXPECT_GT(darkness(), normal * 6 / 5);
}

TEST_F(Text, ImageStringPaintsOnlyTheGlyphs) {
  XDrawString(display_, pixmap_, gc_, 5, 20, "Image preview", 13);
  auto plain = Snapshot();
  Clear();
  ASSERT_EQ(XDrawImageString(display_, pixmap_, gc_, 5, 20, "Image preview", 13), 1);
  EXPECT_EQ(Snapshot(), plain);
}

TEST_F(Text, LengthNulAndBadUtf8) {
  XDrawString(display_, pixmap_, gc_, 5, 20, "Ima", 3);
  auto prefix = Snapshot();
  // Each text must draw the same pixels as same_as. Two bytes of a cut-off sequence give one
  // U+FFFD and the A after them survives. The literals are split before that A because it would
  // otherwise be read as another hex digit of the escape.
  struct Case {
    const char* label;
    const char* text;
    int length;
    const char* same_as;
  } cases[] = {
      {"shorter length", "Image", 3, "Ima"},
      {"NUL inside the length", "Ima\0ge", 6, "Ima"},
      {"lone lead byte", "\xC0", 1, "\xEF\xBF\xBD"},
      {"truncated sequence", "\xE2\x82" "A", 3, "\xEF\xBF\xBD" "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Clear();
    XDrawString(display_, pixmap_, gc_, 5, 20, c.same_as, int(strlen(c.same_as)));
    auto expected = Snapshot();
    // Clearing again is needed, or a call that draws nothing would match the picture already
    // there.
    Clear();
    EXPECT_EQ(XDrawString(display_, pixmap_, gc_, 5, 20, c.text, c.length), 1);
    EXPECT_EQ(Snapshot(), expected);
  }
  EXPECT_FALSE(prefix.empty());
}

TEST_F(Text, CallsThatDrawNothing) {
  Pixmap beyond = pixmap_ + 100;
  EXPECT_EQ(XDrawString(display_, 0, gc_, 5, 20, "abc", 3), 0);
  EXPECT_EQ(XDrawString(display_, beyond, gc_, 5, 20, "abc", 3), 0);
  EXPECT_EQ(XDrawString(display_, pixmap_, gc_, 5, 20, nullptr, 3), 0);
  EXPECT_EQ(XDrawString(display_, pixmap_, gc_, 5, 20, "abc", -1), 0);
  EXPECT_EQ(XDrawImageString(display_, 0, gc_, 5, 20, "abc", 3), 0);
  // Empty text is a success that paints nothing, unlike a null pointer or a negative length, which
  // return 0.
  EXPECT_EQ(XDrawString(display_, pixmap_, gc_, 5, 20, "abc", 0), 1);
  EXPECT_EQ(XDrawString(display_, pixmap_, gc_, 5, 20, "", 4), 1);
  // Coordinates at the ends of the int range put the text far off the pixmap. The sums must not
  // wrap round and land on visible pixels.
  EXPECT_EQ(XDrawString(display_, pixmap_, gc_, INT32_MAX - 2, INT32_MIN, "abc", 3), 1);
  // Has to run before XFreePixmap, since it reads the pixmap's memory.
  EXPECT_TRUE(Blank());
  XFreePixmap(display_, pixmap_);
  EXPECT_EQ(XDrawString(display_, pixmap_, gc_, 5, 20, "abc", 3), 0);
}

TEST_F(Text, NullGcIsTheDefaultGc) {
  // The default GC gets the same font and foreground as gc_, so equal pixels show that a null GC
  // stands for it.
  GC standard = DefaultGC(display_, 0);
  XSetFont(display_, standard, font_->fid);
  XSetForeground(display_, standard, kInk);
  ASSERT_EQ(XDrawString(display_, pixmap_, nullptr, 5, 20, "Abc", 3), 1);
  auto with_null = Snapshot();
  Clear();
  XDrawString(display_, pixmap_, gc_, 5, 20, "Abc", 3);
  EXPECT_EQ(Snapshot(), with_null);
  XCloseDisplay(display_);
  EXPECT_EQ(XDrawString(nullptr, 1, nullptr, 5, 20, "Abc", 3), 0);
  // Gives TearDown a display to close. The pixmap and GC of the old display are no longer usable
  // here.
  display_ = XOpenDisplay(nullptr);
}

TEST_F(Text, AlignmentStaysAtTheBaseline) {
  XDrawString(display_, pixmap_, gc_, 5, 20, "A", 1);
  // The whole alignment value is compared. TA_LEFT and TA_NOUPDATECP are zero, so equality also
  // means that text starts at x and the current position is not moved.
  EXPECT_EQ(GetTextAlign(xdisplay::LookupDrawable(pixmap_)->dc), UINT(TA_BASELINE));
}

TEST_F(Text, ExtremeFontSizesDrawWithoutHarm) {
  for (const char* name : {"-misc-fixed-medium-r-normal--1-*", "-misc-fixed-medium-r-normal--2-*",
                           "-misc-fixed-medium-r-normal--2000-*"}) {
    SCOPED_TRACE(name);
    XFontStruct* font = XLoadQueryFont(display_, name);
    ASSERT_NE(font, nullptr);
    XSetFont(display_, gc_, font->fid);
    // At 2000 pixels the glyphs are far larger than the 40 rows of the pixmap and must be clipped.
    // Only the result is checked, as tiny sizes may leave little or no ink.
    EXPECT_EQ(XDrawString(display_, pixmap_, gc_, 5, 30, "Wg", 2), 1);
    // The GC still names this font after it is freed, so the next round sets a new one before
    // drawing.
    XFreeFont(display_, font);
  }
}

}  // namespace
