// Text measured and drawn beyond XTextWidth and XDrawString: XTextExtents
// and its 16-bit and query forms against what is drawn, XQueryFont's
// per-character metrics, two-byte and item text, font listing and loading
// by id, and font sets with the Xutf8 calls. Pixels are read back through
// XGetImage; anti-aliased edges vary, so ink is any pixel off the paper.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "X11/Xlib.h"

namespace {

// Checks text measuring against text drawing for two fonts, one fixed and one sans. The fixture
// opens a display, makes a pixmap, a GC and both fonts, and leaves the pixmap in paper with ink as
// the foreground. A drawing test paints into that pixmap, reads it back as a vector of pixels or
// as an ink box, and compares it with the measured extents or with a second drawing of the same
// text. Because the tests share one pixmap and one GC, they must clear between drawings and mind
// which font the GC holds at that moment.
constexpr uint32_t kPaper = 0x00FFFFFF;
constexpr uint32_t kInk = 0x00000080;
constexpr int kWidth = 240, kHeight = 60;
constexpr const char* kFixed = "-misc-fixed-medium-r-normal--13-*";
constexpr const char* kSans = "-adobe-helvetica-bold-r-normal--18-*";

// Edges are half open: right and bottom lie one past the last inked pixel, so right minus left is
// the width. A measured box is built the same way from bearings, ascent and descent. The defaulted
// comparison lets EXPECT_EQ test a whole box at once.
struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

// Splits each UTF-16 unit into high byte and low byte, so the euro sign U+20AC becomes {0x20,
// 0xAC}. The result counts units, not UTF-8 bytes, and a character beyond the BMP would take two
// entries.
std::vector<XChar2b> TwoByte(const std::u16string& text) {
  std::vector<XChar2b> chars;
  for (char16_t c : text) chars.push_back({static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c & 0xFF)});
  return chars;
}

// The drawn ink lies in the measured box, and the box is at most a pixel
// wider on each side: the glyph's box may hold a row or column of coverage
// too faint to change a pixel.
void ExpectInkIn(const Box& ink, const Box& measured) {
  // The first four checks keep the ink inside the measured box. The last four bound the slack from
  // the other side, so an oversized box fails as well.
  EXPECT_GE(ink.left, measured.left);
  EXPECT_GE(ink.top, measured.top);
  EXPECT_LE(ink.right, measured.right);
  EXPECT_LE(ink.bottom, measured.bottom);
  EXPECT_LE(ink.left - measured.left, 1);
  EXPECT_LE(ink.top - measured.top, 1);
  EXPECT_LE(measured.right - ink.right, 1);
  EXPECT_LE(measured.bottom - ink.bottom, 1);
}

