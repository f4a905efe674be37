// XLoadQueryFont's reading of X font names, through the face, size, weight
// and slant of the GDI font each name yields; the XFontStruct record; the
// font table and its id counter; XTextWidth; XFreeFont and XCloseDisplay.
#include <gtest/gtest.h>

#include <string>

#include "X11/Xlib.h"
#include "display/display.h"
#include "platform/win32.h"

namespace {

// What GDI reports for the font a record stands for.
struct FontFacts {
  bool fixed = false;
  int pixels = 0;
  int weight = 0;
  bool italic = false;
};

FontFacts FactsOf(const XFontStruct* record) {
  FontFacts facts;
  xdisplay::DisplayLockGuard lock;
  auto found = xdisplay::FontTable().find(record->fid);
  if (found == xdisplay::FontTable().end()) return facts;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, found->second.font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, previous);
  DeleteDC(dc);
  // TMPF_FIXED_PITCH set means variable pitch.
  facts.fixed = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
  facts.pixels = tm.tmHeight - tm.tmInternalLeading;
  facts.weight = tm.tmWeight;
  facts.italic = tm.tmItalic != 0;
  return facts;
}

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override { display_ = XOpenDisplay(nullptr); }
  void TearDown() override { XCloseDisplay(display_); }
  Display* display_ = nullptr;
};

struct NameCase {
  const char* name;
  bool fixed;
  int pixels;
  bool bold;
  bool italic;
};

const NameCase kNameCases[] = {
    {"-misc-fixed-medium-r-normal--13-*", true, 13, false, false},
    {"fixed", true, 13, false, false},
    {nullptr, true, 13, false, false},
    {"helvetica", false, 13, false, false},
    {"-*-helvetica-*-*-*-*-*-*", false, 13, false, false},
    {"-adobe-courier-bold-i-normal--20-*", true, 20, true, true},
    {"-adobe-helvetica-medium-o-normal--12-*", false, 12, false, false},
    {"-misc-fixed-medium-r-normal--0-*", true, 13, false, false},
    {"-misc-fixed-medium-r-normal---7-*", true, 13, false, false},
    {"-misc-fixed-medium-r-normal--ab-*", true, 13, false, false},
    {"misc-fixed-medium-r-normal--13-120", true, 120, false, false},
    {"-misc-fixed-medium-r-normal--14", true, 14, false, false},
    {"-misc-fixed-medium-r-normal-", true, 13, false, false},
    {"FIXED-BOLD", true, 13, true, false},
    {"DejaVu Sans Mono", true, 13, false, false},
    {"-bitstream-charter-medium-r-normal--16-*", false, 16, false, false},
    {"-x-serif-medium-italic-normal--15-*", false, 15, false, true},
    {"sans Oblique", false, 13, false, true},
    {"-misc-fixed-medium-r-normal--1-*", true, 1, false, false},
    {"-misc-fixed-medium-r-normal--2-*", true, 2, false, false},
    {"-misc-fixed-medium-r-normal--2000-*", true, 2000, false, false},
    {"", false, 13, false, false},
};

TEST_F(Fonts, NamesGiveFaceSizeWeightAndSlant) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    XFontStruct* font = XLoadQueryFont(display_, c.name);
    ASSERT_NE(font, nullptr);
    FontFacts facts = FactsOf(font);
    EXPECT_EQ(facts.fixed, c.fixed);
    EXPECT_EQ(facts.pixels, c.pixels);
    EXPECT_EQ(facts.weight, c.bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(facts.italic, c.italic);
    XFreeFont(display_, font);
  }
}

TEST_F(Fonts, HugeSizeFieldIsHeldToTheLargestSize) {
  XFontStruct* font = XLoadQueryFont(display_, "-misc-fixed-medium-r-normal--99999999999999999999-*");
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->ascent, 2000);
  XFreeFont(display_, font);
}

TEST_F(Fonts, RecordHoldsTheLoadValues) {
  struct Case {
    const char* name;
    int min_width, max_width;
  } cases[] = {{"fixed", 8, 8}, {"helvetica", 7, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XFontStruct* font = XLoadQueryFont(display_, c.name);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->fid, 0u);
    EXPECT_EQ(font->direction, 0u);
    EXPECT_EQ(font->min_char_or_byte2, 32u);
    EXPECT_EQ(font->max_char_or_byte2, 255u);
    EXPECT_EQ(font->min_byte1, 0u);
    EXPECT_EQ(font->max_byte1, 0u);
    EXPECT_EQ(font->all_chars_exist, 0);
    EXPECT_EQ(font->default_char, 0u);
    EXPECT_EQ(font->n_properties, 0);
    EXPECT_EQ(font->properties, nullptr);
    EXPECT_EQ(font->per_char, nullptr);
    EXPECT_EQ(font->ascent, 12);
    EXPECT_EQ(font->descent, 3);
    for (const XCharStruct* bounds : {&font->min_bounds, &font->max_bounds}) {
      EXPECT_EQ(bounds->lbearing, 0);
      EXPECT_EQ(bounds->rbearing, 0);
      EXPECT_EQ(bounds->attributes, 0);
      EXPECT_EQ(bounds->ascent, 12);
      EXPECT_EQ(bounds->descent, 3);
    }
    EXPECT_EQ(font->min_bounds.width, c.min_width);
    EXPECT_EQ(font->max_bounds.width, c.max_width);
    XFreeFont(display_, font);
  }
}

