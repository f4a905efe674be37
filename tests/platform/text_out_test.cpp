// TextOutW: placement by alignment, blending in the text colour, the OPAQUE
// cell, clipping, missing glyphs and the glyph cache. Anti-aliased edges vary
// with the FreeType build, so the checks look at where ink lands, at fully
// covered pixels and at bounds, never at the exact partial values.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/text_blend.h"
#include "tests/platform/text_canvas.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr int kX = 40, kY = 30;
// DejaVu Sans Mono at 13 px: advance 8, ascent 12, descent 3.
constexpr int kAdvance = 8, kAscent = 12, kDescent = 3;

class TextOut : public ::testing::Test {
 protected:
  TextOut() : font_(canvas_.dc(), MakeFont(-13, L"Consolas", kFixedFamily)) {
    SetBkMode(canvas_.dc(), TRANSPARENT);
    SetTextColor(canvas_.dc(), RGB(0, 0, 0));
  }
  InkBox Draw(const wchar_t* text, UINT align = TA_BASELINE) {
    canvas_.Clear(kWhite);
    SetTextAlign(canvas_.dc(), align);
    EXPECT_TRUE(TextOutW(canvas_.dc(), kX, kY, text, int(wcslen(text))));
    return canvas_.Ink();
  }
  TextCanvas canvas_{100, 60};
  Selected font_;
};

TEST_F(TextOut, AlignmentPlacesTheCell) {
  // "HH" has no descender: its ink ends on the baseline and stays inside
  // its two advances.
  struct Case {
    const char* label;
    UINT align;
    int left, baseline;
  } cases[] = {
      {"left baseline", TA_LEFT | TA_BASELINE, kX, kY},
      {"left top", TA_LEFT | TA_TOP, kX, kY + kAscent},
      {"left bottom", TA_LEFT | TA_BOTTOM, kX, kY - kDescent},
      {"right baseline", TA_RIGHT | TA_BASELINE, kX - 2 * kAdvance, kY},
      {"center baseline", TA_CENTER | TA_BASELINE, kX - kAdvance, kY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    InkBox ink = Draw(L"HH", c.align);
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink.bottom, c.baseline);
    EXPECT_GE(ink.top, c.baseline - kAscent);
    EXPECT_GE(ink.left, c.left);
    EXPECT_LE(ink.right, c.left + 2 * kAdvance);
  }
}

TEST_F(TextOut, DescendersGoBelowTheBaseline) {
  InkBox ink = Draw(L"gp");
  EXPECT_GT(ink.bottom, kY);
  EXPECT_LE(ink.bottom, kY + kDescent);
}

TEST_F(TextOut, InkIsTheTextColourBlendedOverTheDestination) {
  SetTextColor(canvas_.dc(), RGB(255, 0, 0));
  InkBox ink = Draw(L"Wg");
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(canvas_.Count(0x00FF0000), 0);
  // Red over white keeps red at 255 and green equal to blue everywhere.
  for (int y = 0; y < canvas_.height(); ++y)
    for (int x = 0; x < canvas_.width(); ++x) {
      uint32_t p = canvas_.At(x, y);
      ASSERT_EQ(p >> 16, 0xFFu) << x << "," << y;
      ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF) << x << "," << y;
    }
}

TEST_F(TextOut, AntiAliasingFollowsTheQuality) {
  struct Case {
    DWORD quality;
    bool partial;
  } cases[] = {{CLEARTYPE_QUALITY, true}, {NONANTIALIASED_QUALITY, false}};
  for (const Case& c : cases) {
    Selected font(canvas_.dc(), MakeFont(-13, L"Consolas", kFixedFamily, FW_NORMAL, false, c.quality));
    Draw(L"Wo@");
    int ink = canvas_.width() * canvas_.height() - canvas_.Count(kWhite);
    EXPECT_EQ(canvas_.Count(0) < ink, c.partial) << c.quality;
  }
}

TEST_F(TextOut, OpaqueFillsTheCellFirst) {
  SetBkMode(canvas_.dc(), OPAQUE);
  SetBkColor(canvas_.dc(), RGB(0, 0, 255));
  Draw(L"a b");
  int cell_left = kX, cell_right = kX + 3 * kAdvance, cell_top = kY - kAscent, cell_bottom = kY + kDescent;
  for (int y = 0; y < canvas_.height(); ++y)
    for (int x = 0; x < canvas_.width(); ++x) {
      bool inside = x >= cell_left && x < cell_right && y >= cell_top && y < cell_bottom;
      ASSERT_EQ(canvas_.At(x, y) != kWhite, inside) << x << "," << y;
    }
  // The space's cell is pure background.
  EXPECT_TRUE(canvas_.AnyOf(0x000000FF, kX + kAdvance, cell_top, kX + 2 * kAdvance, cell_bottom));
}

TEST_F(TextOut, ClipRegionBoundsTheInk) {
  HRGN clip = CreateRectRgn(0, 0, kX + kAdvance, 60);
  SelectClipRgn(canvas_.dc(), clip);
  DeleteObject(clip);
  InkBox ink = Draw(L"MMMM");
  SelectClipRgn(canvas_.dc(), nullptr);
  ASSERT_FALSE(ink.empty());
  EXPECT_LE(ink.right, kX + kAdvance);
}

