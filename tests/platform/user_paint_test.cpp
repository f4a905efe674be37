#include <string>

#include "support/dib_canvas.h"
#include "tests/platform/user_test_support.h"

namespace user_test {
namespace {

class UserPaintTest : public UserTest {};

using Canvas = testing_support::DibCanvas;

TEST_F(UserPaintTest, UpdateWindowPaintsTheWholeClientOnce) {
  HWND hwnd = MakeWindow(0, 0, 120, 80);
  PAINTSTRUCT seen_paint{};
  Record().handlers[WM_PAINT] = [&seen_paint](HWND h, WPARAM, LPARAM) -> LRESULT {
    BeginPaint(h, &seen_paint);
    EndPaint(h, &seen_paint);
    return 0;
  };
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_EQ(Find(WM_PAINT), nullptr);  // left pending by the show
  UpdateWindow(hwnd);
  ASSERT_NE(Find(WM_PAINT), nullptr);
  EXPECT_TRUE(seen_paint.fErase);  // no class brush: the background still needs erasing
  EXPECT_EQ(seen_paint.rcPaint.right, 120);
  EXPECT_EQ(seen_paint.rcPaint.bottom, 80);
  Record().seen.clear();
  UpdateWindow(hwnd);
  EXPECT_EQ(Find(WM_PAINT), nullptr);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserPaintTest, PaintRectangleIsTheBoundingBoxClippedToTheClient) {
  HWND hwnd = ShownWindow(0, 0, 200, 150);
  RECT a{10, 10, 20, 20}, b{50, 60, 300, 300};
  InvalidateRect(hwnd, &a, FALSE);
  InvalidateRect(hwnd, &b, FALSE);
  RECT box;
  ASSERT_TRUE(GetUpdateRect(hwnd, &box, FALSE));
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 150);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  ASSERT_NE(dc, nullptr);
  EXPECT_FALSE(ps.fErase);
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.right, 200);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetClipRgn(dc, clip), 1);
  EXPECT_FALSE(PtInRegion(clip, 30, 30));  // between the two pieces
  EXPECT_TRUE(PtInRegion(clip, 15, 15));
  EXPECT_TRUE(PtInRegion(clip, 199, 149));
  DeleteObject(clip);
  EXPECT_TRUE(EndPaint(hwnd, &ps));
  EXPECT_FALSE(GetUpdateRect(hwnd, &box, FALSE));
  EXPECT_EQ(box.right, 0);

  // Nothing to paint: an empty rectangle.
  dc = BeginPaint(hwnd, &ps);
  EXPECT_EQ(ps.rcPaint.right, 0);
  EndPaint(hwnd, &ps);
}

