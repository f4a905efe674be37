// GoogleTest first: the X headers define None, which its templates use.
#include <gtest/gtest.h>

#include "X11/Xutil.h"

namespace {

TEST(GeometryStrings, EachPartSetsItsValue) {
  // A value that no case produces, so an output that was wrongly written shows up.
  constexpr int kUnset = 777;
  // The first sign picks the edge and sets the Negative flag; a second one belongs to the number.
  // So "+5-7" gives y = -7 with YNegative, but "+-5++3" gives x = -5 without XNegative. In "-0-0"
  // the flags alone carry the sign.
  struct Case {
    const char* text;
    int mask;
    int width, height, x, y;  // kUnset where the call must leave it
  } cases[] = {
      {"100x200+10+20", WidthValue | HeightValue | XValue | YValue, 100, 200, 10, 20},
      {"=80X24", WidthValue | HeightValue, 80, 24, kUnset, kUnset},
      {"-0-0", XValue | YValue | XNegative | YNegative, kUnset, kUnset, 0, 0},
      {"+5-7", XValue | YValue | YNegative, kUnset, kUnset, 5, -7},
      {"+-5++3", XValue | YValue, kUnset, kUnset, -5, 3},
      {"x50", HeightValue, kUnset, 50, kUnset, kUnset},
      {"300", WidthValue, 300, kUnset, kUnset, kUnset},
      {"2147483647x1", WidthValue | HeightValue, 2147483647, 1, kUnset, kUnset},
      {"", NoValue, kUnset, kUnset, kUnset, kUnset},
      {"=", NoValue, kUnset, kUnset, kUnset, kUnset},
  };
  for (const Case& c : cases) {
    int x = kUnset, y = kUnset;
    unsigned width = kUnset, height = kUnset;
    EXPECT_EQ(XParseGeometry(c.text, &x, &y, &width, &height), c.mask) << c.text;
    EXPECT_EQ(int(width), c.width) << c.text;
    EXPECT_EQ(int(height), c.height) << c.text;
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
  }
}

TEST(GeometryStrings, MalformedStringsSetNothing) {
  // Even a good start sets nothing when the rest fails, as in "10x20+5", which lacks the second
  // offset. 2147483648 is one more than an int holds.
  for (const char* text : {"100x", "x", "+10", "10x20+5", "10x20+5+6junk", "abc", "10 x20", "2147483648x1",
                           "1x99999999999", "+-", "+5+", "=-5-5x"}) {
    int x = 1, y = 2;
    unsigned width = 3, height = 4;
    EXPECT_EQ(XParseGeometry(text, &x, &y, &width, &height), NoValue) << text;
    EXPECT_EQ(x, 1) << text;
    EXPECT_EQ(y, 2) << text;
    EXPECT_EQ(width, 3u) << text;
    EXPECT_EQ(height, 4u) << text;
  }
  EXPECT_EQ(XParseGeometry(nullptr, nullptr, nullptr, nullptr, nullptr), NoValue);
  // Null outputs are skipped, while the mask still names the parts found.
  EXPECT_EQ(XParseGeometry("5x6+1+2", nullptr, nullptr, nullptr, nullptr), AllValues);
}

}  // namespace