// A clip of every other one-pixel column cuts every glyph across, so each
// is blended word by word; a clip of two bands with a gap between them cuts
// glyphs only at their tops and bottoms, so the parts keep the vector form;
// without a clip whole glyphs take it, the whole text at once when it lies
// inside the surface and glyph by glyph when it runs off the right edge.
// Over a patterned destination, in a colour with every channel partial, all
// give the same words inside their clip.
TEST_F(TextOut, WholeAndCutGlyphsBlendAlike) {
  for (const wchar_t* text : {L"photo-003", L"photo-003.jpg 960x"}) {
    SCOPED_TRACE(testing::Message() << "text of " << wcslen(text));
    const int width = canvas_.width(), height = canvas_.height();
    auto pattern = [](int i) { return uint32_t(i * 2654435761u); };
    using Inside = bool (*)(int x, int y);
    auto draw = [&](Inside inside) {
      for (int i = 0; i < width * height; ++i) canvas_.pixels()[i] = pattern(i);
      HRGN clip = CreateRectRgn(0, 0, 0, 0);
      for (int y = 0; inside && y < height; ++y)
        for (int x = 0; x < width; ++x) {
          if (!inside(x, y)) continue;
          HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
          CombineRgn(clip, clip, pixel, RGN_OR);
          DeleteObject(pixel);
        }
      SelectClipRgn(canvas_.dc(), inside ? clip : nullptr);
      DeleteObject(clip);
      SetTextColor(canvas_.dc(), RGB(201, 77, 140));
      SetTextAlign(canvas_.dc(), TA_BASELINE);
      EXPECT_TRUE(TextOutW(canvas_.dc(), 3, kY, text, int(wcslen(text))));
      SelectClipRgn(canvas_.dc(), nullptr);
      return std::vector<uint32_t>(canvas_.pixels(), canvas_.pixels() + width * height);
    };
    const std::vector<uint32_t> whole = draw(nullptr);
    const Inside columns = [](int x, int) { return x % 2 == 0; };
    const Inside bands = [](int, int y) { return y < kY - 6 || y >= kY - 3; };
    for (Inside inside : {columns, bands}) {
      const std::vector<uint32_t> cut = draw(inside);
      for (int i = 0; i < width * height; ++i)
        ASSERT_EQ(cut[i], inside(i % width, i / width) ? whole[i] : pattern(i))
            << "pixel " << i % width << "," << i / width;
      EXPECT_NE(whole, cut);
    }
  }
}

TEST_F(TextOut, OpaqueCellBesideTheClipDrawsNothing) {
  HRGN clip = CreateRectRgn(80, 0, 100, 60);
  SelectClipRgn(canvas_.dc(), clip);
  DeleteObject(clip);
  SetBkMode(canvas_.dc(), OPAQUE);
  InkBox ink = Draw(L"ab");
  SelectClipRgn(canvas_.dc(), nullptr);
  EXPECT_TRUE(ink.empty());
}

TEST_F(TextOut, MissingCharactersDrawTheMissingGlyphBox) {
  const wchar_t unpaired[] = {wchar_t(0xDC00), 0};
  const wchar_t private_use[] = {wchar_t(0xDBFF), wchar_t(0xDFFD), 0};
  for (const wchar_t* text : {unpaired, private_use}) {
    InkBox ink = Draw(text);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.right, kX + kAdvance);
    EXPECT_GT(ink.bottom - ink.top, 4);
  }
}

TEST_F(TextOut, ARepaintRendersNoGlyph) {
  Draw(L"photo-003.jpg  960x600  zoom 1.00x");
  uint64_t rendered = gdi::GlyphRenderCount();
  Draw(L"photo-003.jpg  960x600  zoom 1.00x");
  EXPECT_EQ(gdi::GlyphRenderCount(), rendered);
}

TEST_F(TextOut, CurrentPositionAdvancesWithUpdateCp) {
  MoveToEx(canvas_.dc(), 10, kY, nullptr);
  Draw(L"MM", TA_UPDATECP | TA_BASELINE);
  POINT previous{};
  MoveToEx(canvas_.dc(), 0, 0, &previous);
  EXPECT_EQ(previous.x, 10 + 2 * kAdvance);
  EXPECT_EQ(previous.y, kY);
}

TEST_F(TextOut, BoldStrokesAreHeavier) {
  Draw(L"Image preview");
  int64_t normal = canvas_.Darkness();
  Selected bold(canvas_.dc(), MakeFont(-13, L"Consolas", kFixedFamily, FW_BOLD));
  Draw(L"Image preview");
  EXPECT_GT(canvas_.Darkness(), normal * 6 / 5);
}