TEST_F(UserPaintTest, PaintComesAfterPostedMessagesAndStaysUntilValidated) {
  HWND hwnd = ShownWindow();
  InvalidateRect(hwnd, nullptr, FALSE);
  PostMessageW(hwnd, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_PAINT));
    EXPECT_EQ(msg.hwnd, hwnd);
  }
  ValidateRect(hwnd, nullptr);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserPaintTest, HiddenAndMinimisedWindowsGetNoPaint) {
  HWND hwnd = MakeWindow(0, 0, 50, 50);
  InvalidateRect(hwnd, nullptr, TRUE);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  ShowWindow(hwnd, SW_SHOW);
  ShowWindow(hwnd, SW_MINIMIZE);
  Drain();
  InvalidateRect(hwnd, nullptr, TRUE);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserPaintTest, WhatIsBlittedToTheWindowReadsBack) {
  HWND hwnd = ShownWindow(100, 100, 8, 4);
  Canvas source(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) source.At(x, y) = uint32_t(0x00100000 * y + x);
  HDC window = GetDC(hwnd);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(BitBlt(window, 0, 0, 8, 4, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(ReleaseDC(hwnd, window), 1);
  EXPECT_EQ(ReleaseDC(hwnd, window), 0);  // already released

  Canvas back(8, 4);
  window = GetDC(hwnd);
  ASSERT_TRUE(BitBlt(back.dc(), 0, 0, 8, 4, window, 0, 0, SRCCOPY));
  ReleaseDC(hwnd, window);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(back.At(x, y), source.At(x, y)) << x << "," << y;
}

TEST_F(UserPaintTest, ResizeKeepsThePictureAndOpenDcsWorking) {
  HWND hwnd = ShownWindow(0, 0, 4, 4);
  Canvas source(4, 4);
  for (int i = 0; i < 16; ++i) source.pixels()[i] = 0x00ABCDEF;
  HDC window = GetDC(hwnd);
  BitBlt(window, 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY);
  SetWindowPos(hwnd, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
  // The DC now draws on the larger surface.
  Canvas big(150, 50);
  EXPECT_TRUE(BitBlt(window, 0, 0, 150, 50, big.dc(), 0, 0, SRCCOPY));
  ReleaseDC(hwnd, window);
  DestroyWindow(hwnd);
  // A DC of a destroyed window is gone with it.
  EXPECT_FALSE(BitBlt(window, 0, 0, 1, 1, big.dc(), 0, 0, SRCCOPY));
}

// Random invalidations and validations against a grid of booleans, read
// back through the paint DC's clip region and GetUpdateRect.
TEST_F(UserPaintTest, UpdateRegionMatchesAPixelGridOnGeneratedCases) {
  constexpr int kWidth = 120, kHeight = 40;
  HWND hwnd = ShownWindow(0, 0, kWidth, kHeight);
  uint32_t seed = 12345;
  auto next = [&seed](int bound) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(bound));
  };
  for (int round = 0; round < 30; ++round) {
    ValidateRect(hwnd, nullptr);
    std::vector<bool> grid(kWidth * kHeight, false);
    for (int step = 0; step < 6; ++step) {
      RECT r{next(kWidth + 20) - 10, next(kHeight + 20) - 10, 0, 0};
      r.right = r.left + next(60);
      r.bottom = r.top + next(30);
      bool add = next(3) != 0;
      if (add)
        InvalidateRect(hwnd, &r, FALSE);
      else
        ValidateRect(hwnd, &r);
      for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kHeight); ++y)
        for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kWidth); ++x) grid[y * kWidth + x] = add;
    }
    RECT expected_box{kWidth, kHeight, 0, 0};
    bool any = false;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (grid[y * kWidth + x]) {
          any = true;
          expected_box = RECT{std::min<LONG>(expected_box.left, x), std::min<LONG>(expected_box.top, y),
                              std::max<LONG>(expected_box.right, x + 1), std::max<LONG>(expected_box.bottom, y + 1)};
        }
    RECT box;
    ASSERT_EQ(bool(GetUpdateRect(hwnd, &box, FALSE)), any) << "round " << round;
    if (any) {
      EXPECT_EQ(box.left, expected_box.left) << "round " << round;
      EXPECT_EQ(box.top, expected_box.top) << "round " << round;
      EXPECT_EQ(box.right, expected_box.right) << "round " << round;
      EXPECT_EQ(box.bottom, expected_box.bottom) << "round " << round;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(dc, clip), 1);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(bool(PtInRegion(clip, x, y)), bool(grid[y * kWidth + x])) << "round " << round << " at " << x << ","
                                                                            << y;
    DeleteObject(clip);
    EndPaint(hwnd, &ps);
  }
}

TEST_F(UserPaintTest, DefaultPaintValidates) {
  HWND hwnd = ShownWindow(0, 0, 30, 30, L"PlainWindow");
  InvalidateRect(hwnd, nullptr, TRUE);
  Drain();
  RECT box;
  EXPECT_FALSE(GetUpdateRect(hwnd, &box, FALSE));
}

