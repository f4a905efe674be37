// ExtractMaskRuns: runs of coverage bytes above 4, the same from its scalar
// and vector forms.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tavrin/panel_aa.h"
#include "tavrin/rounded_shape.h"
#include "toolkit/fill_span.h"
#include "toolkit/mask_runs.h"
#include "toolkit/shape_cases.h"

namespace {

std::vector<MaskRun> Runs(bool vector, const std::vector<uint8_t>& bytes, int32_t w, int32_t h) {
  std::vector<MaskRun> runs{MaskRun{99, 99, 99}};  // emptied by the extraction
  ExtractMaskRunsUsing(vector, bytes.data(), w, h, runs);
  return runs;
}

std::string Describe(const std::vector<MaskRun>& runs) {
  std::string text;
  for (const MaskRun& r : runs) {
    text += std::to_string(r.runRow) + ":" + std::to_string(r.runStart) + "-" + std::to_string(r.runEnd) + " ";
  }
  return text;
}

std::vector<bool> Forms() {
  std::vector<bool> forms{false};
  if (CpuSupportsAvx2()) forms.push_back(true);
  return forms;
}

TEST(MaskRuns, BytesOfFiveOrMoreMakeTheRuns) {
  // Two rows of 6: bytes 4 and below are outside, 5 and above inside.
  const std::vector<uint8_t> bytes{5, 4, 255, 6, 0, 5, 0, 0, 0, 0, 0, 0};
  for (bool vector : Forms()) {
    EXPECT_EQ(Describe(Runs(vector, bytes, 6, 2)), "0:0-1 0:2-4 0:5-6 ") << vector;
  }
}

// Rows of every length 0 to 200 from a seeded generator: long stretches of
// marked and unmarked bytes mixed with values around the threshold, so
// that whole, empty and mixed 32-byte blocks all occur.
TEST(MaskRuns, BothFormsAgreeOnGeneratedRowsOfEveryLength) {
  if (!CpuSupportsAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 random(0x3a5c);
  const uint8_t near[] = {0, 3, 4, 5, 6, 128, 250, 255};
  for (int32_t w = 0; w <= 200; ++w) {
    for (int trial = 0; trial < 4; ++trial) {
      const int32_t h = 3;
      std::vector<uint8_t> bytes(size_t(w) * h);
      size_t i = 0;
      while (i < bytes.size()) {
        const size_t stretch = std::uniform_int_distribution<size_t>(1, 70)(random);
        const int kind = std::uniform_int_distribution<int>(0, 2)(random);
        for (size_t k = 0; k < stretch && i < bytes.size(); ++k, ++i) {
          bytes[i] = kind == 0 ? 0 : kind == 1 ? 255 : near[random() % 8];
        }
      }
      ASSERT_EQ(Describe(Runs(true, bytes, w, h)), Describe(Runs(false, bytes, w, h))) << "width " << w;
    }
  }
}

TEST(MaskRuns, BothFormsAgreeOnTheDemoPanel) {
  if (!CpuSupportsAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::vector<uint8_t> coverage;
  int32_t w = 0, h = 0;
  RasterizeRoundedShape(shape_cases::DemoPanel(), &coverage, &w, &h);
  const std::vector<MaskRun> scalar = Runs(false, coverage, w, h);
  // Shape and shadow are convex: at most one run per row.
  ASSERT_FALSE(scalar.empty());
  for (size_t i = 1; i < scalar.size(); ++i) EXPECT_GT(scalar[i].runRow, scalar[i - 1].runRow);
  EXPECT_EQ(Describe(Runs(true, coverage, w, h)), Describe(scalar));
}

}  // namespace
