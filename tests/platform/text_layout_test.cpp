// The cache of laid-out texts: a text drawn again, as every repaint draws
// it, must come out exactly as when it was first laid out, on a surface of
// any width, and never from glyphs that the glyph cache has let go.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "tests/platform/text_canvas.h"

namespace {

constexpr int kX = 3, kY = 30;

std::vector<uint32_t> DrawOn(TextCanvas& canvas, const std::wstring& text, int width = 100, int height = 60) {
  Selected font(canvas.dc(), MakeFont(-13, L"Consolas", kFixedFamily));
  canvas.Clear(0x00FFFFFF);
  SetTextColor(canvas.dc(), RGB(201, 77, 140));
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextAlign(canvas.dc(), TA_BASELINE);
  EXPECT_TRUE(TextOutW(canvas.dc(), kX, kY, text.c_str(), int(text.size())));
  std::vector<uint32_t> shown;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) shown.push_back(canvas.At(x, y));
  return shown;
}

TEST(TextLayout, EachSurfaceWidthHasItsOwnLayout) {
  TextCanvas narrow(100, 60), wide(163, 60);
  const std::vector<uint32_t> first = DrawOn(narrow, L"photo-003");
  EXPECT_EQ(DrawOn(wide, L"photo-003"), first);
  EXPECT_EQ(DrawOn(narrow, L"photo-003"), first);
  EXPECT_NE(DrawOn(narrow, L"photo-004"), first);
}

// A text too long to keep is laid out at every call, and alike.
TEST(TextLayout, ALongTextDrawsAsAShortOne) {
  TextCanvas canvas(100, 60);
  const std::vector<uint32_t> short_text = DrawOn(canvas, L"photo-003");
  EXPECT_EQ(DrawOn(canvas, L"photo-003" + std::wstring(400, L' ')), short_text);
  EXPECT_EQ(DrawOn(canvas, L"photo-003" + std::wstring(400, L' ')), short_text);
}

// Glyphs 2000 pixels high fill the glyph cache past its limit, and the next
// text call empties it. A layout kept from before would point into freed
// glyphs (which the sanitizer build reports).
TEST(TextLayout, AGlyphCacheClearTakesTheLayoutsWithIt) {
  TextCanvas canvas(100, 60);
  const std::vector<uint32_t> before = DrawOn(canvas, L"ab");
  auto generation = [] {
    std::lock_guard lock(gdi::GdiMutex());
    return gdi::GlyphCacheGeneration();
  };
  const uint64_t old_generation = generation();
  {
    Selected huge(canvas.dc(), MakeFont(-2000, L"Tahoma", kSwissFamily));
    for (const wchar_t* text : {L"W", L"M", L"Q", L"@"}) EXPECT_TRUE(TextOutW(canvas.dc(), 0, 50, text, 1));
  }
  EXPECT_EQ(DrawOn(canvas, L"ab"), before);
  EXPECT_NE(generation(), old_generation);
}

}  // namespace