// A DC confined by GetDCEx draws only inside its region (given in screen
// coordinates), whatever clip the program selects into it afterwards; each
// row is one fill and its expected picture on a 12 x 8 window ('.' left as
// it was, '#' filled).
TEST_F(UserPaintTest, ConfinedDcsDrawOnlyInsideTheirRegion) {
  struct Case {
    const char* what;
    DWORD flags;
    RECT region;
    bool clip_selected;  // then the clip is (0, 0, 6, 8), else none
    const char* picture;
  };
  const Case cases[] = {
      {"intersect", DCX_CACHE | DCX_INTERSECTRGN, RECT{2, 1, 9, 4}, false,
       "............"
       "..#######..."
       "..#######..."
       "..#######..."
       "............"
       "............"
       "............"
       "............"},
      {"intersect, a wider clip selected", DCX_INTERSECTRGN, RECT{2, 1, 9, 4}, true,
       "............"
       "..####......"
       "..####......"
       "..####......"
       "............"
       "............"
       "............"
       "............"},
      {"exclude", DCX_EXCLUDERGN, RECT{2, 1, 9, 7}, false,
       "############"
       "##.......###"
       "##.......###"
       "##.......###"
       "##.......###"
       "##.......###"
       "##.......###"
       "############"},
      {"exclude, a clip selected", DCX_EXCLUDERGN, RECT{2, 1, 9, 7}, true,
       "######......"
       "##.........."
       "##.........."
       "##.........."
       "##.........."
       "##.........."
       "##.........."
       "######......"},
  };
  constexpr int kW = 12, kH = 8;
  HWND hwnd = ShownWindow(0, 0, kW, kH);
  HBRUSH paper = CreateSolidBrush(RGB(0, 0, 0xFF)), ink = CreateSolidBrush(RGB(0xFF, 0, 0));
  const RECT whole{0, 0, kW, kH};
  for (const Case& c : cases) {
    HDC plain = GetDC(hwnd);
    FillRect(plain, &whole, paper);
    ReleaseDC(hwnd, plain);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    HRGN region = CreateRectRgn(origin.x + c.region.left, origin.y + c.region.top, origin.x + c.region.right,
                                origin.y + c.region.bottom);
    HDC dc = GetDCEx(hwnd, region, c.flags);
    ASSERT_NE(dc, nullptr) << c.what;
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, probe), 0) << c.what << ": the region is no clip of the program's";
    HRGN clip = CreateRectRgn(0, 0, 6, 8);
    SelectClipRgn(dc, c.clip_selected ? clip : nullptr);
    if (c.clip_selected) {
      EXPECT_EQ(GetClipRgn(dc, probe), 1) << c.what;
    }
    DeleteObject(clip);
    DeleteObject(probe);
    FillRect(dc, &whole, ink);
    ReleaseDC(hwnd, dc);
    EXPECT_FALSE(DeleteObject(region)) << c.what << ": the region went with the DC";
    Canvas shown(kW, kH);
    shown.ReadScreen(hwnd);
    std::string picture;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) picture += shown.At(x, y) == 0x00FF0000 ? '#' : '.';
    EXPECT_EQ(picture, c.picture) << c.what;
  }
  DeleteObject(paper);
  DeleteObject(ink);
}

TEST_F(UserPaintTest, GetDcExRefusesWhatItDoesNotCarryOut) {
  struct Case {
    const char* what;
    DWORD flags;
    bool region;
    DWORD error;
  };
  const Case cases[] = {
      {"the window's frame", DCX_WINDOW, false, ERROR_INVALID_FLAGS},
      {"the parent's region", DCX_PARENTCLIP, false, ERROR_INVALID_FLAGS},
      {"both region modes", DCX_INTERSECTRGN | DCX_EXCLUDERGN, true, ERROR_INVALID_FLAGS},
      {"no region to intersect", DCX_INTERSECTRGN, false, ERROR_INVALID_HANDLE},
      {"no region to exclude", DCX_EXCLUDERGN, false, ERROR_INVALID_HANDLE},
  };
  HWND hwnd = ShownWindow(0, 0, 20, 20);
  for (const Case& c : cases) {
    HRGN region = c.region ? CreateRectRgn(0, 0, 5, 5) : nullptr;
    SetLastError(0);
    EXPECT_EQ(GetDCEx(hwnd, region, c.flags), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    if (region) {
      EXPECT_TRUE(DeleteObject(region)) << c.what << ": a failed call leaves the region alone";
    }
  }
  HRGN region = CreateRectRgn(0, 0, 5, 5);
  EXPECT_EQ(GetDCEx(reinterpret_cast<HWND>(0x1234), region, DCX_INTERSECTRGN), nullptr);
  EXPECT_TRUE(DeleteObject(region));
}

}  // namespace
}  // namespace user_test
