// The raster core: the sixteen ROP2 mixers against the per-bit rule, the
// straight fill, and the calls that must not mix (FillRect, SetPixelV).
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "gdi_canvas.h"
#include "platform/gdi/raster_mix.h"

namespace {

TEST(GdiRaster, EveryMixerMatchesThePerBitRuleOnGeneratedWords) {
  std::mt19937 random(3);
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    std::vector<uint32_t> dest(67), expected(67);
    for (int round = 0; round < 40; ++round) {
      uint32_t pen = random() & 0x00FFFFFFu;
      for (size_t i = 0; i < dest.size(); ++i) {
        dest[i] = random();  // the top byte of the destination is ignored
        // R2_NOP leaves the word alone, top byte included.
        expected[i] = mode == R2_NOP ? dest[i] : gdi::MixPixelPlain(mode, pen, dest[i]);
      }
      size_t offset = round % 5, count = dest.size() - offset - round % 3;
      std::vector<uint32_t> out = dest;
      gdi::MixerFor(mode)(out.data() + offset, count, pen);
      for (size_t i = 0; i < dest.size(); ++i) {
        uint32_t want = i >= offset && i < offset + count ? expected[i] : dest[i];
        ASSERT_EQ(out[i], want) << "mode " << mode << " word " << i;
      }
    }
  }
}

TEST(GdiRaster, ThePerBitRuleGivesTheNamedResults) {
  struct Case {
    int mode;
    uint32_t pen, dest, result;
  };
  const Case cases[] = {
      {R2_BLACK, 0x123456, 0xABCDEF, 0x000000},     {R2_WHITE, 0x123456, 0xABCDEF, 0xFFFFFF},
      {R2_NOT, 0x000000, 0x123456, 0xEDCBA9},       {R2_XORPEN, 0xFF00FF, 0x0F0F0F, 0xF00FF0},
      {R2_COPYPEN, 0x123456, 0xABCDEF, 0x123456},   {R2_NOP, 0x123456, 0xABCDEF, 0xABCDEF},
      {R2_MASKPEN, 0xFF00FF, 0x0F0F0F, 0x0F000F},   {R2_MERGEPEN, 0xF00000, 0x00000F, 0xF0000F},
      {R2_NOTCOPYPEN, 0x00FF00, 0, 0xFF00FF},       {R2_MASKNOTPEN, 0x00FF00, 0xFFFFFF, 0xFF00FF},
  };
  for (const Case& c : cases) EXPECT_EQ(gdi::MixPixelPlain(c.mode, c.pen, c.dest), c.result) << c.mode;
}

TEST(GdiRaster, EveryFormOfTheStraightFillWritesWhatThePlainLoopWrites) {
  std::vector<std::pair<const char*, void (*)(uint32_t*, size_t, uint32_t)>> forms{
      {"dispatched", gdi::FillSpan32}, {"sse2", gdi::FillSpan32Sse2}};
  if (CpuSupportsAvx2()) forms.emplace_back("avx2", gdi::FillSpan32Avx2);
  std::vector<uint32_t> words(300), expected(300);
  for (auto [name, fill] : forms)
    for (size_t offset = 0; offset < 9; ++offset)
      for (size_t count : std::initializer_list<size_t>{0, 1, 5, 7, 8, 16, 17, 31, 32, 33, 63, 64, 65, 200, 291 - offset}) {
        std::fill(words.begin(), words.end(), 7u);
        expected = words;
        gdi::FillSpan32Plain(expected.data() + offset, count, 0x00ABCDEF);
        fill(words.data() + offset, count, 0x00ABCDEF);
        ASSERT_EQ(words, expected) << name << " offset " << offset << " count " << count;
      }
}

TEST(GdiRaster, SetROP2ReturnsThePreviousModeAndRefusesOthers) {
  GdiCanvas canvas(2, 2);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN);
  EXPECT_EQ(SetROP2(canvas.dc(), R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(SetROP2(canvas.dc(), R2_NOT), R2_XORPEN);
  EXPECT_EQ(SetROP2(canvas.dc(), 0), 0);
  EXPECT_EQ(SetROP2(canvas.dc(), 17), 0);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_NOT);
  EXPECT_EQ(SetROP2(nullptr, R2_BLACK), 0);
}

TEST(GdiRaster, ColourAndModeSettersReturnThePreviousValues) {
  GdiCanvas canvas(2, 2);
  EXPECT_EQ(SetTextColor(canvas.dc(), RGB(1, 2, 3)), 0u);
  EXPECT_EQ(SetTextColor(canvas.dc(), 0), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(canvas.dc(), RGB(4, 5, 6)), 0x00FFFFFFu);
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(4, 5, 6));
  EXPECT_EQ(SetBkMode(canvas.dc(), TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(canvas.dc(), 3), 0);
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
  EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
  EXPECT_EQ(SetBkColor(nullptr, 0), CLR_INVALID);
  POINT old{-1, -1};
  EXPECT_TRUE(MoveToEx(canvas.dc(), 5, 6, &old));
  EXPECT_EQ(old.x, 0);
  EXPECT_TRUE(MoveToEx(canvas.dc(), 1, 1, nullptr));
  EXPECT_TRUE(GetCurrentPositionEx(canvas.dc(), &old));
  EXPECT_EQ(old.x, 1);
  EXPECT_FALSE(MoveToEx(nullptr, 0, 0, nullptr));
}

