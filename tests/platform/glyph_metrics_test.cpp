// GetGlyphOutlineW's metrics and bitmap forms: each glyph's black box is
// the ink that TextOutW leaves at the pen position, its advance what
// GetTextExtentPoint32W adds up, its bitmap the box's strong pixels; the
// forms and transforms it does not provide fail with GDI_ERROR.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/text_canvas.h"

namespace {

constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

TEST(GlyphMetrics, BlackBoxIsTheDrawnInk) {
  TextCanvas canvas(80, 60);
  for (DWORD family : {kFixedFamily, kSwissFamily}) {
    HFONT font = MakeFont(-24, family == kFixedFamily ? L"Consolas" : L"Tahoma", family, FW_BOLD, true);
    Selected selected(canvas.dc(), font);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), 0);
    for (wchar_t c : {L'g', L'W', L'.', L'j', L'\u00C9', L'\u20AC'}) {
      SCOPED_TRACE(int(c));
      canvas.Clear(0x00FFFFFF);
      const int x = 30, y = 40;
      TextOutW(canvas.dc(), x, y, &c, 1);
      GLYPHMETRICS gm{};
      ASSERT_NE(GetGlyphOutlineW(canvas.dc(), c, GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
      InkBox ink = canvas.Ink();
      EXPECT_EQ(ink.left, x + gm.gmptGlyphOrigin.x);
      EXPECT_EQ(ink.top, y - gm.gmptGlyphOrigin.y);
      EXPECT_EQ(ink.right, x + gm.gmptGlyphOrigin.x + int(gm.gmBlackBoxX));
      EXPECT_EQ(ink.bottom, y - gm.gmptGlyphOrigin.y + int(gm.gmBlackBoxY));
      SIZE size{};
      GetTextExtentPoint32W(canvas.dc(), &c, 1, &size);
      EXPECT_EQ(gm.gmCellIncX, size.cx);
      EXPECT_EQ(gm.gmCellIncY, 0);
    }
    // A glyph without ink: a 1 x 1 box at the pen position and no bitmap.
    GLYPHMETRICS space{};
    ASSERT_NE(GetGlyphOutlineW(canvas.dc(), L' ', GGO_METRICS, &space, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_GT(space.gmCellIncX, 0);
    EXPECT_EQ(space.gmBlackBoxX, 1u);
    EXPECT_EQ(space.gmBlackBoxY, 1u);
    EXPECT_EQ(space.gmptGlyphOrigin.x, 0);
    EXPECT_EQ(space.gmptGlyphOrigin.y, 0);
    EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L' ', GGO_BITMAP, &space, 0, nullptr, &kIdentity), 0u);
    DeleteObject(font);
  }
}

// The 1-bit bitmap fills the black box, rows padded to 32-bit words; its
// set pixels are where TextOutW draws the glyph at full strength or near it.
TEST(GlyphMetrics, BitmapCoversTheBlackBox) {
  TextCanvas canvas(60, 60);
  HFONT font = MakeFont(-30, L"Tahoma", kSwissFamily, FW_BOLD);
  Selected selected(canvas.dc(), font);
  SetTextAlign(canvas.dc(), TA_BASELINE);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), 0);
  const int x = 15, y = 45;
  TextOutW(canvas.dc(), x, y, L"W", 1);
  GLYPHMETRICS gm{};
  DWORD size = GetGlyphOutlineW(canvas.dc(), L'W', GGO_BITMAP, &gm, 0, nullptr, &kIdentity);
  const DWORD stride = (gm.gmBlackBoxX + 31) / 32 * 4;
  ASSERT_EQ(size, stride * gm.gmBlackBoxY);
  std::vector<uint8_t> bits(size);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'W', GGO_BITMAP, &gm, size - 1, bits.data(), &kIdentity), GDI_ERROR);
  ASSERT_EQ(GetGlyphOutlineW(canvas.dc(), L'W', GGO_BITMAP, &gm, size, bits.data(), &kIdentity), size);
  int set = 0;
  for (UINT row = 0; row < gm.gmBlackBoxY; ++row)
    for (UINT column = 0; column < gm.gmBlackBoxX; ++column) {
      if (!(bits[row * stride + column / 8] & (0x80 >> (column % 8)))) continue;
      ++set;
      // Half coverage or more leaves a pixel at least half dark.
      uint32_t drawn = canvas.At(x + gm.gmptGlyphOrigin.x + int(column), y - gm.gmptGlyphOrigin.y + int(row));
      EXPECT_LE(drawn & 0xFF, 0x80u) << row << "," << column;
    }
  EXPECT_GT(set, int(gm.gmBlackBoxX));
  DeleteObject(font);
}

TEST(GlyphMetrics, UnsupportedRequestsFail) {
  TextCanvas canvas(8, 8);
  GLYPHMETRICS gm{};
  HFONT font = MakeFont(-13, L"Tahoma", kSwissFamily);
  Selected selected(canvas.dc(), font);
  MAT2 doubled = kIdentity;
  doubled.eM11.value = 2;
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_METRICS, &gm, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_METRICS, nullptr, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_METRICS, &gm, 0, nullptr, &doubled), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), 0x110000, GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(nullptr, L'a', GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  DeleteObject(font);
}

}  // namespace