class TextExtents : public ::testing::Test {
 protected:
  // The GC is made for the pixmap, so the pixmap comes first. A failed font load is fatal here and
  // the test body is then skipped, which is why the tests use both font records without checking
  // them. The GC starts out with the fixed font.
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    pixmap_ = XCreatePixmap(display_, RootWindow(display_, 0), kWidth, kHeight, 24);
    gc_ = XCreateGC(display_, pixmap_, 0, nullptr);
    fixed_ = XLoadQueryFont(display_, kFixed);
    sans_ = XLoadQueryFont(display_, kSans);
    ASSERT_TRUE(fixed_ && sans_);
    XSetFont(display_, gc_, fixed_->fid);
    Clear();
  }
  // A test that closes the display itself must open another before it ends, so that there is one
  // to close here.
  void TearDown() override { XCloseDisplay(display_); }

  // XFillRectangle paints in the foreground colour, so paper is set for the fill and ink is put
  // back afterwards. The GC's font is not touched, so a font set before clearing still holds.
  void Clear() {
    XSetForeground(display_, gc_, kPaper);
    XFillRectangle(display_, pixmap_, gc_, 0, 0, kWidth, kHeight);
    XSetForeground(display_, gc_, kInk);
  }
  // Copies the pixmap row by row, so pixel (x, y) sits at index y * kWidth + x. Masking to 24 bits
  // keeps the unused top byte out of comparisons.
  std::vector<uint32_t> Pixels() {
    XImage* image = XGetImage(display_, pixmap_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }
  // The bounding box of every pixel off the paper; all zeros when none is.
  Box Ink() {
    std::vector<uint32_t> pixels = Pixels();
    // Starts inverted, so the first inked pixel sets every edge: one at (20, 30) gives {20, 30,
    // 21, 31}. If no pixel is found, left stays at 240 and right at 0, and that is how the return
    // line recognises a blank pixmap.
    Box box{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pixels[size_t(y * kWidth + x)] != kPaper) {
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
    return box.left < box.right ? box : Box{0, 0, 0, 0};
  }

  Display* display_ = nullptr;
  Pixmap pixmap_ = 0;
  GC gc_ = nullptr;
  XFontStruct* fixed_ = nullptr;
  XFontStruct* sans_ = nullptr;
};

// Covers mixed text, descenders, narrow and wide letters, a lone dot, and two- and three-byte
// UTF-8 sequences. Lengths are taken with strlen, so they are byte counts and exceed the number of
// characters in the accented text.
const char* const kTexts[] = {"Hello, World", "Wgjy|", "iiii", "MMMM", "h\xC3\xA9llo \xE2\x82\xAC", "."};

TEST_F(TextExtents, WidthIsXTextWidthAndInkIsWhatIsDrawn) {
  for (XFontStruct* font : {fixed_, sans_}) {
    for (const char* text : kTexts) {
      SCOPED_TRACE(text);
      // Minus one is neither a direction constant nor a plausible ascent or descent, so a value
      // the call fails to write shows up.
      int length = int(strlen(text)), direction = -1, ascent = -1, descent = -1;
      XCharStruct overall{};
      ASSERT_EQ(XTextExtents(font, text, length, &direction, &ascent, &descent, &overall), 1);
      EXPECT_EQ(direction, FontLeftToRight);
      EXPECT_EQ(ascent, font->ascent);
      EXPECT_EQ(descent, font->descent);
      EXPECT_EQ(overall.width, XTextWidth(font, text, length));
      EXPECT_EQ(overall.attributes, 0);

      // The origin sits away from the edges, so a negative left bearing, tall letters and
      // descenders are not cut off by the pixmap.
      const int x = 20, y = 35;
      Clear();
      XSetFont(display_, gc_, font->fid);
      XDrawString(display_, pixmap_, gc_, x, y, text, length);
      // Extents are relative to the origin on the baseline. Ascent counts upwards while y grows
      // downwards, so it is subtracted for the top, and descent is added for the bottom.
      ExpectInkIn(Ink(), {x + overall.lbearing, y - overall.ascent, x + overall.rbearing, y + overall.descent});
    }
  }
}

// As in X, a space counts with zero bearings at its pen position, so the
// box runs from the first space to the last one.
TEST_F(TextExtents, SpacesAtTheEndsWidenTheBox) {
  for (XFontStruct* font : {fixed_, sans_}) {
    XCharStruct overall{};
    XTextExtents(font, "  x  ", 5, nullptr, nullptr, nullptr, &overall);
    EXPECT_EQ(overall.lbearing, 0);
    // The last space starts after two spaces, the x and one more space. With zero bearings its
    // right edge is that pen position, the width of the first four characters, while the advance
    // covers all five.
    EXPECT_EQ(overall.rbearing, XTextWidth(font, "  x ", 4));
    EXPECT_EQ(overall.width, XTextWidth(font, "  x  ", 5));
    XCharStruct x{};
    XTextExtents(font, "x", 1, nullptr, nullptr, nullptr, &x);
    // Spaces add nothing to the height, so the ascent is that of the x alone.
    EXPECT_EQ(overall.ascent, x.ascent);
  }
}

TEST_F(TextExtents, EmptyTextHasNoExtent) {
  // Filled with nonzero values so that the zeros below must have been written by the call.
  XCharStruct overall{1, 2, 3, 4, 5, 6};
  ASSERT_EQ(XTextExtents(sans_, "abc", 0, nullptr, nullptr, nullptr, &overall), 1);
  EXPECT_EQ(overall.width, 0);
  EXPECT_EQ(overall.lbearing, 0);
  EXPECT_EQ(overall.rbearing, 0);
  EXPECT_EQ(overall.ascent, 0);
  // A NUL inside the count ends the text, as for XTextWidth.
  ASSERT_EQ(XTextExtents(sans_, "ab\0cd", 5, nullptr, nullptr, nullptr, &overall), 1);
  EXPECT_EQ(overall.width, XTextWidth(sans_, "ab", 2));
}

TEST_F(TextExtents, QueryFontDescribesEveryCharacter) {
  for (XFontStruct* font : {fixed_, sans_}) {
    // The query returns a separate record, which the test has to release with XFreeFontInfo. The
    // font itself stays loaded.
    XFontStruct* info = XQueryFont(display_, font->fid);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->per_char, nullptr);
    // The table covers codes 32 to 255, so the entry for a character is at its code minus 32. 'Q'
    // is 81 and sits at index 49.
    EXPECT_EQ(info->min_char_or_byte2, 32u);
    EXPECT_EQ(info->max_char_or_byte2, 255u);
    EXPECT_EQ(info->ascent, font->ascent);
    EXPECT_EQ(info->max_bounds.width, font->max_bounds.width);
    // Characters measured one at a time add up to the text's width.
    const char* text = "Quick brown fox, 0123456789!";
    int sum = 0;
    for (const char* c = text; *c; ++c) {
      // Indexing straight from a char works because the sample is plain ASCII. A byte above 127
      // could be negative where char is signed and would index before the table.
      const XCharStruct& metrics = info->per_char[*c - 32];
      XCharStruct single{};
      XTextExtents(font, c, 1, nullptr, nullptr, nullptr, &single);
      EXPECT_EQ(metrics.width, single.width);
      EXPECT_EQ(metrics.lbearing, single.lbearing);
      EXPECT_EQ(metrics.rbearing, single.rbearing);
      EXPECT_EQ(metrics.ascent, single.ascent);
      EXPECT_EQ(metrics.descent, single.descent);
      sum += metrics.width;
    }
    // Equal sums mean that no kerning or rounding is applied between neighbours: the advance of a
    // text is the plain sum of its characters' advances.
    EXPECT_EQ(sum, XTextWidth(font, text, int(strlen(text))));
    const XCharStruct& space = info->per_char[0];
    EXPECT_GT(space.width, 0);
    // A space has an advance but no ink, so its two bearings coincide.
    EXPECT_EQ(space.rbearing - space.lbearing, 0);
    // Latin-1 letters are their Unicode characters.
    EXPECT_EQ(info->per_char[0xE9 - 32].width, XTextWidth(font, "\xC3\xA9", 2));
    XFreeFontInfo(nullptr, info, 1);
  }
}

