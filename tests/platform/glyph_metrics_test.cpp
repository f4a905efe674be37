// GetGlyphOutlineW's metrics form: each glyph's black box is the ink that
// TextOutW leaves at the pen position, its advance what
// GetTextExtentPoint32W adds up; the forms and transforms it does not
// provide fail with GDI_ERROR.
#include <gtest/gtest.h>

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
    GLYPHMETRICS space{};
    ASSERT_NE(GetGlyphOutlineW(canvas.dc(), L' ', GGO_METRICS, &space, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_GT(space.gmCellIncX, 0);
    DeleteObject(font);
  }
}

TEST(GlyphMetrics, UnsupportedRequestsFail) {
  TextCanvas canvas(8, 8);
  GLYPHMETRICS gm{};
  HFONT font = MakeFont(-13, L"Tahoma", kSwissFamily);
  Selected selected(canvas.dc(), font);
  MAT2 doubled = kIdentity;
  doubled.eM11.value = 2;
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_BITMAP, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_METRICS, &gm, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_METRICS, nullptr, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), L'a', GGO_METRICS, &gm, 0, nullptr, &doubled), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc(), 0x110000, GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(nullptr, L'a', GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  DeleteObject(font);
}

}  // namespace
