// Pattern brushes: monochrome bitmaps painted in the DC's text and
// background colours, colour patterns copied at creation, the brush origin,
// every brush-filled call, and PatBlt's source-free raster operations.
#include <gtest/gtest.h>

#include <random>

#include "gdi_canvas.h"
#include "platform/gdi/pattern_span.h"

namespace {

// A 3 x 2 monochrome bitmap: row 0 = 1 0 1, row 1 = 0 0 1. Rows of a
// device-dependent bitmap are padded to 16 bits, the leftmost pixel in the
// top bit.
const BYTE kMonoBits[] = {0xA0, 0x00, 0x20, 0x00};

HBITMAP ColourBitmap(int width, int height, uint32_t** words) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  *words = static_cast<uint32_t*>(bits);
  return bitmap;
}

TEST(GdiPatternBrush, MonochromePatternsTakeTheTextColourForZerosAndTheBackgroundForOnes) {
  GdiCanvas canvas(7, 4);
  HBITMAP mono = CreateBitmap(3, 2, 1, 1, kMonoBits);
  ASSERT_NE(mono, nullptr);
  HBRUSH brush = CreatePatternBrush(mono);
  ASSERT_NE(brush, nullptr);
  // The brush keeps its own copy: the bitmap may go at once.
  EXPECT_TRUE(DeleteObject(mono));
  SetTextColor(canvas.dc(), kInk);
  SetBkColor(canvas.dc(), kPaint);
  RECT rect{0, 0, 7, 4};
  EXPECT_TRUE(FillRect(canvas.dc(), &rect, brush));
  EXPECT_EQ(canvas.Read(), (Picture{"o#oo#oo", "##o##o#", "o#oo#oo", "##o##o#"}));

  // The origin is where the pattern's top-left pixel lands.
  POINT previous{-1, -1};
  EXPECT_TRUE(SetBrushOrgEx(canvas.dc(), 1, 1, &previous));
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  SetTextColor(canvas.dc(), kPaper);
  EXPECT_TRUE(FillRect(canvas.dc(), &rect, brush));
  EXPECT_EQ(canvas.Read(), (Picture{"o..o..o", "oo.oo.o", "o..o..o", "oo.oo.o"}));
  POINT now{};
  EXPECT_TRUE(GetBrushOrgEx(canvas.dc(), &now));
  EXPECT_EQ(now.x, 1);
  EXPECT_EQ(now.y, 1);
  DeleteObject(brush);
}

TEST(GdiPatternBrush, ColourPatternsAreCopiedWhenTheBrushIsMade) {
  GdiCanvas canvas(5, 3);
  uint32_t* words = nullptr;
  HBITMAP tile = ColourBitmap(2, 1, &words);
  words[0] = GdiCanvas::Word(kInk);
  words[1] = GdiCanvas::Word(kPaint);
  HBRUSH brush = CreatePatternBrush(tile);
  words[0] = 0x123456;
  DeleteObject(tile);
  RECT rect{1, 0, 5, 2};
  FillRect(canvas.dc(), &rect, brush);
  // Pattern pixels follow device coordinates, not the rectangle's corner.
  EXPECT_EQ(canvas.Read(), (Picture{".o#o#", ".o#o#", "....."}));
  DeleteObject(brush);

  // A 32-bit bitmap made from bits: blue, green, red and a spare byte.
  const BYTE bits[] = {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00};
  HBITMAP made = CreateBitmap(2, 1, 1, 32, bits);
  brush = CreatePatternBrush(made);
  DeleteObject(made);
  FillRect(canvas.dc(), &rect, brush);
  EXPECT_EQ(canvas.Read()[0], ".#o#o");
  DeleteObject(brush);
}