TEST_F(TextExtents, RecordsMadeByHandAreMeasuredFromTheirOwnMetrics) {
  // Fields run left bearing, right bearing, width, ascent, descent, attributes. So 'a' spans 0 to
  // 4 and advances 5, 'b' starts one pixel left of its pen and advances 6, and 'c' advances 4.
  XCharStruct chars[3] = {{0, 4, 5, 7, 1, 0}, {-1, 6, 6, 9, 0, 0}, {1, 3, 4, 3, 3, 0}};
  // Zeroing leaves the byte1 range at 0 to 0, which marks a single-byte font. The record has no
  // font id, so the results can come from its own fields alone.
  XFontStruct record{};
  record.min_char_or_byte2 = 'a';
  record.max_char_or_byte2 = 'c';
  record.per_char = chars;
  record.max_bounds = {0, 8, 10, 11, 2, 0};
  record.ascent = 12;
  record.descent = 4;
  int ascent = 0, descent = 0;
  XCharStruct overall{};
  // b at 0, a at 6, c at 11, then z (not listed) with max_bounds at 15.
  XTextExtents(&record, "bacz", 4, nullptr, &ascent, &descent, &overall);
  EXPECT_EQ(ascent, 12);
  EXPECT_EQ(descent, 4);
  EXPECT_EQ(overall.width, 6 + 5 + 4 + 10);
  // The left edge comes from 'b' at pen 0 with bearing -1; the others start at 6, 12 and 15.
  EXPECT_EQ(overall.lbearing, -1);
  EXPECT_EQ(overall.rbearing, 15 + 8);
  // Ascent and descent are taken separately as the largest of any character: 11 comes from
  // max_bounds used for 'z', and 3 comes from 'c'.
  EXPECT_EQ(overall.ascent, 11);
  EXPECT_EQ(overall.descent, 3);
  // Without a per-character table each character takes max_bounds, so two of them advance 2 * 10.
  record.per_char = nullptr;
  XTextExtents(&record, "ab", 2, nullptr, nullptr, nullptr, &overall);
  EXPECT_EQ(overall.width, 20);
  // The second character has byte1 of 1, outside the record's range, and also counts as max_bounds
  // width.
  XChar2b wide[2] = {{0, 'a'}, {1, 'a'}};
  EXPECT_EQ(XTextWidth16(&record, wide, 2), 20);

  // A two-byte record is a table: rows byte1, columns byte2.
  XCharStruct table[2][2] = {{{0, 1, 1, 1, 0, 0}, {0, 2, 2, 2, 0, 0}}, {{0, 3, 3, 3, 0, 0}, {0, 4, 4, 4, 0, 0}}};
  // The table is read as one flat array, with index (byte1 - min_byte1) * columns + (byte2 -
  // min_char_or_byte2). For {0x31, 0x40} that is 1 * 2 + 0 = 2, the entry of width 3.
  record.per_char = &table[0][0];
  record.min_byte1 = 0x30;
  record.max_byte1 = 0x31;
  record.min_char_or_byte2 = 0x40;
  record.max_char_or_byte2 = 0x41;
  // The second pair selects row 0, column 1, of width 2. The third has byte1 0x32, past the last
  // row, and falls back to max_bounds with width 10 and ascent 11.
  XChar2b two[3] = {{0x31, 0x40}, {0x30, 0x41}, {0x32, 0x40}};
  XTextExtents16(&record, two, 3, nullptr, nullptr, nullptr, &overall);
  EXPECT_EQ(overall.width, 3 + 2 + 10);
  EXPECT_EQ(overall.ascent, 11);
}

