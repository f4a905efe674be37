/*
 * Follows GDI bitmaps, device contexts and stock objects from creation to deletion through their
 * handles. Info and Dib supply 32-bit sections whose pixels can be read and written directly in
 * memory. The order of release matters: a bitmap or pen can't be deleted while a context holds it,
 * only once it is selected out or the context is gone. The count of live objects belongs to the
 * whole process, so it is compared with a value taken beforehand and not with a fixed number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace {

DWORD LiveObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// The sign of the height sets the row order in memory: negative puts the top row first, positive
// the bottom row.
BITMAPINFO Info(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The pixel memory belongs to the bitmap, so the pointer is good only until the caller deletes it.
// If creation fails, the pointer handed back is null as well.
HBITMAP Dib(LONG width, LONG height, uint32_t** pixels = nullptr) {
  BITMAPINFO info = Info(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pixels) *pixels = static_cast<uint32_t*>(bits);
  return bitmap;
}

TEST(GdiBitmaps, SectionsAreZeroedAndAddressable) {
  for (LONG height : {-3, 3}) {
    SCOPED_TRACE(height);
    uint32_t* pixels = nullptr;
    HBITMAP bitmap = Dib(4, height, &pixels);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(pixels, nullptr);
    // Rows of 32-bit pixels need no padding, so 4 by 3 is exactly 12 words.
    EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + 12), std::vector<uint32_t>(12, 0));
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST(GdiBitmaps, BottomUpRowsStartWithTheLastRow) {
  uint32_t* source_pixels = nullptr;
  uint32_t* target_pixels = nullptr;
  HBITMAP source = Dib(2, -2, &source_pixels);
  HBITMAP target = Dib(2, 2, &target_pixels);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  const uint32_t picture[] = {0xA, 0xB, 0xC, 0xD};  // rows: A B, then C D
  std::copy(picture, picture + 4, source_pixels);
  HDC source_dc = CreateCompatibleDC(nullptr);
  HDC target_dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old_source = SelectObject(source_dc, source);
  HGDIOBJ old_target = SelectObject(target_dc, target);
  ASSERT_TRUE(BitBlt(target_dc, 0, 0, 2, 2, source_dc, 0, 0, SRCCOPY));
  // The copy keeps the picture upright, so the bottom-up target holds its lower row, C D, first in
  // memory and A B after it.
  EXPECT_EQ(std::vector<uint32_t>(target_pixels, target_pixels + 4), (std::vector<uint32_t>{0xC, 0xD, 0xA, 0xB}));
  SelectObject(source_dc, old_source);
  SelectObject(target_dc, old_target);
  DeleteDC(source_dc);
  DeleteDC(target_dc);
  DeleteObject(source);
  DeleteObject(target);
}

// Each change spoils a header that is otherwise valid, so a failure can be put down to what the
// label names.
struct BadSection {
  const char* label;
  void (*change)(BITMAPINFO&);
};

TEST(GdiBitmaps, UnsupportedSectionsFailCleanly) {
  // The oversized case asks for 2^20 by 2^20 pixels of 4 bytes, 4 TiB. The most negative height is
  // there because its absolute value doesn't fit in 32 bits.
  const BadSection cases[] = {
      {"zero width", [](BITMAPINFO& i) { i.bmiHeader.biWidth = 0; }},
      {"negative width", [](BITMAPINFO& i) { i.bmiHeader.biWidth = -4; }},
      {"zero height", [](BITMAPINFO& i) { i.bmiHeader.biHeight = 0; }},
      {"24 bits", [](BITMAPINFO& i) { i.bmiHeader.biBitCount = 24; }},
      {"compressed", [](BITMAPINFO& i) { i.bmiHeader.biCompression = 3; }},
      {"two planes", [](BITMAPINFO& i) { i.bmiHeader.biPlanes = 2; }},
      {"short header", [](BITMAPINFO& i) { i.bmiHeader.biSize = 12; }},
      {"too large", [](BITMAPINFO& i) { i.bmiHeader.biWidth = i.bmiHeader.biHeight = 1 << 20; }},
      {"most negative height", [](BITMAPINFO& i) { i.bmiHeader.biHeight = INT32_MIN; }},
  };
  DWORD before = LiveObjects();
  for (const BadSection& c : cases) {
    SCOPED_TRACE(c.label);
    BITMAPINFO info = Info(4, -4);
    c.change(info);
    // Starts non-null so that the check below proves a failed call clears it.
    void* bits = &info;
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  void* bits = &before;
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  BITMAPINFO info = Info(4, 4);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS + 1, nullptr, nullptr, 0), nullptr);
  // Any non-null value will do here: a section handle is refused even with a good header.
  HANDLE section = &info;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, section, 0), nullptr);
  // A failed call must not leave a half-made bitmap behind in the count.
  EXPECT_EQ(LiveObjects(), before);
}

TEST(GdiDeviceContexts, SelectionReturnsWhatItReplaced) {
  HBITMAP bitmap = Dib(8, -8);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  // A new memory context already holds a stock bitmap; it is kept because selecting it again is
  // the way to free ours.
  HGDIOBJ stock_bitmap = SelectObject(dc, bitmap);
  ASSERT_NE(stock_bitmap, nullptr);
  EXPECT_NE(stock_bitmap, bitmap);
  EXPECT_EQ(SelectObject(dc, bitmap), bitmap);  // re-selecting returns it
  EXPECT_EQ(SelectObject(dc, stock_bitmap), bitmap);
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  // White brush and black pen are what a new context starts with, so they are what the first
  // selections return.
  HGDIOBJ white_brush = GetStockObject(WHITE_BRUSH);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), white_brush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, dc), nullptr);  // a DC is not selectable
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiDeviceContexts, ABitmapLivesInOneContextAtATime) {
  HBITMAP bitmap = Dib(8, -8);
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HGDIOBJ first_stock = SelectObject(first, bitmap);
  ASSERT_NE(first_stock, nullptr);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  // Putting the stock bitmap back releases ours from the first context, and only then can the
  // second take it.
  SelectObject(first, first_stock);
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  DeleteDC(first);
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiDeviceContexts, SelectedObjectsSurviveDeletionUntilTheContextGoes) {
  HBITMAP bitmap = Dib(8, -8);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  SelectObject(dc, pen);
  // The deletion is refused outright and not put off: the same handles are still valid after the
  // context goes and must then be deleted by their owner.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_TRUE(DeleteDC(dc));  // releases, does not delete
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, StaleAndWrongKindHandlesFail) {
  HBITMAP bitmap = Dib(2, -2);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteObject(bitmap));
  ASSERT_TRUE(DeleteDC(dc));
  // Fresh objects may take the freed slots; the old handles still fail.
  HBITMAP successor = Dib(2, -2);
  HDC successor_dc = CreateCompatibleDC(nullptr);
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(SelectObject(successor_dc, bitmap), nullptr);
  EXPECT_EQ(SelectObject(dc, successor), nullptr);
  // A live handle of the wrong kind is refused too: DeleteDC takes no bitmap and DeleteObject no
  // context. Both objects are still there to be deleted at the end.
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(successor)));
  EXPECT_FALSE(DeleteObject(successor_dc));
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_FALSE(DeleteDC(nullptr));
  // A number that was never handed out must fail as a handle and not be followed as an address.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(uintptr_t(0xDEADBEEF0))));
  // A process handle is valid but is no GDI object. That CloseHandle still succeeds shows the
  // refused DeleteObject did not close it.
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
  ASSERT_NE(process, nullptr);
  EXPECT_FALSE(DeleteObject(process));
  EXPECT_EQ(SelectObject(successor_dc, process), nullptr);
  EXPECT_TRUE(CloseHandle(process));
  EXPECT_TRUE(DeleteDC(successor_dc));
  EXPECT_TRUE(DeleteObject(successor));
}

TEST(GdiObjects, StockObjects) {
  const int indices[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH,  DKGRAY_BRUSH,   BLACK_BRUSH,
                         NULL_BRUSH,  WHITE_PEN,    BLACK_PEN,   NULL_PEN,       SYSTEM_FONT,
                         DEFAULT_GUI_FONT, DEFAULT_PALETTE, DC_BRUSH, DC_PEN};
  for (int index : indices) {
    SCOPED_TRACE(index);
    HGDIOBJ object = GetStockObject(index);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetStockObject(index), object);
    // Deleting a stock object reports success but removes nothing, so the next lookup gives the
    // same handle.
    EXPECT_TRUE(DeleteObject(object));  // harmless
    EXPECT_EQ(GetStockObject(index), object);
  }
  EXPECT_EQ(GetStockObject(-1), nullptr);
  // Index 9 is a gap in the stock numbering, between NULL_PEN at 8 and the fonts from 10.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(DC_PEN + 1), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
  DeleteDC(dc);
}

TEST(GdiObjects, GuiResourcesCountLiveObjects) {
  DWORD before = LiveObjects();
  HBITMAP bitmap = Dib(2, -2);
  EXPECT_EQ(LiveObjects(), before + 1);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(LiveObjects(), before + 2);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // The first release ended the screen context, so a second one finds nothing and returns 0.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  EXPECT_EQ(LiveObjects(), before + 2);
  GetStockObject(GRAY_BRUSH);
  // Fetching a stock object adds nothing to the count.
  EXPECT_EQ(LiveObjects(), before + 2);
  SelectObject(dc, bitmap);
  EXPECT_FALSE(DeleteObject(bitmap));
  // A refused deletion leaves the bitmap counted; it drops out only when deleted after its
  // context.
  EXPECT_EQ(LiveObjects(), before + 2);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(LiveObjects(), before);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS + 1), 0u);
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), 0u);
  EXPECT_TRUE(GdiFlush());
}

}  // namespace