// What every brush-filled pixel must be: the pattern's word for its place
// (origin at ox, oy), mixed into the old word by the binary mode.
uint32_t Expected(const std::vector<uint32_t>& pattern, int pw, int ph, int ox, int oy, int x, int y, int mode,
                  uint32_t old) {
  int px = ((x - ox) % pw + pw) % pw, py = ((y - oy) % ph + ph) % ph;
  uint32_t p = pattern[size_t(py) * pw + px];
  uint32_t out = 0;
  for (int bit = 0; bit < 24; ++bit) {
    int index = int((p >> bit) & 1) << 1 | int((old >> bit) & 1);
    out |= uint32_t((mode - 1) >> index & 1) << bit;
  }
  return out;
}

// Each filled call on generated patterns, origins, clips and modes: every
// pixel that changes is one the plain rule gives, and pixels of one call
// that the plain rule says are filled hold exactly its word.
TEST(GdiPatternBrush, EveryFilledShapePaintsThePatternWordOfEachPixel) {
  std::mt19937 random(7);
  for (int round = 0; round < 120; ++round) {
    // Now and then a pattern wider than the rows that patterns repeat to.
    int pw = round % 7 == 6 ? 64 + int(random() % 8) : 1 + int(random() % 5), ph = 1 + int(random() % 4),
        ox = int(random() % 9) - 4,
        oy = int(random() % 9) - 4;
    uint32_t* words = nullptr;
    HBITMAP tile = ColourBitmap(pw, ph, &words);
    std::vector<uint32_t> pattern(size_t(pw) * ph);
    for (uint32_t& w : pattern) w = random() & 0x00FFFFFF;
    std::copy(pattern.begin(), pattern.end(), words);
    GdiCanvas canvas(16, 12);
    for (int i = 0; i < 16 * 12; ++i) canvas.pixels()[i] = random() & 0x00FFFFFF;
    std::vector<uint32_t> before = canvas.Words();
    int mode = round % 3 == 0 ? R2_COPYPEN : round % 3 == 1 ? R2_XORPEN : R2_MASKPEN;
    SetROP2(canvas.dc(), mode);
    SetBrushOrgEx(canvas.dc(), ox, oy, nullptr);
    if (round % 4 == 1) {
      HRGN clip = CreateRectRgn(3, 2, 11, 9);
      SelectClipRgn(canvas.dc(), clip);
      DeleteObject(clip);
    }
    HBRUSH handle = CreatePatternBrush(tile);
    Selected brush(canvas.dc(), handle);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    DeleteObject(tile);
    const POINT triangle[] = {{1, 1}, {14, 3}, {5, 11}};
    RECT rect{2, 1, 13, 10};
    switch (round % 5) {
      case 0: Rectangle(canvas.dc(), 1, 1, 15, 11); break;
      case 1: Ellipse(canvas.dc(), 0, 0, 16, 12); break;
      case 2: Polygon(canvas.dc(), triangle, 3); break;
      case 3: Pie(canvas.dc(), 0, 0, 16, 12, 16, 6, 8, 0); break;
      case 4:
        // FillRect copies the pattern whatever the mode.
        FillRect(canvas.dc(), &rect, handle);
        mode = R2_COPYPEN;
        break;
    }
    int changed = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        uint32_t old = before[size_t(y) * 16 + x], now = canvas.At(x, y);
        if (now == old) continue;
        ++changed;
        ASSERT_EQ(now, Expected(pattern, pw, ph, ox, oy, x, y, mode, old))
            << "round " << round << " at " << x << "," << y;
        if (round % 4 == 1) {
          ASSERT_TRUE(x >= 3 && x < 11 && y >= 2 && y < 9) << "outside the clip";
        }
      }
    EXPECT_GT(changed, 10) << "round " << round;
  }
}

TEST(GdiPatternBrush, PatternRowsWriteWhatThePlainRuleWrites) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    int width = 1 + int(random() % 19), start = int(random() % unsigned(width));
    size_t count = random() % 70;
    // Every mode, R2_COPYPEN most often.
    int mode = round % 3 == 0 ? R2_COPYPEN : 1 + int(random() % 16);
    std::vector<uint32_t> row(static_cast<size_t>(width)), fast(count + 2), plain;
    for (uint32_t& w : row) w = random() & 0x00FFFFFF;
    for (uint32_t& w : fast) w = random();
    plain = fast;
    gdi::PatternRowPlain(plain.data() + 1, count, row.data(), width, start, mode);
    gdi::PatternRow(fast.data() + 1, count, row.data(), width, start, mode);
    ASSERT_EQ(fast, plain) << "width " << width << " start " << start << " count " << count << " mode " << mode;
  }
}