TEST_F(TextExtents, FontPropertiesAreFoundOnlyWhereTheRecordHasThem) {
  uint32_t value = 7;
  EXPECT_EQ(XGetFontProperty(sans_, XInternAtom(display_, "FONT", False), &value), False);
  // A property that is not found leaves the caller's value as it was.
  EXPECT_EQ(value, 7u);
  // Each entry pairs a property atom with its value. Looking up 151, the second entry, shows that
  // the search goes past the first.
  XFontProp properties[2] = {{150, 11}, {151, 22}};
  XFontStruct record{};
  record.n_properties = 2;
  record.properties = properties;
  EXPECT_EQ(XGetFontProperty(&record, 151, &value), True);
  EXPECT_EQ(value, 22u);
  EXPECT_EQ(XGetFontProperty(&record, 152, &value), False);
  EXPECT_EQ(XGetFontProperty(nullptr, 151, &value), False);
  EXPECT_EQ(XGetFontProperty(&record, 151, nullptr), False);
}

TEST_F(TextExtents, TwoByteTextMatchesItsUtf8Form) {
  const char* utf8 = "Gr\xC3\xBC\xC3\x9F Gott \xE2\x82\xAC";
  std::vector<XChar2b> wide = TwoByte(u"Grüß Gott €");
  // The same text is 11 two-byte characters but 15 bytes of UTF-8, so each form needs its own
  // count.
  int n = int(wide.size()), length = int(strlen(utf8));
  EXPECT_EQ(XTextWidth16(sans_, wide.data(), n), XTextWidth(sans_, utf8, length));
  XCharStruct narrow{}, two{};
  XTextExtents(sans_, utf8, length, nullptr, nullptr, nullptr, &narrow);
  XTextExtents16(sans_, wide.data(), n, nullptr, nullptr, nullptr, &two);
  // Compares every field at once, attributes included.
  EXPECT_EQ(std::memcmp(&narrow, &two, sizeof narrow), 0);

  XSetFont(display_, gc_, sans_->fid);
  ASSERT_EQ(XDrawString(display_, pixmap_, gc_, 10, 30, utf8, length), 1);
  std::vector<uint32_t> expected = Pixels();
  for (auto draw : {XDrawString16, XDrawImageString16}) {
    // The previous drawing must go first, or a call that paints nothing would still match the
    // expected pixels.
    Clear();
    ASSERT_EQ(draw(display_, pixmap_, gc_, 10, 30, wide.data(), n), 1);
    EXPECT_EQ(Pixels(), expected);  // the image form paints no background either
  }
}

TEST_F(TextExtents, QueryTextExtentsLooksTheFontUpById) {
  XCharStruct by_record{}, by_id{};
  // Nine is not a direction constant, so the check below proves the field was written.
  int direction = 9, ascent = 0, descent = 0;
  XTextExtents(sans_, "Query", 5, nullptr, nullptr, nullptr, &by_record);
  ASSERT_EQ(XQueryTextExtents(display_, sans_->fid, "Query", 5, &direction, &ascent, &descent, &by_id), 1);
  EXPECT_EQ(std::memcmp(&by_record, &by_id, sizeof by_id), 0);
  EXPECT_EQ(direction, FontLeftToRight);
  EXPECT_EQ(ascent, sans_->ascent);
  std::vector<XChar2b> wide = TwoByte(u"Query");
  ASSERT_EQ(XQueryTextExtents16(display_, sans_->fid, wide.data(), 5, nullptr, nullptr, nullptr, &by_id), 1);
  EXPECT_EQ(by_id.width, by_record.width);
}