TEST_F(Fonts, EveryLoadIsANewFontWithTheNextId) {
  XFontStruct* first = XLoadQueryFont(display_, "fixed");
  XFontStruct* second = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->fid, first->fid + 1);
  XFreeFont(display_, first);
  XFreeFont(display_, second);
}

TEST_F(Fonts, TextWidthIsMeasuredInTheFont) {
  XFontStruct* fixed = XLoadQueryFont(display_, "fixed");
  XFontStruct* sans = XLoadQueryFont(display_, "helvetica");
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(sans, nullptr);
  EXPECT_EQ(XTextWidth(fixed, "MMM", 3), 24);
  EXPECT_EQ(XTextWidth(fixed, "MMMMMM", 2), 16);
  EXPECT_GT(XTextWidth(sans, "WWW", 3), XTextWidth(sans, "iii", 3));
  // A NUL inside the count ends the text.
  EXPECT_EQ(XTextWidth(fixed, "ab\0cd", 5), 16);
  // Bad UTF-8 measures as one U+FFFD per bad sequence.
  EXPECT_EQ(XTextWidth(sans, "\xC0", 1), XTextWidth(sans, "\xEF\xBF\xBD", 3));
  EXPECT_EQ(XTextWidth(sans, "\xE2\x82" "A", 3), XTextWidth(sans, "\xEF\xBF\xBD" "A", 4));
  EXPECT_EQ(XTextWidth(sans, "\xF4\x8F\xBF\xBD", 4), XTextWidth(sans, "\xEF\xBF\xBF", 3));
  XFreeFont(display_, fixed);
  XFreeFont(display_, sans);
}

TEST_F(Fonts, TextWidthBadInputIsZero) {
  XFontStruct* font = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(XTextWidth(font, nullptr, 3), 0);
  EXPECT_EQ(XTextWidth(font, "abc", 0), 0);
  EXPECT_EQ(XTextWidth(font, "abc", -4), 0);
  EXPECT_EQ(XTextWidth(nullptr, "abc", 3), 0);
  EXPECT_EQ(XTextWidth(font, "", 1), 0);
  XFreeFont(display_, font);
}

TEST_F(Fonts, UnknownIdFallsBackToTheWidestAdvance) {
  XFontStruct* font = XLoadQueryFont(display_, "helvetica");
  ASSERT_NE(font, nullptr);
  XFontStruct copy = *font;
  XFreeFont(display_, font);
  EXPECT_EQ(XTextWidth(&copy, "abc", 3), 3 * copy.max_bounds.width);
  EXPECT_EQ(XTextWidth(&copy, "abc", 0), 0);
  XFontStruct made{};
  made.fid = 0;
  made.max_bounds.width = 1 << 30;
  EXPECT_EQ(XTextWidth(&made, "abcdefgh", 8), INT32_MAX);
  made.max_bounds.width = -(1 << 30);
  EXPECT_EQ(XTextWidth(&made, "abcdefgh", 8), INT32_MIN);
}

TEST_F(Fonts, FreeFontEmptiesTheEntry) {
  EXPECT_EQ(XFreeFont(display_, nullptr), 0);
  XFontStruct* font = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(font, nullptr);
  Font fid = font->fid;
  EXPECT_EQ(XFreeFont(display_, font), 1);
  EXPECT_EQ(XQueryFont(display_, fid), nullptr);
  XFontStruct stranger{};
  stranger.fid = fid;
  EXPECT_EQ(XFreeFont(display_, &stranger), 1);
}

TEST_F(Fonts, CloseDisplayDeletesEveryFont) {
  XFontStruct* a = XLoadQueryFont(display_, "fixed");
  XFontStruct* b = XLoadQueryFont(display_, "helvetica");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Font ids[] = {a->fid, b->fid};
  XCloseDisplay(display_);
  display_ = XOpenDisplay(nullptr);
  for (Font id : ids) EXPECT_EQ(XQueryFont(display_, id), nullptr);
  EXPECT_TRUE(xdisplay::FontTable().empty());
  // The counter goes on: ids are never reused.
  XFontStruct* c = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(c, nullptr);
  EXPECT_GT(c->fid, ids[1]);
  XFreeFont(display_, c);
}

TEST_F(Fonts, QueryFontCopiesTheRecord) {
  XFontStruct* font = XLoadQueryFont(display_, "fixed");
  ASSERT_NE(font, nullptr);
  XFontStruct* copy = XQueryFont(display_, font->fid);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, font);
  EXPECT_EQ(copy->fid, font->fid);
  EXPECT_EQ(copy->max_bounds.width, font->max_bounds.width);
  XFreeFontInfo(nullptr, copy, 1);
  XFreeFont(display_, font);
}

}  // namespace
