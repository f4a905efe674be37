#include <gtest/gtest.h>

#include "graphics/utf8.h"

namespace {

struct Case {
  const char* label;
  const char* text;
  std::u16string expected;
};

std::u16string Units(const std::wstring& wide) { return std::u16string(wide.begin(), wide.end()); }

TEST(Utf8ToWide, DropsTheNulAndReplacesInvalidSequences) {
  const Case cases[] = {
      {"null", nullptr, u""},
      {"empty", "", u""},
      {"ascii", "Marlisk demo", u"Marlisk demo"},
      {"accents and a pair", "h\xC3\xA9 \xF0\x9F\x98\x80", u"h\u00E9 \U0001F600"},
      {"invalid bytes", "a\xFF" "b\xE2\x82", u"a\uFFFDb\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Units(xgraphics::Utf8ToWide(c.text)), c.expected);
  }
}

}  // namespace