TEST_F(TextExtents, TextItemsMoveThePenAndChangeTheFont) {
  char hello[] = "Hello", there[] = "there";
  // Each item holds text, count, pen offset and font. None keeps the current font, the middle item
  // changes the font and draws nothing, and the last moves the pen 7 pixels before drawing.
  XTextItem items[] = {{hello, 5, 0, None}, {nullptr, 0, 0, sans_->fid}, {there, 5, 7, None}};
  ASSERT_EQ(XDrawText(display_, pixmap_, gc_, 10, 30, items, 3), 1);
  std::vector<uint32_t> drawn = Pixels();

  Clear();
  // The second item left the GC in the sans font, so the fixed font has to be set again before the
  // same picture is built by hand.
  XSetFont(display_, gc_, fixed_->fid);
  XDrawString(display_, pixmap_, gc_, 10, 30, hello, 5);
  XSetFont(display_, gc_, sans_->fid);
  // The first string advances by its width in the fixed font, the one it was drawn in, and the
  // offset of 7 is added to that.
  XDrawString(display_, pixmap_, gc_, 10 + XTextWidth(fixed_, hello, 5) + 7, 30, there, 5);
  EXPECT_EQ(drawn, Pixels());

  // The GC keeps the last font an item named.
  Clear();
  XDrawString(display_, pixmap_, gc_, 10, 30, hello, 5);
  std::vector<uint32_t> in_sans = Pixels();
  Clear();
  // Starting from the other font means that a match with the sans pixels can come only from the
  // font named in the item.
  XSetFont(display_, gc_, fixed_->fid);
  std::vector<XChar2b> wide = TwoByte(u"Hello");
  XTextItem16 wide_items[] = {{wide.data(), 5, 0, sans_->fid}};
  ASSERT_EQ(XDrawText16(display_, pixmap_, gc_, 10, 30, wide_items, 1), 1);
  EXPECT_EQ(Pixels(), in_sans);
  Clear();
  XDrawString(display_, pixmap_, gc_, 10, 30, hello, 5);
  EXPECT_EQ(Pixels(), in_sans);
}

TEST_F(TextExtents, ListedNamesMatchPatternsAndLoad) {
  int count = -1;
  char** all = XListFonts(display_, "*", 1000, &count);
  ASSERT_NE(all, nullptr);
  EXPECT_GT(count, 100);
  // The list ends with a null pointer after the last name, besides being counted.
  EXPECT_EQ(all[count], nullptr);
  XFreeFontNames(all);

  // A star matches any run of characters, a question mark exactly one, and letter case is ignored.
  // The last case reads count from the full listing as the array is built, so this must come
  // before the loop, which overwrites count.
  struct Case {
    const char* pattern;
    int expected;
  } cases[] = {{"fixed", 1}, {"FIXED", 1}, {"fi?ed", 1}, {"-*-helvetica-bold-i-*-*-12-*", 1},
               {"-misc-fixed-*-*-*--13-*", 4}, {"*courier*", 36}, {"-adobe-*", 72}, {"*-iso10646-1", count - 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    char** names = XListFonts(display_, c.pattern, 1000, &count);
    ASSERT_EQ(count, c.expected);
    ASSERT_NE(names, nullptr);
    // Loading the first match shows that a listed name is itself accepted as a font name.
    XFontStruct* font = XLoadQueryFont(display_, names[0]);
    EXPECT_NE(font, nullptr);
    XFreeFont(display_, font);
    XFreeFontNames(names);
  }
  // The limit cuts the list, and the count reports the names returned rather than all that match.
  char** two = XListFonts(display_, "*", 2, &count);
  EXPECT_EQ(count, 2);
  XFreeFontNames(two);

  XFontStruct* info = nullptr;
  // The question mark stands for one digit, so only two-digit sizes starting with 1 can match.
  char** names = XListFontsWithInfo(display_, "-adobe-helvetica-medium-r-*--1?-*", 10, &count, &info);
  ASSERT_EQ(count, 6);  // 10, 12, 13, 14, 16 and 18 pixels
  ASSERT_NE(info, nullptr);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(names[i]);
    XFontStruct* loaded = XLoadQueryFont(display_, names[i]);
    // Listed records describe fonts that are not loaded: they carry no id and no per-character
    // table, though their overall metrics must equal those of the loaded font.
    EXPECT_EQ(info[i].fid, None);
    EXPECT_EQ(info[i].per_char, nullptr);
    EXPECT_EQ(info[i].ascent, loaded->ascent);
    EXPECT_EQ(info[i].max_bounds.width, loaded->max_bounds.width);
    XFreeFont(display_, loaded);
  }
  // Releases the names and the records together, so neither may be used afterwards.
  XFreeFontInfo(names, info, count);
}

