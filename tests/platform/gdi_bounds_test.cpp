// SetBoundsRect and GetBoundsRect: the bounds hold every pixel that drawing
// changed, whatever the primitive and the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/gdi_canvas.h"
#include "platform/text_canvas.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(GdiBoundsTest, AccumulationIsOffUntilEnabledAndResetOnRequest) {
  GdiCanvas canvas(40, 30);
  RECT bounds{1, 1, 1, 1};
  EXPECT_EQ(GetBoundsRect(canvas.dc(), &bounds, 0), UINT(DCB_DISABLE | DCB_RESET));
  EXPECT_TRUE(SameRect(bounds, RECT{0, 0, 0, 0}));
  RECT fill{2, 3, 5, 7};
  FillRect(canvas.dc(), &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetBoundsRect(canvas.dc(), &bounds, 0), UINT(DCB_DISABLE | DCB_RESET));

  EXPECT_EQ(SetBoundsRect(canvas.dc(), nullptr, DCB_ENABLE), UINT(DCB_DISABLE | DCB_RESET));
  FillRect(canvas.dc(), &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetPixelV(canvas.dc(), 30, 20, 0);
  EXPECT_EQ(GetBoundsRect(canvas.dc(), &bounds, DCB_RESET), UINT(DCB_ENABLE | DCB_SET));
  EXPECT_TRUE(SameRect(bounds, RECT{2, 3, 31, 21}));
  EXPECT_EQ(GetBoundsRect(canvas.dc(), &bounds, 0), UINT(DCB_ENABLE | DCB_RESET));

  RECT added{-5, 10, 8, 12};
  SetBoundsRect(canvas.dc(), &added, DCB_ACCUMULATE);
  SetBoundsRect(canvas.dc(), &fill, DCB_ACCUMULATE);
  GetBoundsRect(canvas.dc(), &bounds, 0);
  EXPECT_TRUE(SameRect(bounds, RECT{-5, 3, 8, 12}));
  SetBoundsRect(canvas.dc(), &fill, DCB_RESET | DCB_ACCUMULATE | DCB_DISABLE);
  GetBoundsRect(canvas.dc(), &bounds, 0);
  EXPECT_TRUE(SameRect(bounds, fill));
  EXPECT_EQ(GetBoundsRect(nullptr, &bounds, 0), 0u);
}

// Every primitive, random geometry partly off the bitmap, random clips.
TEST(GdiBoundsTest, GeneratedDrawingChangesNothingOutsideTheBounds) {
  constexpr int kWidth = 90, kHeight = 70;
  GdiCanvas canvas(kWidth, kHeight);
  testing_support::DibCanvas source(kWidth, kHeight);
  HFONT font = MakeFont(14, L"DejaVu Sans", kSwissFamily);
  SelectObject(canvas.dc(), font);
  SetBoundsRect(canvas.dc(), nullptr, DCB_ENABLE);
  std::mt19937 random(7);
  auto at = [&](int limit) { return int(random() % unsigned(limit + 40)) - 20; };
  for (int round = 0; round < 1500; ++round) {
    for (int i = 0; i < kWidth * kHeight; ++i) {
      canvas.pixels()[i] = random();
      source.pixels()[i] = random();
    }
    const std::vector<uint32_t> before = canvas.Words();
    HRGN clip = random() % 2 ? CreateRectRgn(at(kWidth), at(kHeight), at(kWidth), at(kHeight)) : nullptr;
    SelectClipRgn(canvas.dc(), clip);
    if (clip) DeleteObject(clip);
    HPEN pen = CreatePen(PS_SOLID, int(random() % 4), RGB(random() % 256, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, random() % 256, 0));
    HGDIOBJ old_pen = SelectObject(canvas.dc(), pen), old_brush = SelectObject(canvas.dc(), brush);
    SetROP2(canvas.dc(), int(random() % 16) + 1);
    SetBkMode(canvas.dc(), random() % 2 ? OPAQUE : TRANSPARENT);
    const int a = at(kWidth), b = at(kHeight), c = at(kWidth), d = at(kHeight);
    const RECT box{a, b, c, d};
    switch (random() % 9) {
      case 0:
        FillRect(canvas.dc(), &box, brush);
        break;
      case 1:
        MoveToEx(canvas.dc(), a, b, nullptr);
        LineTo(canvas.dc(), c, d);
        break;
      case 2:
        Rectangle(canvas.dc(), a, b, c, d);
        break;
      case 3:
        Ellipse(canvas.dc(), a, b, c, d);
        break;
      case 4:
        Pie(canvas.dc(), a, b, c, d, at(kWidth), at(kHeight), at(kWidth), at(kHeight));
        break;
      case 5: {
        const POINT points[] = {{a, b}, {c, d}, {at(kWidth), at(kHeight)}, {at(kWidth), at(kHeight)}};
        Polygon(canvas.dc(), points, 4);
        break;
      }
      case 6:
        SetPixelV(canvas.dc(), a, b, RGB(1, 2, 3));
        break;
      case 7:
        BitBlt(canvas.dc(), a, b, c + 20, d + 20, source.dc(), at(kWidth), at(kHeight), SRCCOPY);
        break;
      case 8:
        TextOutW(canvas.dc(), a, b, L"Bounds gy", 9);
        break;
    }
    SelectObject(canvas.dc(), old_pen);
    SelectObject(canvas.dc(), old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
    RECT bounds;
    GetBoundsRect(canvas.dc(), &bounds, DCB_RESET);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (canvas.At(x, y) == before[size_t(y) * kWidth + x]) continue;
        ASSERT_TRUE(x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
            << "round " << round << ": (" << x << ", " << y << ") changed outside the bounds";
      }
    }
  }
  SelectClipRgn(canvas.dc(), nullptr);
  DeleteObject(font);
}

