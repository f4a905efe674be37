// CreateFontW, GetTextMetricsW and GetTextExtentPoint32W on the DejaVu faces
// that every machine of ours has: numbers from the faces' own tables.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include <mutex>

#include "platform/gdi/font.h"
#include "tests/platform/text_canvas.h"

namespace {

struct MetricsCase {
  const char* label;
  int height;
  const wchar_t* face;
  DWORD family;
  LONG ascent, descent, internal_leading, ave_width, max_width;
};

// DejaVu: 2048 units per em, win ascent 1901, win descent 483; the widest
// ink of the mono face 2614 units, of the sans face 5763.
const MetricsCase kMetricsCases[] = {
    {"consolas at 13 px em", -13, L"Consolas", kFixedFamily, 12, 3, 2, 8, 17},
    {"tahoma at 13 px em", -13, L"Tahoma", kSwissFamily, 12, 3, 2, 7, 37},
    {"a 15 px cell is the 13 px em", 15, L"Consolas", kFixedFamily, 12, 3, 2, 8, 17},
    {"unknown face, fixed pitch", -13, L"No Such Face", kFixedFamily, 12, 3, 2, 8, 17},
    {"unknown face, variable pitch", -13, L"No Such Face", kSwissFamily, 12, 3, 2, 7, 37},
    {"zero height is the default size", 0, L"Consolas", kFixedFamily, 12, 3, 2, 8, 17},
    {"consolas at 20 px em", -20, L"Consolas", kFixedFamily, 19, 5, 4, 12, 26},
};

TEST(TextMetrics, FollowTheFaceTables) {
  TextCanvas canvas(4, 4);
  for (const MetricsCase& c : kMetricsCases) {
    SCOPED_TRACE(c.label);
    HFONT font = MakeFont(c.height, c.face, c.family);
    ASSERT_NE(font, nullptr);
    Selected selected(canvas.dc(), font);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmHeight, c.ascent + c.descent);
    EXPECT_EQ(tm.tmInternalLeading, c.internal_leading);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, c.ave_width);
    EXPECT_EQ(tm.tmMaxCharWidth, c.max_width);
  }
}

TEST(TextMetrics, WeightItalicAndPitchFollowTheRequest) {
  TextCanvas canvas(4, 4);
  struct Case {
    int weight;
    bool italic;
    DWORD family;
    bool variable_pitch;
  } cases[] = {{FW_NORMAL, false, kFixedFamily, false},
               {FW_BOLD, false, kFixedFamily, false},
               {FW_BOLD, true, kSwissFamily, true},
               {FW_NORMAL, true, kSwissFamily, true}};
  for (const Case& c : cases) {
    Selected selected(canvas.dc(), MakeFont(-13, L"", c.family, c.weight, c.italic));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmWeight, c.weight);
    EXPECT_EQ(tm.tmItalic != 0, c.italic);
    // The low bit set means variable pitch.
    EXPECT_EQ((tm.tmPitchAndFamily & 1) != 0, c.variable_pitch);
  }
}

// GetTextFaceW names the face the font was matched to, and the metrics
// carry what GDI says of an outline face: TrueType, vectors, its family and
// its first and last characters.
TEST(TextMetrics, TheMatchedFaceAndItsKind) {
  TextCanvas canvas(4, 4);
  const struct {
    const wchar_t* asked;
    DWORD family;
    const wchar_t* face;
    BYTE pitch_and_family;
  } cases[] = {{L"Consolas", kFixedFamily, L"DejaVu Sans Mono", FF_MODERN | TMPF_TRUETYPE | TMPF_VECTOR},
               {L"Tahoma", kSwissFamily, L"DejaVu Sans", FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH}};
  for (const auto& c : cases) {
    Selected selected(canvas.dc(), MakeFont(-13, c.asked, c.family));
    const int length = int(std::wstring(c.face).size()) + 1;
    EXPECT_EQ(GetTextFaceW(canvas.dc(), 0, nullptr), length);
    wchar_t face[40] = {};
    EXPECT_EQ(GetTextFaceW(canvas.dc(), 40, face), length);
    EXPECT_EQ(std::wstring(face), c.face);
    wchar_t short_buffer[6] = {L'x', L'x', L'x', L'x', L'x', L'x'};
    EXPECT_EQ(GetTextFaceW(canvas.dc(), 6, short_buffer), 6);
    EXPECT_EQ(std::wstring(short_buffer), std::wstring(c.face, 5));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmPitchAndFamily, c.pitch_and_family);
    EXPECT_EQ(tm.tmFirstChar, 0x20);
    EXPECT_EQ(tm.tmLastChar, 0xFFFF);
  }
  wchar_t face[8];
  EXPECT_EQ(GetTextFaceW(nullptr, 8, face), 0);
  EXPECT_EQ(GetTextFaceW(canvas.dc(), 0, face), 0);
}