TEST_F(TextExtents, LoadFontByIdAndUnloadIt) {
  Font id = XLoadFont(display_, "-adobe-courier-bold-r-normal--20-*");
  ASSERT_NE(id, None);
  XFontStruct* info = XQueryFont(display_, id);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->fid, id);
  XSetFont(display_, gc_, id);
  ASSERT_EQ(XDrawString(display_, pixmap_, gc_, 5, 30, "Mm", 2), 1);
  // Two characters can ink at most about two of the widest advances; the extra 2 pixels allow for
  // bearings and soft edges.
  EXPECT_EQ(Ink().right - Ink().left <= 2 * info->max_bounds.width + 2, true);
  // Frees the queried description only. The id still names a loaded font until XUnloadFont.
  XFreeFontInfo(nullptr, info, 1);
  EXPECT_EQ(XUnloadFont(display_, id), 1);
  // Once unloaded, the id finds nothing, either for a query or for measuring.
  EXPECT_EQ(XQueryFont(display_, id), nullptr);
  XCharStruct overall{};
  EXPECT_EQ(XQueryTextExtents(display_, id, "a", 1, nullptr, nullptr, nullptr, &overall), 0);
}

TEST_F(TextExtents, FontSetDrawsInItsOwnFont) {
  // A non-null starting value, not to be dereferenced, so that the null below must have been
  // written by the call. The count of -1 serves the same purpose.
  char** missing = reinterpret_cast<char**>(1);
  int missing_count = -1;
  char* default_string = nullptr;
  // The list is split at commas and the blanks around a name are dropped, which is why the first
  // font name equals kFixed exactly.
  XFontSet set = XCreateFontSet(display_, " -misc-fixed-medium-r-normal--13-* , helvetica", &missing, &missing_count,
                                &default_string);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(missing_count, 0);
  ASSERT_NE(default_string, nullptr);
  EXPECT_STREQ(default_string, "");
  XFontStruct** fonts = nullptr;
  char** font_names = nullptr;
  // Both arrays belong to the font set, so they are not freed here and must not be used after
  // XFreeFontSet.
  ASSERT_EQ(XFontsOfFontSet(set, &fonts, &font_names), 1);
  EXPECT_STREQ(font_names[0], kFixed);
  EXPECT_EQ(fonts[0]->ascent, fixed_->ascent);
  XFontSetExtents* extents = XExtentsOfFontSet(set);
  EXPECT_EQ(extents->max_logical_extent.height, fixed_->ascent + fixed_->descent);

  const char* text = "f\xC3\xBCnf";
  // Five bytes for four characters, since the second letter takes two bytes. The wide calls
  // further down therefore pass 4.
  int length = int(strlen(text));
  EXPECT_EQ(Xutf8TextEscapement(set, text, length), XTextWidth(fixed_, text, length));
  XRectangle ink{}, logical{};
  XCharStruct overall{};
  XTextExtents(fixed_, text, length, nullptr, nullptr, nullptr, &overall);
  EXPECT_EQ(Xutf8TextExtents(set, text, length, &ink, &logical), overall.width);
  EXPECT_EQ(logical.x, 0);
  // Rectangles give a top left corner relative to the baseline origin, so the top is the negated
  // ascent and the height spans ascent plus descent.
  EXPECT_EQ(logical.y, -fixed_->ascent);
  EXPECT_EQ(logical.width, overall.width);
  EXPECT_EQ(logical.height, fixed_->ascent + fixed_->descent);
  EXPECT_EQ(ink.x, overall.lbearing);
  EXPECT_EQ(ink.y, -overall.ascent);
  EXPECT_EQ(ink.width, overall.rbearing - overall.lbearing);

  // The GC still holds the fixed font from SetUp, so this is the reference picture for all the
  // font set drawing below.
  XDrawString(display_, pixmap_, gc_, 8, 30, text, length);
  std::vector<uint32_t> expected = Pixels();
  // With the GC moved to another font, the drawings below can match the reference only if they use
  // the set's own font.
  XSetFont(display_, gc_, sans_->fid);
  Clear();
  Xutf8DrawString(display_, pixmap_, set, gc_, 8, 30, text, length);
  EXPECT_EQ(Pixels(), expected);
  Clear();
  Xutf8DrawImageString(display_, pixmap_, set, gc_, 8, 30, text, length);
  EXPECT_EQ(Pixels(), expected);
  // Multibyte text is UTF-8 in every locale.
  EXPECT_EQ(XSupportsLocale(), True);
  ASSERT_NE(XSetLocaleModifiers(""), nullptr);
  EXPECT_EQ(XmbTextEscapement(set, text, length), overall.width);
  XRectangle mb_ink{}, mb_logical{};
  EXPECT_EQ(XmbTextExtents(set, text, length, &mb_ink, &mb_logical), overall.width);
  EXPECT_EQ(std::memcmp(&mb_ink, &ink, sizeof ink), 0);
  EXPECT_EQ(std::memcmp(&mb_logical, &logical, sizeof logical), 0);
  for (auto draw : {XmbDrawString, XmbDrawImageString}) {
    Clear();
    draw(display_, pixmap_, set, gc_, 8, 30, text, length);
    EXPECT_EQ(Pixels(), expected);
  }
  const wchar_t wide[] = L"f\u00FCnf";
  EXPECT_EQ(XwcTextEscapement(set, wide, 4), overall.width);
  XRectangle wc_ink{}, wc_logical{};
  EXPECT_EQ(XwcTextExtents(set, wide, 4, &wc_ink, &wc_logical), overall.width);
  EXPECT_EQ(std::memcmp(&wc_ink, &ink, sizeof ink), 0);
  for (auto draw : {XwcDrawString, XwcDrawImageString}) {
    Clear();
    draw(display_, pixmap_, set, gc_, 8, 30, wide, 4);
    EXPECT_EQ(Pixels(), expected);
  }
  // A character beyond the BMP is one glyph, as its UTF-8 form is; one that
  // is no character draws as U+FFFD does.
  const wchar_t beyond[] = {wchar_t(0x1F600), 0};
  // Where wchar_t has 16 bits, as on Windows, one unit cannot hold these values, so the checks
  // apply to 32-bit wchar_t.
  if (sizeof(wchar_t) == 4) {
    EXPECT_EQ(XwcTextEscapement(set, beyond, 1), Xutf8TextEscapement(set, "\xF0\x9F\x98\x80", 4));
    // The first value is just past the last Unicode code point and the second is a lone surrogate.
    // Each counts as one U+FFFD, hence twice its width.
    const wchar_t invalid[] = {wchar_t(0x110000), wchar_t(0xD800)};
    EXPECT_EQ(XwcTextEscapement(set, invalid, 2), 2 * Xutf8TextEscapement(set, "\xEF\xBF\xBD", 3));
  }
  EXPECT_EQ(XwcTextEscapement(set, nullptr, 3), 0);
  EXPECT_EQ(XwcTextEscapement(set, beyond, -1), 0);
  // The GC's own font is untouched.
  Clear();
  XDrawString(display_, pixmap_, gc_, 8, 30, text, length);
  // The GC is still in the sans font, so its own drawing has to differ from the reference.
  EXPECT_NE(Pixels(), expected);

  // The set outlives its display here: measuring with it then gives 0, and it can still be freed
  // without a display. The new display opened last is the one TearDown closes.
  XCloseDisplay(display_);
  EXPECT_EQ(Xutf8TextEscapement(set, text, length), 0);
  XFreeFontSet(nullptr, set);
  display_ = XOpenDisplay(nullptr);
}