TEST(GdiRaster, FillRectAndSetPixelVIgnoreTheRasterOperationButHonourTheClip) {
  GdiCanvas canvas(6, 4);
  SetROP2(canvas.dc(), R2_XORPEN);
  HRGN clip = CreateRectRgn(1, 0, 5, 3);
  SelectClipRgn(canvas.dc(), clip);
  DeleteObject(clip);
  HBRUSH brush = CreateSolidBrush(kPaint);
  RECT rect{0, 1, 4, 10};
  EXPECT_TRUE(FillRect(canvas.dc(), &rect, brush));
  RECT inverted{4, 1, 2, 3};
  EXPECT_TRUE(FillRect(canvas.dc(), &inverted, brush));
  EXPECT_TRUE(SetPixelV(canvas.dc(), 4, 0, kInk));
  EXPECT_FALSE(SetPixelV(canvas.dc(), 0, 0, kInk));  // outside the clip
  EXPECT_FALSE(SetPixelV(canvas.dc(), 6, 0, kInk));  // outside the bitmap
  EXPECT_EQ(SetPixel(canvas.dc(), 5, 0, kInk), CLR_INVALID);
  Picture expected{
      "....#.",
      ".ooo..",
      ".ooo..",
      "......",
  };
  EXPECT_EQ(canvas.Read(), expected);
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 0), kInk);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), CLR_INVALID);
  EXPECT_TRUE(FillRect(canvas.dc(), &rect, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  EXPECT_FALSE(FillRect(canvas.dc(), nullptr, brush));
  EXPECT_FALSE(FillRect(nullptr, &rect, brush));
  DeleteObject(brush);
  EXPECT_FALSE(FillRect(canvas.dc(), &rect, brush));  // a deleted brush
}

// Generated rectangles, a third of them whole rows of the bitmap (which are
// one run in memory), with and without a clip, on a small bitmap and on one
// wide enough for rows of every narrow width and wider: the brush colour, top
// byte 0, exactly on the pixels inside the rectangle, the bitmap and the clip.
TEST(GdiRaster, FillRectMatchesThePerPixelRule) {
  std::mt19937 random(4);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  const uint32_t paint = 0x000A141E;
  for (auto [kWidth, kHeight] : {std::pair{9, 7}, std::pair{41, 5}}) {
    GdiCanvas canvas(kWidth, kHeight);
    for (int round = 0; round < 600; ++round) {
      for (int i = 0; i < kWidth * kHeight; ++i) canvas.pixels()[i] = uint32_t(random());
      const std::vector<uint32_t> before(canvas.pixels(), canvas.pixels() + kWidth * kHeight);
      RECT rect{int(random() % (kWidth + 5)) - 3, int(random() % (kHeight + 5)) - 3,
                int(random() % (kWidth + 5)) - 3, int(random() % (kHeight + 5)) - 3};
      if (round % 3 == 0) {
        rect.left = -int(random() % 3);
        rect.right = kWidth + int(random() % 3);
      }
      RECT clip_box{int(random() % kWidth), int(random() % kHeight), int(random() % kWidth) + 1, kHeight};
      const bool clipped = round % 2 == 1;
      HRGN clip = CreateRectRgn(clip_box.left, clip_box.top, clip_box.right, clip_box.bottom);
      SelectClipRgn(canvas.dc(), clipped ? clip : nullptr);
      EXPECT_TRUE(FillRect(canvas.dc(), &rect, brush));
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom &&
                        (!clipped || PtInRegion(clip, x, y));
          ASSERT_EQ(canvas.pixels()[y * kWidth + x], inside ? paint : before[size_t(y) * kWidth + x])
              << kWidth << " wide, round " << round << " at " << x << "," << y;
        }
      SelectClipRgn(canvas.dc(), nullptr);
      DeleteObject(clip);
    }
  }
  DeleteObject(brush);
}

TEST(GdiRaster, FillRectTakesSystemColourIndices) {
  GdiCanvas canvas(2, 1, RGB(0, 0, 0));
  RECT rect{0, 0, 1, 1};
  EXPECT_TRUE(FillRect(canvas.dc(), &rect, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1))));
  EXPECT_EQ(canvas.At(0, 0), 0x00F0F0F0u);
  EXPECT_EQ(canvas.At(1, 0), 0u);
}

TEST(GdiRaster, DrawingWritesTheTopByteZero) {
  GdiCanvas canvas(3, 1);
  canvas.Fill(0xFF123456u);
  SetROP2(canvas.dc(), R2_NOT);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 2, 0);
  EXPECT_EQ(canvas.At(0, 0), 0x00EDCBA9u);
  EXPECT_EQ(canvas.At(1, 0), 0x00EDCBA9u);
  EXPECT_EQ(canvas.At(2, 0), 0xFF123456u);  // the last pixel is left out
}

}  // namespace

namespace {

// A clip region with many spans in one band, as a mask gives: every drawing
// call must find its pieces among them.
TEST(GdiRaster, ClipBandsOfManySpansLetThroughExactlyTheirPixels) {
  GdiCanvas canvas(64, 6);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  for (int x = 1; x < 64; x += 3) {
    HRGN piece = CreateRectRgn(x, 1, x + 1, 5);
    CombineRgn(clip, clip, piece, RGN_OR);
    DeleteObject(piece);
  }
  SelectClipRgn(canvas.dc(), clip);
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kInk));
  RECT rect{0, 1, 64, 3};
  HBRUSH brush = CreateSolidBrush(kPaint);
  FillRect(canvas.dc(), &rect, brush);
  DeleteObject(brush);
  MoveToEx(canvas.dc(), 63, 3, nullptr);
  LineTo(canvas.dc(), -1, 3);
  for (int x = 0; x < 64; ++x) SetPixelV(canvas.dc(), x, 4, kInk);
  Picture picture = canvas.Read();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 64; ++x) {
      bool open = y >= 1 && y < 5 && x % 3 == 1;
      char want = !open ? '.' : y < 3 ? 'o' : '#';
      ASSERT_EQ(picture[y][x], want) << x << "," << y;
    }
  DeleteObject(clip);
}

}  // namespace