// An ellipse with a one-pixel pen grows the bounds by exactly the box of the
// pixels it writes, and a clip region leaves them as they are: the bounds
// count what lies on the bitmap, before the clip.
TEST(GdiBoundsTest, GeneratedEllipsesGrowTheBoundsByTheirWrittenBox) {
  constexpr int kWidth = 80, kHeight = 60;
  GdiCanvas canvas(kWidth, kHeight);
  SetBoundsRect(canvas.dc(), nullptr, DCB_ENABLE);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 90, 0));
  std::mt19937 random(11);
  auto at = [&](int limit) { return int(random() % unsigned(limit + 60)) - 30; };
  for (int round = 0; round < 600; ++round) {
    const int a = at(kWidth), b = at(kHeight), c = at(kWidth), d = at(kHeight);
    SetROP2(canvas.dc(), random() % 2 ? R2_COPYPEN : R2_XORPEN);
    HGDIOBJ fill = random() % 3 ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH);
    HRGN clip = CreateRectRgn(at(kWidth), at(kHeight), at(kWidth), at(kHeight));
    HGDIOBJ old_pen = SelectObject(canvas.dc(), pen), old_brush = SelectObject(canvas.dc(), fill);
    RECT unclipped, clipped;
    canvas.Fill(0);
    Ellipse(canvas.dc(), a, b, c, d);
    GetBoundsRect(canvas.dc(), &unclipped, DCB_RESET);
    RECT changed{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (canvas.At(x, y) != 0)
          changed = RECT{std::min<LONG>(changed.left, x), std::min<LONG>(changed.top, y),
                         std::max<LONG>(changed.right, x + 1), std::max<LONG>(changed.bottom, y + 1)};
    if (changed.left >= changed.right) changed = RECT{0, 0, 0, 0};
    SelectClipRgn(canvas.dc(), clip);
    Ellipse(canvas.dc(), a, b, c, d);
    GetBoundsRect(canvas.dc(), &clipped, DCB_RESET);
    SelectClipRgn(canvas.dc(), nullptr);
    DeleteObject(clip);
    SelectObject(canvas.dc(), old_pen);
    SelectObject(canvas.dc(), old_brush);
    EXPECT_TRUE(SameRect(unclipped, changed)) << "round " << round;
    EXPECT_TRUE(SameRect(clipped, changed)) << "round " << round << ", clipped";
  }
  SetROP2(canvas.dc(), R2_COPYPEN);
  DeleteObject(pen);
  DeleteObject(brush);
}

}  // namespace