// The system's own faces are taken from the DejaVu files by name; in every
// style they draw what the DejaVu face of that style, asked for by its own
// name, draws.
TEST(TextFaces, TheSystemFacesDrawTheirDejaVuFaces) {
  const struct {
    const wchar_t* asked;
    const wchar_t* dejavu;
    DWORD family;
  } faces[] = {{L"Consolas", L"DejaVu Sans Mono", kFixedFamily}, {L"Tahoma", L"DejaVu Sans", kSwissFamily}};
  const struct {
    int weight;
    bool italic;
  } styles[] = {{FW_NORMAL, false}, {FW_BOLD, false}, {FW_NORMAL, true}, {FW_BOLD, true}, {FW_SEMIBOLD, false},
                {FW_MEDIUM, true}};
  const std::wstring text = L"Quick gray fox, 0123!";
  auto draw = [&](const wchar_t* face, DWORD family, int weight, bool italic) {
    TextCanvas canvas(200, 24);
    Selected selected(canvas.dc(), MakeFont(-15, face, family, weight, italic));
    TextOutW(canvas.dc(), 2, 2, text.c_str(), int(text.size()));
    return std::vector<uint32_t>(canvas.pixels(), canvas.pixels() + 200 * 24);
  };
  for (const auto& face : faces)
    for (const auto& style : styles) {
      SCOPED_TRACE(testing::Message() << std::string(face.asked, face.asked + std::wcslen(face.asked))
                                      << " weight " << style.weight << " italic " << style.italic);
      EXPECT_EQ(draw(face.asked, face.family, style.weight, style.italic),
                draw(face.dejavu, face.family, style.weight, style.italic));
    }
  EXPECT_NE(draw(L"Consolas", kFixedFamily, FW_BOLD, false), draw(L"Consolas", kFixedFamily, FW_NORMAL, false));
  EXPECT_NE(draw(L"Tahoma", kSwissFamily, FW_NORMAL, true), draw(L"Tahoma", kSwissFamily, FW_NORMAL, false));
}

TEST(TextExtent, SumsWholePixelAdvances) {
  TextCanvas canvas(4, 4);
  Selected selected(canvas.dc(), MakeFont(-13, L"Consolas", kFixedFamily));
  SIZE size{-1, -1};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"MMM", 3, &size));
  EXPECT_EQ(size.cx, 24);
  EXPECT_EQ(size.cy, 15);
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"MMM", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 15);
  // A surrogate pair is one character: one advance, not two.
  const wchar_t pair[] = {wchar_t(0xD83D), wchar_t(0xDE00)};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), pair, 2, &size));
  EXPECT_EQ(size.cx, 8);
}

TEST(TextExtent, ProportionalAdvancesDiffer) {
  TextCanvas canvas(4, 4);
  Selected selected(canvas.dc(), MakeFont(-13, L"Tahoma", kSwissFamily));
  SIZE narrow{}, wide{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"iiii", 4, &narrow));
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"WWWW", 4, &wide));
  EXPECT_GT(wide.cx, narrow.cx);
  SIZE one{}, two{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"W", 1, &one));
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"Wi", 2, &two));
  SIZE i{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"i", 1, &i));
  EXPECT_EQ(two.cx, one.cx + i.cx);
}

TEST(TextMetrics, ExtremeSizesGiveUsableFonts) {
  TextCanvas canvas(4, 4);
  for (int pixels : {1, 2, 2000}) {
    SCOPED_TRACE(pixels);
    Selected selected(canvas.dc(), MakeFont(-pixels, L"Consolas", kFixedFamily));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, pixels);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"Mg", 2, &size));
    EXPECT_GE(size.cx, 0);
    EXPECT_LE(size.cx, 2 * pixels);
  }
}

// Which open face a font drew from: faces are opened once per (file, pixel
// size) and shared by every font that resolves to them.
uint32_t FaceIdOf(HFONT font) {
  std::lock_guard lock(gdi::GdiMutex());
  gdi::FontObject* object = gdi::Find<gdi::FontObject>(font);
  return object && object->face ? object->face->face_id : 0;
}

TEST(TextFaces, OpenedOncePerFileAndSize) {
  HFONT consolas = MakeFont(-13, L"Consolas", kFixedFamily);
  HFONT courier = MakeFont(-13, L"Courier New", kFixedFamily);
  HFONT cell = MakeFont(15, L"Consolas", kFixedFamily);
  HFONT larger = MakeFont(-14, L"Consolas", kFixedFamily);
  HFONT sans = MakeFont(-13, L"Tahoma", kSwissFamily);
  uint32_t id = FaceIdOf(consolas);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(FaceIdOf(courier), id);
  EXPECT_EQ(FaceIdOf(cell), id);
  EXPECT_NE(FaceIdOf(larger), id);
  EXPECT_NE(FaceIdOf(sans), id);
  for (HFONT font : {consolas, courier, cell, larger, sans}) DeleteObject(font);
}

TEST(TextMetrics, BadArgumentsFail) {
  TextCanvas canvas(4, 4);
  TEXTMETRICW tm{};
  SIZE size{};
  EXPECT_FALSE(GetTextMetricsW(nullptr, &tm));
  EXPECT_FALSE(GetTextMetricsW(canvas.dc(), nullptr));
  Selected selected(canvas.dc(), MakeFont(-13, L"Consolas", kFixedFamily));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), L"a", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), nullptr, 3, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), L"a", 1, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, L"a", 1, &size));
}

}  // namespace
