// CreatePen, ExtCreatePen and CreateSolidBrush: which combinations are
// made, which are refused, and what the made ones draw like.
#include <gtest/gtest.h>

#include "gdi_canvas.h"

namespace {

TEST(GdiPens, EveryGeometricCombinationTheXlibLayerAsksForIsMade) {
  LOGBRUSH brush{BS_SOLID, RGB(1, 2, 3), 0};
  for (DWORD dash : {PS_SOLID, PS_DASH})
    for (DWORD cap : {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT})
      for (DWORD join : {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER})
        for (DWORD width : {1u, 2u, 7u}) {
          HPEN pen = ExtCreatePen(PS_GEOMETRIC | dash | cap | join, width, &brush, 0, nullptr);
          ASSERT_NE(pen, nullptr) << dash << " " << cap << " " << join << " " << width;
          EXPECT_TRUE(DeleteObject(pen));
        }
}

TEST(GdiPens, BadCombinationsAreRefused) {
  LOGBRUSH solid{BS_SOLID, 0, 0}, hatched{BS_HATCHED, 0, 0};
  const DWORD dashes[] = {4, 2};
  struct Case {
    const char* name;
    DWORD style, width;
    const LOGBRUSH* brush;
    DWORD count;
    const DWORD* styles;
  };
  const Case cases[] = {
      {"cosmetic wider than one", PS_COSMETIC | PS_SOLID, 2, &solid, 0, nullptr},
      {"no brush", PS_GEOMETRIC, 3, nullptr, 0, nullptr},
      {"patterned brush", PS_GEOMETRIC, 3, &hatched, 0, nullptr},
      {"unknown type", 0x00020000, 1, &solid, 0, nullptr},
      {"unknown cap", PS_GEOMETRIC | 0x300, 3, &solid, 0, nullptr},
      {"unknown join", PS_GEOMETRIC | 0x3000, 3, &solid, 0, nullptr},
      {"unknown style", PS_GEOMETRIC | 9, 3, &solid, 0, nullptr},
      {"lengths without user style", PS_GEOMETRIC, 3, &solid, 2, dashes},
      {"user style without lengths", PS_GEOMETRIC | PS_USERSTYLE, 3, &solid, 0, nullptr},
      {"too many lengths", PS_GEOMETRIC | PS_USERSTYLE, 3, &solid, 17, dashes},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(ExtCreatePen(c.style, c.width, c.brush, c.count, c.styles), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.name;
  }
  EXPECT_EQ(CreatePen(PS_USERSTYLE, 1, 0), nullptr);
  EXPECT_EQ(CreatePen(-1, 1, 0), nullptr);
}

TEST(GdiPens, UserStylesDashWithTheirOwnLengths) {
  GdiCanvas canvas(12, 1);
  LOGBRUSH brush{BS_SOLID, kInk, 0};
  const DWORD lengths[] = {2, 1, 1, 3};
  Selected pen(canvas.dc(), ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, 4, lengths));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 12, 0);
  EXPECT_EQ(canvas.Read()[0], "##.#...##.#.");
}

TEST(GdiPens, AWidthOneRoundCappedGeometricLineReachesItsEndPixel) {
  GdiCanvas canvas(12, 3);
  LOGBRUSH brush{BS_SOLID, kInk, 0};
  Selected pen(canvas.dc(), ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_ROUND, 1, &brush, 0, nullptr));
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 10, 1);
  Picture expected{"............", "###########.", "............"};
  EXPECT_EQ(canvas.Read(), expected);
}

TEST(GdiPens, BrushesAndPensAreCountedAndColouredExactly) {
  GdiCanvas canvas(3, 1);
  DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  HBRUSH brush = CreateSolidBrush(0x01123456);  // the flag byte is dropped
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(9, 8, 7));
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before + 2);
  RECT rect{0, 0, 1, 1};
  FillRect(canvas.dc(), &rect, brush);
  EXPECT_EQ(canvas.At(0, 0), 0x00563412u);
  SelectObject(canvas.dc(), pen);
  MoveToEx(canvas.dc(), 1, 0, nullptr);
  LineTo(canvas.dc(), 2, 0);
  EXPECT_EQ(canvas.At(1, 0), 0x00090807u);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

}  // namespace