// The two passes that paint a colour only where a monochrome pattern has
// 0 bits and leave the rest: AND with black on white, then OR with the
// colour on black.
TEST(GdiPatternBrush, PatBltRunsEverySourceFreeOperation) {
  GdiCanvas canvas(6, 2, kPaint);
  HBITMAP mono = CreateBitmap(3, 2, 1, 1, kMonoBits);
  HBRUSH brush = CreatePatternBrush(mono);
  DeleteObject(mono);
  HGDIOBJ old = SelectObject(canvas.dc(), brush);
  constexpr DWORD kPatternAndDestination = 0x00A000C9, kPatternOrDestination = 0x00FA0089;
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  SetBkColor(canvas.dc(), RGB(255, 255, 255));
  EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 6, 2, kPatternAndDestination));
  SetTextColor(canvas.dc(), kInk);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  // A negative extent runs back from the corner.
  EXPECT_TRUE(PatBlt(canvas.dc(), 6, 2, -6, -2, kPatternOrDestination));
  EXPECT_EQ(canvas.Read(), (Picture{"o#oo#o", "##o##o"}));

  // Operations that read a source are not PatBlt's.
  EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 6, 2, SRCCOPY));
  EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 6, 2, DSTINVERT));
  EXPECT_EQ(canvas.At(0, 0), ~GdiCanvas::Word(kPaint) & 0x00FFFFFF);
  EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 6, 1, WHITENESS));
  EXPECT_EQ(canvas.Read()[0], "......");

  // BitBlt's pattern operations paint a pattern brush the same way.
  SetTextColor(canvas.dc(), kInk);
  SetBkColor(canvas.dc(), kPaint);
  EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 6, 2, nullptr, 0, 0, PATCOPY));
  EXPECT_EQ(canvas.Read(), (Picture{"o#oo#o", "##o##o"}));
  SelectObject(canvas.dc(), old);
  DeleteObject(brush);
}

TEST(GdiPatternBrush, BadBitmapsAndHandlesFail) {
  const BYTE bits[8] = {};
  EXPECT_EQ(CreateBitmap(0, 2, 1, 1, bits), nullptr);
  EXPECT_EQ(CreateBitmap(2, -1, 1, 1, bits), nullptr);
  EXPECT_EQ(CreateBitmap(2, 2, 2, 1, bits), nullptr);
  EXPECT_EQ(CreateBitmap(2, 2, 1, 7, bits), nullptr);
  EXPECT_EQ(CreateBitmap(1 << 16, 1 << 16, 1, 1, nullptr), nullptr);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
  HBRUSH solid = CreateSolidBrush(kInk);
  EXPECT_EQ(CreatePatternBrush(reinterpret_cast<HBITMAP>(solid)), nullptr);
  DeleteObject(solid);
  EXPECT_FALSE(SetBrushOrgEx(nullptr, 1, 1, nullptr));
  EXPECT_FALSE(PatBlt(nullptr, 0, 0, 1, 1, PATCOPY));
  // A bitmap made without bits is all zeros: the text colour everywhere.
  GdiCanvas canvas(2, 2);
  HBITMAP blank = CreateBitmap(2, 2, 1, 1, nullptr);
  HBRUSH brush = CreatePatternBrush(blank);
  SetTextColor(canvas.dc(), kInk);
  RECT rect{0, 0, 2, 2};
  FillRect(canvas.dc(), &rect, brush);
  EXPECT_EQ(canvas.Count(GdiCanvas::Word(kInk)), 4);
  DeleteObject(brush);
  DeleteObject(blank);
}

}  // namespace