// Spaces lay out no glyph block; drawing them anywhere, the far ends of the
// coordinate range included, paints nothing in TRANSPARENT mode and only
// the cell in OPAQUE mode.
TEST_F(TextOut, TextWithoutInkPaintsAtMostTheCell) {
  const POINT places[] = {{kX, kY}, {-8, 10}, {0, 0}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
  for (const POINT& at : places) {
    canvas_.Clear(kWhite);
    EXPECT_TRUE(TextOutW(canvas_.dc(), at.x, at.y, L"  ", 2));
    EXPECT_EQ(canvas_.Count(kWhite), canvas_.width() * canvas_.height()) << at.x << "," << at.y;
  }
  SetBkMode(canvas_.dc(), OPAQUE);
  SetBkColor(canvas_.dc(), RGB(255, 0, 0));
  InkBox cell = Draw(L" ");
  EXPECT_EQ(cell.left, kX);
  EXPECT_EQ(cell.right, kX + kAdvance);
  EXPECT_EQ(cell.top, kY - kAscent);
  EXPECT_EQ(cell.bottom, kY + kDescent);
}

TEST_F(TextOut, BadArgumentsAndOddPlacesNeverCrash) {
  EXPECT_FALSE(TextOutW(nullptr, 0, 0, L"a", 1));
  EXPECT_FALSE(TextOutW(canvas_.dc(), 0, 0, L"a", -1));
  EXPECT_FALSE(TextOutW(canvas_.dc(), 0, 0, nullptr, 1));
  canvas_.Clear(kWhite);
  EXPECT_TRUE(TextOutW(canvas_.dc(), 10, 10, L"a", 0));
  EXPECT_TRUE(TextOutW(canvas_.dc(), INT32_MAX - 3, 10, L"abc", 3));
  EXPECT_TRUE(TextOutW(canvas_.dc(), INT32_MIN, INT32_MIN, L"abc", 3));
  EXPECT_TRUE(TextOutW(canvas_.dc(), -5, 70, L"abc", 3));
  EXPECT_EQ(canvas_.Count(kWhite), canvas_.width() * canvas_.height());
  for (int pixels : {1, 2, 2000}) {
    Selected font(canvas_.dc(), MakeFont(-pixels, L"Tahoma", kSwissFamily));
    EXPECT_TRUE(TextOutW(canvas_.dc(), 0, 50, L"Wg", 2));
  }
}

// Blocks of generated coverage: runs of 0 and 255 as in real glyphs,
// partial values between, every width up to a few vectors, destinations
// with their top byte set, and several blocks overlapping one another so
// that their order shows. Nothing outside a block's pixels may change.
TEST(TextBlend, RowFormsMatchThePlainRule) {
  // The vector form counts block offsets from a start it is given.
  constexpr int kStart = 5;
  std::mt19937 random(20261222);
  for (int round = 0; round < 2000; ++round) {
    const int blocks = 1 + int(random() % 3), rows = 1 + int(random() % 3);
    std::vector<int> widths(blocks), lefts(blocks);
    std::vector<std::vector<uint8_t>> coverage(blocks), weights(blocks);
    for (int b = 0; b < blocks; ++b) {
      widths[b] = int(random() % 40);
      lefts[b] = int(random() % 12);
      coverage[b].resize(size_t(widths[b]) * rows);
      for (uint8_t& c : coverage[b]) {
        uint32_t pick = random() % 4;
        c = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(random());
        if (round % 7 == 0) c = uint8_t(round % 2 ? 255 : 0);
      }
      weights[b] = gdi::BlendWeights(coverage[b].data(), widths[b], rows);
    }
    const int stride = 12 + int(gdi::WeightGroups(40) * gdi::kWeightGroupPixels) + int(random() % 3);
    std::vector<uint32_t> plain(size_t(stride) * rows);
    for (uint32_t& p : plain) p = uint32_t(random());
    const std::vector<uint32_t> before = plain;
    const uint32_t text = uint32_t(random());
    std::vector<uint32_t> packed = before, vector = before;
    std::vector<gdi::WeightedRows> weighted;
    for (int b = 0; b < blocks; ++b) {
      gdi::GlyphRows block{nullptr, stride, coverage[b].data(), widths[b], rows, widths[b]};
      block.out = plain.data() + lefts[b];
      gdi::BlendRowsPlain(block, text);
      block.out = packed.data() + lefts[b];
      gdi::BlendRowsPacked(block, text);
      weighted.push_back(gdi::WeightedRows{lefts[b] - kStart, weights[b].data(), gdi::WeightGroups(widths[b]), rows});
    }
    ASSERT_EQ(packed, plain) << "packed, round " << round;
    if (!CpuSupportsAvx2()) continue;
    gdi::BlendWeightedAvx2(vector.data(), kStart, stride, weighted.data(), weighted.size(), text);
    ASSERT_EQ(vector, plain) << "avx2, round " << round;
  }
}

TEST(TextBlend, PackedWordMatchesThePlainRule) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    uint32_t dest = uint32_t(random()) & 0x00FFFFFF, text = uint32_t(random()) & 0x00FFFFFF;
    for (uint32_t c = 0; c <= 255; ++c)
      ASSERT_EQ(gdi::BlendCoverage(dest, text, c), gdi::BlendCoveragePlain(dest, text, c)) << dest << " " << c;
  }
}

}  // namespace