TEST_F(TextExtents, BadInputGivesFailureResults) {
  // Sevens tell the two outcomes apart. A null font fails and leaves the record alone, while null
  // text or a negative count succeeds as empty text and writes zeros.
  XCharStruct overall{7, 7, 7, 7, 7, 7};
  int count = 5;
  EXPECT_EQ(XTextExtents(nullptr, "a", 1, nullptr, nullptr, nullptr, &overall), 0);
  EXPECT_EQ(XTextExtents16(nullptr, nullptr, 1, nullptr, nullptr, nullptr, &overall), 0);
  EXPECT_EQ(overall.width, 7);
  EXPECT_EQ(XTextExtents(fixed_, nullptr, 3, nullptr, nullptr, nullptr, &overall), 1);
  EXPECT_EQ(overall.width, 0);
  EXPECT_EQ(XTextExtents(fixed_, "abc", -3, nullptr, nullptr, nullptr, &overall), 1);
  EXPECT_EQ(overall.width, 0);
  EXPECT_EQ(XTextWidth16(fixed_, nullptr, 4), 0);
  EXPECT_EQ(XQueryTextExtents(display_, 0, "a", 1, nullptr, nullptr, nullptr, &overall), 0);
  EXPECT_EQ(XQueryTextExtents(display_, 123456, "a", 1, nullptr, nullptr, nullptr, &overall), 0);
  EXPECT_EQ(XQueryFont(display_, 0), nullptr);
  EXPECT_EQ(XQueryFont(display_, 0xFFFFFFFF), nullptr);
  // Unloading an unknown id still reports 1, so that result does not prove a font existed.
  EXPECT_EQ(XUnloadFont(display_, 987654), 1);
  EXPECT_EQ(XFreeFontInfo(nullptr, nullptr, 0), 1);
  // A loaded font's own record is not info to free: the font keeps it.
  EXPECT_EQ(XFreeFontInfo(nullptr, fixed_, 1), 1);
  // Querying by id again shows that the font survived the attempt to free its record.
  XFontStruct* still_loaded = XQueryFont(display_, fixed_->fid);
  ASSERT_NE(still_loaded, nullptr);
  EXPECT_EQ(still_loaded->ascent, fixed_->ascent);
  XFreeFontInfo(nullptr, still_loaded, 1);

  // Each entry must list nothing, whether for a null or empty pattern, a limit of zero or less, or
  // a near miss: "fixed?" demands one character more than "fixed" has, and the last name ends in a
  // stray x.
  struct ListCase {
    const char* pattern;
    int maxnames;
  } lists[] = {{nullptr, 10}, {"*", 0}, {"*", -1}, {"", 10}, {"nosuchfont", 10}, {"-*-times-*", 10},
               {"fixed?", 10}, {"\xff*", 10}, {"-misc-fixed-medium-r-normal--13-120-72-72-c-0-iso10646-1x", 10}};
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.pattern ? c.pattern : "(null)");
    // Reset before each call so that the zero has to come from that call and not from the one
    // before.
    count = 5;
    EXPECT_EQ(XListFonts(display_, c.pattern, c.maxnames, &count), nullptr);
    EXPECT_EQ(count, 0);
    XFontStruct* info = reinterpret_cast<XFontStruct*>(1);
    count = 5;
    EXPECT_EQ(XListFontsWithInfo(display_, c.pattern, c.maxnames, &count, &info), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(info, nullptr);
  }
  char** unreported = XListFonts(display_, "*", 10, nullptr);
  EXPECT_NE(unreported, nullptr);
  XFree(unreported);

  // Every name is read by the font rules, however odd; none crashes.
  std::string long_name(5000, '-');
  // Loading is more lenient than listing: an empty pattern lists nothing, yet an empty name still
  // gives a font id.
  for (const char* name : {"", "-", "--------------------", "*", "\xff\xfe", long_name.c_str()}) {
    Font id = XLoadFont(display_, name);
    EXPECT_NE(id, None);
    XUnloadFont(display_, id);
  }

  EXPECT_EQ(XDrawString16(display_, pixmap_, gc_, 0, 20, nullptr, 3), 0);
  XChar2b a[1] = {{0, 'a'}};
  EXPECT_EQ(XDrawString16(display_, pixmap_, gc_, 0, 20, a, -1), 0);
  EXPECT_EQ(XDrawString16(display_, 0, gc_, 0, 20, a, 1), 0);
  EXPECT_EQ(XDrawImageString16(display_, 999999, gc_, 0, 20, a, 1), 0);
  EXPECT_EQ(XDrawText(display_, pixmap_, gc_, 0, 20, nullptr, 2), 0);
  // Claims four characters but has no text. XDrawText passes over such an item and still returns
  // 1, while a null item array, a bad drawable or a negative count returns 0.
  XTextItem item{nullptr, 4, 0, None};
  EXPECT_EQ(XDrawText(display_, pixmap_, gc_, 0, 20, &item, 1), 1);
  EXPECT_EQ(XDrawText(display_, 0, gc_, 0, 20, &item, 1), 0);
  EXPECT_EQ(XDrawText(display_, pixmap_, gc_, 0, 20, &item, -1), 0);
  // Nothing since SetUp may have left a mark. The extra parentheses keep the commas in the braces
  // from splitting the macro's arguments.
  EXPECT_EQ(Ink(), (Box{0, 0, 0, 0}));

  EXPECT_EQ(XCreateFontSet(display_, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(Xutf8TextEscapement(nullptr, "a", 1), 0);
  EXPECT_EQ(Xutf8TextExtents(nullptr, "a", 1, nullptr, nullptr), 0);
  EXPECT_EQ(XFontsOfFontSet(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(XExtentsOfFontSet(nullptr), nullptr);
  // This call returns no status, so the blank pixmap checked at the end is the evidence that it
  // drew nothing.
  Xutf8DrawString(display_, pixmap_, nullptr, gc_, 0, 20, "a", 1);
  XFreeFontSet(display_, nullptr);
  EXPECT_EQ(Ink(), (Box{0, 0, 0, 0}));
}

}  // namespace
